# What the tests that drive wdravlin.exe under Wine on an X display of their own share; sourced
# by them and by x_wine_session.sh. Before it: set -euo pipefail, and x_test_name set to the
# script's name for the messages.
#
# wine_desktop_start DPI [TOOL...]: skips the test (77) where Xvfb, openbox, xdotool, xprop,
# xwininfo, ImageMagick's import, Wine or a tool named is missing; sets the DPI in the prefix
# (WINEPREFIX), starts Xvfb and openbox and waits until openbox manages windows. Then: $work, a
# directory removed at the end; $wine; fail MESSAGE; and the functions below. Sessions in one
# prefix must not run at the same time (the DPI is the prefix's, the server ends with the display).

wine_desktop_start() {
  local dpi=$1 tool
  shift
  wine=${WINE:-/usr/lib/wine/wine64}
  : "${WINEPREFIX:?WINEPREFIX names the prefix of the session}"
  for tool in Xvfb openbox xdotool xprop xwininfo import "$wine" "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  wineserver=$(dirname "$(command -v "$wine")")/wineserver
  work=$(mktemp -d)
  desktop_pids=()
  app=
  trap wine_desktop_end EXIT

  # Wine draws at the DPI of its prefix (the dialogs' fonts, their dialog units and the
  # pictures' scale follow it); the X server's own DPI does not reach it.
  env DISPLAY= "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  "$wineserver" -k 2>/dev/null || true

  # A display that no other server holds: Xvfb picks the number and writes it.
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  desktop_pids+=($!)
  wait_for 30 grep -q . "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/display")"

  # The window manager manages windows once it has named itself on the root window.
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  desktop_pids+=($!)
  wait_for 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start: $(cat "$work/openbox.log")"
}

wine_desktop_end() {
  local pid
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # The prefix's server and its desktop belong to this session's display: they end with it.
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}

fail() {
  echo "$x_test_name: $*" >&2
  exit 1
}

# Waits until a command succeeds, at most `seconds`.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then return 1; fi
    sleep 0.2
  done
}

# The path as the Windows program names it: Wine's drive Z: is the root of the file system.
windows_path() {  # path
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}

# Starts wdravlin.exe (or any program) in a directory; $app is its process, $app_log its output.
start_program() {  # directory program [arguments]
  local directory=$1
  shift
  app_log=$work/program.log
  (cd "$directory" && exec "$wine" "$@" >"$app_log" 2>&1) &
  app=$!
}

