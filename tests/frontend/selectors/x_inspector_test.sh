#!/usr/bin/env bash
# The cabinet inspector on a real X display, as a user works it with the mouse: in cabinet mode
# the add button opens "Dravlin for Windows 1.0 - Cabinet inspector" on the sample cabinet; a
# click on the first folder and one on its first message, then OK, put that message into the
# source list; Alt+R converts it, as `dravlin convert --ansi` does. The inspector's place is
# kept in the settings file at exit.
#
#   x_inspector_test.sh WDRAVLIN DRAVLIN SAMPLES_DIR [SCREENSHOT_DIR]
#
# Runs its own X server (Xvfb); needs xdotool, and imagemagick's import for the screenshots.
set -euo pipefail

wdravlin=$(realpath "$1")
dravlin=$(realpath "$2")
samples=$(realpath "$3")
screenshots=${4:+$(realpath -m "$4")}

x_test_name=x_inspector_test
source "$(dirname "$0")/../x_session.sh"
x_session_start "$@"

start=$work/start
mkdir -p "$start" "$work/out" "$work/expected"
cabinet=$samples/cabinet/CABINET

# Multiple files with the same names into out, margin 0, line length 80, ANSI, message, header
# and line wrap, the cabinet inspector on the sample cabinet, an empty source list.
{
  printf '[Destination Path]=%s,,,2,1,1\r\n' "$work/out"
  printf '[Parameters]=0,80,1,1,1,0,0,0,1\r\n'
  printf '[Viewer Parameters]=80,0,1,1,1,0,0,0\r\n'
  printf '[CompuServe File Cabinet]=1,%s\r\n' "$cabinet"
  printf '[Windows Positions]=-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0\r\n'
  printf '[Source Files]=\r\n'
} > "$start/wdravlin.ini"

(cd "$start" && exec "$wdravlin" >"$work/wdravlin.log" 2>&1) &
app=$!
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open: $(cat "$work/wdravlin.log")"
xdotool windowfocus --sync "$main"
sleep 0.3

# The add button (257) at 169,35 23x15.
title="Dravlin for Windows 1.0 - Cabinet inspector"
inspector=$(open_with_click 180 42 "$title") || fail "the add button opened no cabinet inspector"
xdotool windowfocus --sync "$inspector"
sleep 0.3

# The first row of the folder list (1001, at 12,16) and of the message list (1002, at 173,49):
# a few pixels below the list's frame, inside a row at least as high as a line of text.
window_geometry "$inspector"
xdotool mousemove $((X + WIDTH * 60 / 327)) $((Y + HEIGHT * 16 / 278 + 7)) click 1
sleep 0.3
xdotool mousemove $((X + WIDTH * 220 / 327)) $((Y + HEIGHT * 49 / 278 + 7)) click 1
sleep 0.3
shot x-cabinet-inspector
# OK (1) at 15,246 37x25.
click_at "$inspector" 327 278 33 258
wait_until_gone "$title" || fail "OK left the cabinet inspector open"

run_conversion "$work/out" x-cabinet-run

xdotool windowfocus --sync "$main"
xdotool key alt+e
wait_for_exit
[ "$exit_status" -eq 0 ] || fail "wdravlin ended with status $exit_status: $(cat "$work/wdravlin.log")"

# Exactly the In Basket's first message was added, by its full path, and converted as the
# command line does.
sources=$(sed -n '/^\[Source Files\]=/,$p' "$start/wdravlin.ini" | tail -n +2 | tr -d '\r')
[ "$(realpath "$sources")" = "$samples/cabinet/BASKET.IN/RECIPE.PLX" ] || fail "the source list holds: $sources"
"$dravlin" convert --ansi -j 1 -d "$work/expected" "$sources"
[ "$(ls "$work/expected")" = "RECIPE.PLX" ] || fail "the command line wrote: $(ls "$work/expected")"
diff -r "$work/expected" "$work/out" || fail "the program's output differs from dravlin convert --ansi"
grep -q '^\[Windows Positions\]=-*[0-9]*,[0-9]*,0,0,-*[0-9]*,[0-9]*,0,0,[0-9]' "$start/wdravlin.ini" ||
  fail "the inspector's place was not kept: $(grep Positions "$start/wdravlin.ini")"
echo "x_inspector_test: the In Basket's first message picked and converted as the command line does"
