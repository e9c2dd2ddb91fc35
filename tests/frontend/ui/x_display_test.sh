#!/usr/bin/env bash
# wdravlin on a real X display (its own Xvfb): started in a directory without settings file it
# shows the main dialog (screenshots/wdravlin-x.png), opens the about box from its button and
# closes it with Escape, and Alt+E ends it cleanly: exit status 0, the settings file written with the
# defaults, the viewer's temporary file deleted.
#
#   x_display_test.sh WDRAVLIN [SCREENSHOT_DIR]
set -euo pipefail

wdravlin=$(realpath "$1")
screenshots=${2:+$(realpath -m "$2")}

x_test_name=x_display_test
source "$(dirname "$0")/../x_session.sh"
x_session_start "$@"

cd "$work"
echo "text of the last view" >viewer.tmp
"$wdravlin" >"$work/wdravlin.log" 2>&1 &
app=$!

main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window never showed: $(cat "$work/wdravlin.log")"
xdotool windowfocus --sync "$main"
sleep 0.3
shot wdravlin-x

# The about button, by the mouse: at 251,201 37x25 of the dialog's 309 x 250 units, which
# scale evenly with the window (Alt+A is also the mnemonic of "&ANSI (Windows)").
window_geometry "$main"
xdotool mousemove $((X + WIDTH * 2695 / 3090)) $((Y + HEIGHT * 2135 / 2500)) click 1
about=$(wait_for_window "About Dravlin for Windows 1.0") || fail "the about button opened no about box"
shot wdravlin-x-about
xdotool windowfocus --sync "$about"
xdotool key Escape
wait_until_gone "About Dravlin for Windows 1.0" || fail "Escape left the about box open"

xdotool windowfocus --sync "$main"
xdotool key alt+e
wait_for_exit
[ "$exit_status" -eq 0 ] || fail "wdravlin ended with status $exit_status: $(cat "$work/wdravlin.log")"
[ ! -e viewer.tmp ] || fail "viewer.tmp is still there"
[ -f wdravlin.ini ] || fail "no settings file was written"
grep -q '^\[Parameters\]=0,80,1,1,1,0,0,0,1' wdravlin.ini || fail "the settings file holds no defaults: $(cat wdravlin.ini)"
echo "x_display_test passed"
