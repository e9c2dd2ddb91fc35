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

if [ -z "${X_DISPLAY_TEST_READY:-}" ]; then
  exec env X_DISPLAY_TEST_READY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
unset QT_QPA_PLATFORM  # the real display, whatever the environment asks
# In the sanitizer build: the X keyboard library reads its keymap with strndup over a buffer
# without a terminator, which the strict string checks stop; that code is not ours.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"

work=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "x_display_test: $*" >&2
  exit 1
}

# The window of that title, once it shows (an empty result when it never does).
wait_for_window() {
  local window
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && { echo "$window"; return; }
    sleep 0.1
  done
}

cd "$work"
echo "text of the last view" >viewer.tmp
"$wdravlin" >"$work/wdravlin.log" 2>&1 &
app=$!

main=$(wait_for_window "Dravlin for Windows 1.0")
[ -n "$main" ] || fail "the main window never showed: $(cat "$work/wdravlin.log")"
xdotool windowfocus --sync "$main"
sleep 0.3
if [ -n "$screenshots" ]; then
  mkdir -p "$screenshots"
  import -window root "$screenshots/wdravlin-x.png"
fi

# The about button, by the mouse: at 251,201 37x25 of the dialog's 309 x 250 units, which
# scale evenly with the window (Alt+A is also the mnemonic of "&ANSI (Windows)").
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH * 2695 / 3090)) $((Y + HEIGHT * 2135 / 2500)) click 1
about=$(wait_for_window "About Dravlin for Windows 1.0")
[ -n "$about" ] || fail "the about button opened no about box"
[ -n "$screenshots" ] && import -window root "$screenshots/wdravlin-x-about.png"
xdotool windowfocus --sync "$about"
xdotool key Escape
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name "^About Dravlin" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "^About Dravlin" >/dev/null 2>&1 && fail "Escape left the about box open"

xdotool windowfocus --sync "$main"
xdotool key alt+e
status=0
for _ in $(seq 1 100); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "Alt+E did not end the program"
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "wdravlin ended with status $status: $(cat "$work/wdravlin.log")"
[ ! -e viewer.tmp ] || fail "viewer.tmp is still there"
[ -f wdravlin.ini ] || fail "no settings file was written"
grep -q '^\[Parameters\]=0,80,1,1,1,0,0,0,1' wdravlin.ini || fail "the settings file holds no defaults: $(cat wdravlin.ini)"
echo "x_display_test passed"
