# What the tests that drive wdravlin on a real X display share; sourced by them. Before it:
# set -euo pipefail, and x_test_name to the script's name for the messages.
#
# x_session_start: starts an X server of its own (Xvfb, on a display number that the server itself
# picks) and points DISPLAY at it; with X_WINDOW_MANAGER=openbox in the environment, under that
# window manager, started here and
# waited for until it manages windows (the test is skipped where it is missing), so that the
# windows get the frames, the placement and the focus that a user's desktop gives them.
# Then: $work, a directory removed at the end; $app, the program's process id, killed at the end
# while it runs; fail MESSAGE; wait_for_window TITLE (prints its id, fails after 20 seconds);
# wait_until_gone TITLE; wait_for_exit (sets $exit_status to the program's, fails when it does
# not end; not in a subshell, which cannot wait for the program). With the main window's id in
# $main: click_at, open_with_click and run_conversion below; shot NAME with $screenshots set.

x_session_start() {
  local tool
  for tool in Xvfb xdotool xwininfo ${X_WINDOW_MANAGER:-}; do
    command -v "$tool" >/dev/null || { echo "$x_test_name: $tool is missing" >&2; exit 77; }
  done
  unset QT_QPA_PLATFORM  # the real display, whatever the environment asks
  # In the sanitizer build: the X keyboard library reads its keymap with strndup over a buffer
  # without a terminator, which the strict string checks stop; that code is not ours.
  if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"; fi
  work=$(mktemp -d)
  app=
  window_manager=
  x_server=
  trap x_session_end EXIT
  # The server picks a display that no other server holds and writes its number once it takes
  # clients: tests started side by side that chose the number themselves could take the same
  # one, and the later test would run on the earlier one's display until that ended.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  x_server=$!
  for _ in $(seq 300); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"
  if [ -n "${X_WINDOW_MANAGER:-}" ]; then start_window_manager; fi
}

x_session_end() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  if [ -n "$window_manager" ]; then kill "$window_manager" 2>/dev/null || true; fi
  if [ -n "$x_server" ]; then kill "$x_server" 2>/dev/null || true; fi
  rm -rf "$work"
}

# The window manager manages windows once it has announced itself to the root window (the
# desktops of the window manager hints are its).
start_window_manager() {
  "$X_WINDOW_MANAGER" >"$work/window-manager.log" 2>&1 &
  window_manager=$!
  for _ in $(seq 100); do
    xdotool get_num_desktops >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "$X_WINDOW_MANAGER did not start: $(cat "$work/window-manager.log")"
}

fail() {
  echo "$x_test_name: $*" >&2
  exit 1
}

wait_for_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

wait_until_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  exit_status=0
  wait "$app" || exit_status=$?
  app=
}

# The whole screen into $screenshots/NAME.png (NAME-openbox.png under openbox), when
# $screenshots is set and imagemagick is there.
shot() {  # name
  if [ -n "${screenshots:-}" ] && command -v import >/dev/null; then
    mkdir -p "$screenshots"
    import -window root "$screenshots/$1${X_WINDOW_MANAGER:+-$X_WINDOW_MANAGER}.png"
  fi
}

# The window's inner area on the display: X, Y (its top left corner), WIDTH and HEIGHT. (Under a
# window manager that puts a frame around it, xdotool's own geometry adds the frame's offset once
# more; the X server's answer is exact.)
window_geometry() {  # window
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# A click at a point of a window given in its dialog's units: the window's size in pixels spans
# the template's size (309 x 250 for the main dialog, 327 x 278 for the selectors).
click_at() {  # window units_width units_height x y [button]
  local X Y WIDTH HEIGHT
  window_geometry "$1"
  xdotool mousemove $((X + WIDTH * $4 / $2)) $((Y + HEIGHT * $5 / $3)) click "${6:-1}"
}

# Clicks a button of the main dialog until the window of that title opens (a click that comes
# while the window is still being mapped can be lost); prints the window's id.
open_with_click() {  # x y title
  local id
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$main"
    click_at "$main" 309 250 "$1" "$2"
    id=$(wait_for_window "$3") && { echo "$id"; return 0; }
  done
  return 1
}

# Alt+R in the main dialog until the status dialog opens; once the output directory holds files
# that stop changing (the run has ended and OK shows), the screenshot, then Enter until OK has
# closed the dialog (while a run goes on Enter does nothing).
run_conversion() {  # output_directory screenshot_name
  local title="Dravlin for Windows 1.0 - Process running..." status= previous= now
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$main"
    xdotool key alt+r
    status=$(wait_for_window "$title") && break
  done
  [ -n "$status" ] || fail "Alt+R did not open the status dialog"
  for _ in $(seq 100); do
    sleep 0.3
    now=$(ls -l "$1")
    [ -n "$(ls "$1")" ] && [ "$now" = "$previous" ] && break
    previous=$now
  done
  sleep 0.5
  shot "$2"
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || break
    xdotool windowfocus --sync "$status" 2>/dev/null || true
    xdotool key Return
    sleep 0.2
  done
  wait_until_gone "$title" || fail "OK did not close the status dialog"
}
