#!/usr/bin/env bash
# wdravlin.exe's classic file selector as a user works it with the mouse and keys: the add
# button opens it in the start directory (on drive Z:); drive C: chosen in the drive list, a
# directory of C: in the tree, the first and the third file with a click and a Ctrl+click, the
# view button's viewer following the selection (the text of several files picked, then the
# second file's text), OK: exactly those two files in the source list. Alt+R converts them as
# `dravlin.exe convert --ansi -j 1` does, byte for byte.
#
#   file_selector_on_screen.sh HELPERS WDRAVLIN DRAVLIN SAMPLES_DIR SCREENSHOT_DIR
#
# WINE and WINEPREFIX as for the helpers (wine_desktop.sh); skipped (77) where a tool is missing.
set -euo pipefail
x_test_name=file_selector_on_screen
source "$1"
wdravlin=$(realpath "$2") dravlin=$(realpath "$3") samples=$(realpath "$4") screenshots=$(realpath -m "$5")
wine_desktop_start 96 xclip

start=$work/start out=$work/out expected=$work/expected
# The files lie on drive C:, the prefix's own directory, in a directory that comes first there.
picked=$WINEPREFIX/drive_c/0dravlin-selector
rm -rf "$picked"
mkdir -p "$start" "$out" "$expected" "$picked"
trap 'rm -rf "$picked"; wine_desktop_end' EXIT
cp "$samples/budget.plx" "$picked/a.plx"
cp "$samples/recipe.plx" "$picked/b.plx"
cp "$samples/cabinet/CABINET/MAIL.001/REPLY.PLX" "$picked/c.plx"
write_settings "$start/wdravlin.ini" "$(windows_path "$out")" 0 ""

start_program "$start" "$wdravlin"
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open: $(cat "$app_log")"
# The add button (257) at 169,35 23x15.
selector=$(open_with_click "$main" 309 250 180 42 "WinDravlin 1.0 - Source files selector") ||
  fail "the add button opened no file selector"
focus "$selector"
# The path field (1001) at 12,16 142x12.
path=$(copy_field "$selector" 327 278 80 22)
[ "$path" = "$(windows_path "$start" | tr '[:upper:]' '[:lower:]')" ] || fail "the selector opened in $path"

# The drive list (1005) at 12,218: dropped with a click, C: (the first drive) chosen with the
# keys; the tree then shows C:'s root, its first directory right below it.
window_geometry "$selector"
row=$((16 * HEIGHT / 452))  # an item is 16 pixels high at 96 DPI, where the dialog is 452 high
click_at "$selector" 327 278 80 224
xdotool key Home Return
sleep 0.5
path=$(copy_field "$selector" 327 278 80 22)
[ "$path" = 'c:\' ] || fail "after choosing C: the path is $path"
# The directory list (1002) at 12,49, the file list (1003) at 173,49, rows below their frames.
tree_x=$((X + WIDTH * 80 / 327)) list_x=$((X + WIDTH * 200 / 327)) top=$((Y + HEIGHT * 49 / 278 + 2))
xdotool mousemove "$tree_x" $((top + row + row / 2)) click 1
sleep 0.5
path=$(copy_field "$selector" 327 278 80 22)
[ "$path" = 'c:\0dravlin-selector' ] || fail "the directory picked is $path"
xdotool mousemove "$list_x" $((top + row / 2)) click 1
xdotool keydown ctrl mousemove "$list_x" $((top + 2 * row + row / 2)) click 1 keyup ctrl
sleep 0.3
shot file-selector-96

# The view button (265) at 306,8 17x27: with two files picked the viewer says that it shows
# one at a time; with the second file alone, its converted text.
viewer=$(open_with_click "$selector" 327 278 314 21 "Dravlin for Windows 1.0 - File Viewer") ||
  fail "the view button opened no viewer"
xdotool windowmove --sync "$viewer" 620 300  # beside the file list, not over it
sleep 0.5
# The viewer's text (1001) at 5,5 390x200 of its 400 x 250.
text=$(copy_field "$viewer" 400 250 200 100)
[ "$text" = "I can display only one file at a time..." ] || fail "with two files picked the viewer shows: $text"
shot file-selector-viewer-two
focus "$selector"
xdotool mousemove "$list_x" $((top + row + row / 2)) click 1
sleep 1
text=$(copy_field "$viewer" 400 250 200 100)
grep -q 'Recette de la tarte aux pommes' <<<"$text" || fail "with b.plx picked the viewer shows: $text"
shot file-selector-viewer-one
focus "$selector"
xdotool mousemove "$list_x" $((top + row / 2)) click 1
xdotool keydown ctrl mousemove "$list_x" $((top + 2 * row + row / 2)) click 1 keyup ctrl
sleep 0.3
# OK (1) at 15,246 37x25.
focus "$selector"
click_at "$selector" 327 278 33 258
wait_until_gone "WinDravlin 1.0 - Source files selector" || fail "OK left the file selector open"
wait_until_gone "Dravlin for Windows 1.0 - File Viewer" || fail "the viewer outlived its selector"

run_conversion "$main" "$out" file-selector-run
exit_program "$main"

sources=$(settings_sources "$start/wdravlin.ini")
[ "$sources" = 'c:\0dravlin-selector\a.plx
c:\0dravlin-selector\c.plx' ] || fail "the source list holds: $sources"
mapfile -t entries <<<"$sources"
env DISPLAY= "$wine" "$dravlin" convert --ansi -j 1 -d "$(windows_path "$expected")" "${entries[@]}" >"$work/dravlin.log" 2>&1
[ "$(ls "$expected")" = "$(printf 'a.plx\nc.plx')" ] || fail "dravlin.exe wrote: $(ls "$expected")"
diff -r "$expected" "$out" || fail "the program's output differs from dravlin.exe convert --ansi"
echo "$x_test_name: a.plx and c.plx picked on drive C: and converted as dravlin.exe does"