# The id of the visible window whose title matches TITLE whole, a regular expression ("?" as
# "\?"); fails after 60 seconds (Wine's first window of a session takes a while).
wait_for_window() {  # title
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

wait_until_gone() {  # title
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  return 1
}

# Sets $exit_status to the program's; fails when it does not end (not in a subshell, which
# cannot wait for the program).
wait_for_exit() {
  for _ in $(seq 150); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$app" 2>/dev/null && fail "the program did not end"
  exit_status=0
  wait "$app" || exit_status=$?
  app=
}

# The window takes the input focus (openbox gives it when the window is activated).
focus() {  # window
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1" 2>/dev/null || true
  sleep 0.2
}

# The whole screen into $screenshots/NAME.png.
shot() {  # name
  mkdir -p "$screenshots"
  sleep 0.5  # the last paint reaches the server
  import -window root "$screenshots/$1.png"
}

# Only the window (its inner area) into $screenshots/NAME.png.
shot_window() {  # window name
  local X Y WIDTH HEIGHT
  window_geometry "$1"
  mkdir -p "$screenshots"
  sleep 0.5
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$screenshots/$2.png"
}

# The window's inner area on the display: X, Y (its top left corner), WIDTH and HEIGHT.
window_geometry() {  # window
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# The point of a window given in its dialog's units: the window's client area spans the
# template's size (309 x 250 for the main dialog, 327 x 278 for the selectors); PX, PY.
point_at() {  # window units_width units_height x y
  local X Y WIDTH HEIGHT
  window_geometry "$1"
  PX=$((X + WIDTH * $4 / $2)) PY=$((Y + HEIGHT * $5 / $3))
}

click_at() {  # window units_width units_height x y
  local PX PY
  point_at "$@"
  xdotool mousemove "$PX" "$PY" click 1
  sleep 0.2
}

# Clicks a point of a dialog until the window of that title opens (a click that comes while a
# window is still being mapped can be lost); prints the new window's id.
open_with_click() {  # window units_width units_height x y title
  local id
  for _ in 1 2 3 4 5; do
    focus "$1"
    click_at "$1" "$2" "$3" "$4" "$5"
    id=$(wait_for_window "$6") && { echo "$id"; return 0; }
  done
  return 1
}

# A key in a window until the window of that title opens; prints its id.
open_with_key() {  # window key title
  local id
  for _ in 1 2 3 4 5; do
    focus "$1"
    xdotool key --clearmodifiers "$2"
    id=$(wait_for_window "$3") && { echo "$id"; return 0; }
  done
  return 1
}

# An empty clipboard, held by xclip until another program takes it: its output goes nowhere, so
# that no command substitution and no reader of the test's output waits for it.
clear_clipboard() {
  printf '' | xclip -selection clipboard >/dev/null 2>&1
}

# What the clipboard holds, as UTF-8 with LF line ends (Wine hands its clipboard to X's).
clipboard() {
  xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true
}

# The text of an edit field (or of the viewer's text), as a user copies it: a click into it,
# Ctrl+A, Ctrl+C.
copy_field() {  # window units_width units_height x y
  clear_clipboard
  click_at "$@"
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  clipboard
}

# A message box: waits for the window titled TITLE, takes its screenshot, copies its text with
# Ctrl+C into $box_text and presses KEY in it. Windows' message boxes put title, text and
# buttons on the clipboard, and then a text without the line TEXT fails; Wine 8's copy nothing,
# and there the screenshot shows the text.
answer_message_box() {  # title text key screenshot_name
  local box
  box=$(wait_for_window "$1") || fail "no message box titled '$1' appeared"
  [ "$(xdotool getwindowname "$box")" = "$1" ] || fail "the box's title is $(xdotool getwindowname "$box")"
  focus "$box"
  shot "$4"
  clear_clipboard
  xdotool key --clearmodifiers ctrl+c
  sleep 0.3
  box_text=$(clipboard)
  if [ -n "$box_text" ] && ! grep -qxF -- "$2" <<<"$box_text"; then fail "the box '$1' says: $box_text"; fi
  xdotool key --clearmodifiers "$3"
  wait_until_gone "$1" || fail "$3 left the box '$1' open"
}

# Alt+R in the main dialog until the status dialog opens; once the output directory holds
# files that stop changing (the run has ended and OK shows), the screenshot, then Enter until
# OK has closed the dialog.
run_conversion() {  # main_window output_directory screenshot_name
  local title="Dravlin for Windows 1.0 - Process running..." status= previous= now
  status=$(open_with_key "$1" alt+r "$title") || fail "Alt+R did not open the status dialog"
  for _ in $(seq 100); do
    sleep 0.3
    now=$(ls -l "$2")
    [ -n "$(ls "$2")" ] && [ "$now" = "$previous" ] && break
    previous=$now
  done
  shot "$3"
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || break
    focus "$status"
    xdotool key Return
    sleep 0.3
  done
  wait_until_gone "$title" || fail "OK did not close the status dialog"
}

# Alt+E in the main dialog; the program must end with status 0.
exit_program() {  # main_window
  focus "$1"
  xdotool key --clearmodifiers alt+e
  wait_for_exit
  [ "$exit_status" -eq 0 ] || fail "wdravlin.exe ended with status $exit_status: $(cat "$app_log")"
}

# The entries of the settings file's source list, one a line, without their CR.
settings_sources() {  # settings_file
  sed -n '/^\[Source Files\]=/,$p' "$1" | tail -n +2 | tr -d '\r'
}

# The settings a run starts with: multiple files with the same names into DESTINATION, margin
# 0, line length 80, ANSI, message, header and line wrap, the selector given (0 the classic
# file selector, 1 the cabinet inspector) on CABINET, an empty source list; dravlin.exe's
# options for the same run are "convert --ansi -j 1".
write_settings() {  # file destination selector cabinet
  {
    printf '[Destination Path]=%s,,,2,1,1\r\n' "$2"
    printf '[Parameters]=0,80,1,1,1,0,0,0,1\r\n'
    printf '[Viewer Parameters]=80,0,1,1,1,0,0,0\r\n'
    printf '[CompuServe File Cabinet]=%s,%s\r\n' "$3" "$4"
    printf '[Windows Positions]=-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0\r\n'
    printf '[Source Files]=\r\n'
  } >"$1"
}
