#!/usr/bin/env bash
# Every window that keeps its place comes back exactly there: the main window, the classic file
# selector, the viewer (place and size) and the cabinet inspector, each opened three times in a
# run, in three runs of the program (a start and two restarts). The settings file's positions,
# written at each exit, stay those it was started with, and every opening shows each window at
# the same place and size on the display.
#
#   x_window_positions_test.sh WDRAVLIN SAMPLES_DIR [SCREENSHOT_DIR]
#
# Runs its own X server (Xvfb), under X_WINDOW_MANAGER when that is set; needs xdotool and xwininfo.
set -euo pipefail

wdravlin=$(realpath "$1")
samples=$(realpath "$2")
screenshots=${3:+$(realpath -m "$3")}

x_test_name=x_window_positions_test
source "$(dirname "$0")/../x_session.sh"
x_session_start "$@"

start=$work/start
mkdir -p "$start"
cp "$samples/budget.plx" "$start/a.plx"

# Main window, file selector, cabinet inspector, viewer: each on the 1024 x 768 screen.
positions='40,30,0,0,300,120,0,0,330,140,0,0,420,260,560,420'
{
  printf '[Destination Path]=%s,,,2,1,1\r\n' "$start"
  printf '[Parameters]=0,80,1,1,1,0,0,0,1\r\n'
  printf '[Viewer Parameters]=80,0,1,1,1,0,0,0\r\n'
  printf '[CompuServe File Cabinet]=0,%s\r\n' "$samples/cabinet/CABINET"
  printf '[Windows Positions]=%s\r\n' "$positions"
  printf '[Source Files]=\r\n'
} >"$start/wdravlin.ini"

# The window's place and size on the display, as "x,y widthxheight".
place() {
  local X Y WIDTH HEIGHT
  window_geometry "$1"
  echo "$X,$Y ${WIDTH}x$HEIGHT"
}

# The places seen, one line per window and opening: "name place".
seen=$work/seen
: >"$seen"
see() {  # name window
  sleep 0.3  # the window manager's last move of a new window
  echo "$1 $(place "$2")" >>"$seen"
}

selector_title="WinDravlin 1.0 - Source files selector"
viewer_title="Dravlin for Windows 1.0 - File Viewer"
inspector_title="Dravlin for Windows 1.0 - Cabinet inspector"

for run in 1 2 3; do
  (cd "$start" && exec "$wdravlin" >"$work/wdravlin.log" 2>&1) &
  app=$!
  main=$(wait_for_window "Dravlin for Windows 1.0") || fail "run $run: no main window: $(cat "$work/wdravlin.log")"
  see main "$main"
  # "Class&ic file selector" (1022) at 209,175.
  xdotool windowfocus --sync "$main"
  click_at "$main" 309 250 230 180
  for round in 1 2 3; do
    selector=$(open_with_click 180 42 "$selector_title") || fail "run $run: the add button opened no selector"
    see selector "$selector"
    # The view button (265) at 306,8 17x27.
    xdotool windowfocus --sync "$selector"
    click_at "$selector" 327 278 314 21
    viewer=$(wait_for_window "$viewer_title") || fail "run $run: the view button opened no viewer"
    see viewer "$viewer"
    [ "$run$round" = 11 ] && shot x-window-positions
    # The viewer's exit button (259) at 20,215 37x25 of its 400 x 250 units.
    click_at "$viewer" 400 250 38 227
    wait_until_gone "$viewer_title" || fail "run $run: the exit button left the viewer open"
    xdotool windowfocus --sync "$selector"
    xdotool key Escape
    wait_until_gone "$selector_title" || fail "run $run: Escape left the selector open"
  done
  # "&CIM File cabinet" (1021) at 209,163.
  xdotool windowfocus --sync "$main"
  click_at "$main" 309 250 230 168
  for round in 1 2 3; do
    inspector=$(open_with_click 180 42 "$inspector_title") || fail "run $run: the add button opened no inspector"
    see inspector "$inspector"
    xdotool windowfocus --sync "$inspector"
    xdotool key Escape
    wait_until_gone "$inspector_title" || fail "run $run: Escape left the inspector open"
  done
  xdotool windowfocus --sync "$main"
  xdotool key alt+e
  wait_for_exit
  [ "$exit_status" -eq 0 ] || fail "run $run: wdravlin ended with status $exit_status: $(cat "$work/wdravlin.log")"
  kept=$(sed -n 's/^\[Windows Positions\]=\([-0-9,]*\).*/\1/p' "$start/wdravlin.ini")
  [ "$kept" = "$positions" ] || fail "run $run: the positions $positions were saved as $kept"
done

for name in main selector viewer inspector; do
  places=$(sed -n "s/^$name //p" "$seen" | sort -u)
  [ "$(echo "$places" | wc -l)" -eq 1 ] || fail "the $name window moved between openings: $(echo $places)"
done
echo "x_window_positions_test: every window came back to its place, ${X_WINDOW_MANAGER:-without a window manager}"
