#!/usr/bin/env bash
# The classic file selector on a real X display, as a user works it with the mouse: the add
# button opens "WinDravlin 1.0 - Source files selector" in the current directory, and its view
# button the viewer; a click on the first of a.plx, b.plx, c.plx and a Ctrl+click on the third,
# then OK, put exactly those two
# into the source list; Alt+R converts them as `dravlin convert --ansi` does; the destination
# button opens "WinDravlin 1.0 - Destination path selector", whose OK makes the current
# directory the destination, which the settings file keeps at exit.
#
#   x_selector_test.sh WDRAVLIN DRAVLIN SAMPLES_DIR [SCREENSHOT_DIR]
#
# Runs its own X server (Xvfb); needs xdotool, and imagemagick's import for the screenshots.
set -euo pipefail

wdravlin=$(realpath "$1")
dravlin=$(realpath "$2")
samples=$(realpath "$3")
screenshots=${4:+$(realpath -m "$4")}

x_test_name=x_selector_test
source "$(dirname "$0")/../x_session.sh"
x_session_start "$@"

start=$work/start
mkdir -p "$start" "$work/out" "$work/expected"
cp "$samples/budget.plx" "$start/a.plx"
cp "$samples/recipe.plx" "$start/b.plx"
cp "$samples/cabinet/CABINET/MAIL.001/REPLY.PLX" "$start/c.plx"

# Multiple files with the same names into out, margin 0, line length 80, ANSI, message, header
# and line wrap, the classic file selector, an empty source list.
{
  printf '[Destination Path]=%s,,,2,1,1\r\n' "$work/out"
  printf '[Parameters]=0,80,1,1,1,0,0,0,1\r\n'
  printf '[Viewer Parameters]=80,0,1,1,1,0,0,0\r\n'
  printf '[CompuServe File Cabinet]=0,\r\n'
  printf '[Windows Positions]=-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0\r\n'
  printf '[Source Files]=\r\n'
} > "$start/wdravlin.ini"

(cd "$start" && exec "$wdravlin" >"$work/wdravlin.log" 2>&1) &
app=$!
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open: $(cat "$work/wdravlin.log")"
xdotool windowfocus --sync "$main"
sleep 0.3

# The add button (257) at 169,35 23x15.
selector=$(open_with_click 180 42 "WinDravlin 1.0 - Source files selector") ||
  fail "the add button opened no file selector"
xdotool windowfocus --sync "$selector"
sleep 0.5

# The file list (1003) begins at 173,49; its rows are as high as a line of the dialog's font
# (8 units), at least 16 pixels, below the list's frame.
window_geometry "$selector"
row=$(( HEIGHT * 8 / 278 > 16 ? HEIGHT * 8 / 278 : 16 ))
list_x=$((X + WIDTH * 200 / 327))
list_y=$((Y + HEIGHT * 49 / 278 + 2))
xdotool mousemove "$list_x" $((list_y + row / 2)) click 1
xdotool keydown ctrl mousemove "$list_x" $((list_y + 2 * row + row / 2)) click 1 keyup ctrl
sleep 0.3
# The view button (265) at 306,8 17x27: the viewer takes input beside the modal selector and
# says that it shows one file at a time; a click on b alone shows b converted.
click_at "$selector" 327 278 314 21
viewer=$(wait_for_window "Dravlin for Windows 1.0 - File Viewer") || fail "the view button opened no viewer"
xdotool windowmove --sync "$viewer" 300 380  # beside the file list, not over it
sleep 0.3
shot x-file-selector
xdotool windowfocus --sync "$viewer"
xdotool key ctrl+End
xdotool windowfocus --sync "$selector"
xdotool mousemove "$list_x" $((list_y + row + row / 2)) click 1
sleep 0.3
shot x-file-selector-viewer
xdotool mousemove "$list_x" $((list_y + row / 2)) click 1
xdotool keydown ctrl mousemove "$list_x" $((list_y + 2 * row + row / 2)) click 1 keyup ctrl
sleep 0.2
# OK (1) at 15,246 37x25.
click_at "$selector" 327 278 33 258
wait_until_gone "WinDravlin 1.0 - Source files selector" || fail "OK left the file selector open"
wait_until_gone "Dravlin for Windows 1.0 - File Viewer" || fail "the viewer outlived its selector"

run_conversion "$work/out" x-selector-run

# The destination button (258) at 169,121 23x15; OK is the default button.
chooser=$(open_with_click 180 128 "WinDravlin 1.0 - Destination path selector") ||
  fail "the destination button opened no chooser"
xdotool windowfocus --sync "$chooser"
sleep 0.3
shot x-destination-selector
xdotool key Return
wait_until_gone "WinDravlin 1.0 - Destination path selector" || fail "OK left the destination chooser open"

xdotool windowfocus --sync "$main"
xdotool key alt+e
wait_for_exit
[ "$exit_status" -eq 0 ] || fail "wdravlin ended with status $exit_status: $(cat "$work/wdravlin.log")"

# Exactly the first and the third file were added, and converted as the command line does.
sources=$(sed -n '/^\[Source Files\]=/,$p' "$start/wdravlin.ini" | tail -n +2 | tr -d '\r')
[ "$sources" = "$start/a.plx
$start/c.plx" ] || fail "the source list holds: $sources"
"$dravlin" convert --ansi -j 1 -d "$work/expected" "$start/a.plx" "$start/c.plx" >/dev/null
[ "$(ls "$work/expected")" = "$(printf 'a.plx\nc.plx')" ] || fail "the command line wrote: $(ls "$work/expected")"
diff -r "$work/expected" "$work/out" || fail "the program's output differs from dravlin convert --ansi"
grep -q "^\[Destination Path\]=$start," "$start/wdravlin.ini" ||
  fail "the destination is not the current directory: $(grep Destination "$start/wdravlin.ini")"
echo "x_selector_test: a.plx and c.plx picked and converted; the destination is the current directory"
