#!/usr/bin/env bash
# wdravlin.exe's cabinet inspector as a user works it with the mouse: in cabinet mode the add
# button opens it on the sample cabinet; the In Basket and its first message, the view button's
# viewer showing it and following the selection to the Out Basket's message, back to the In
# Basket's, OK: that message's file in the source list. Alt+R converts it as
# `dravlin.exe convert --ansi -j 1` does, byte for byte.
#
#   cabinet_inspector_on_screen.sh HELPERS WDRAVLIN DRAVLIN SAMPLES_DIR SCREENSHOT_DIR
#
# WINE and WINEPREFIX as for the helpers (wine_desktop.sh); skipped (77) where a tool is missing.
set -euo pipefail
x_test_name=cabinet_inspector_on_screen
source "$1"
wdravlin=$(realpath "$2") dravlin=$(realpath "$3") samples=$(realpath "$4") screenshots=$(realpath -m "$5")
wine_desktop_start 96 xclip

start=$work/start out=$work/out expected=$work/expected
mkdir -p "$start" "$out" "$expected"
write_settings "$start/wdravlin.ini" "$(windows_path "$out")" 1 "$(windows_path "$samples/cabinet/CABINET")"

start_program "$start" "$wdravlin"
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open: $(cat "$app_log")"
title="Dravlin for Windows 1.0 - Cabinet inspector"
# The add button (257) at 169,35 23x15.
inspector=$(open_with_click "$main" 309 250 180 42 "$title") || fail "the add button opened no cabinet inspector"
focus "$inspector"

# The folder list (1001) at 12,16 and the message list (1002) at 173,49: rows as high as a
# line of the dialog's font (13 pixels at 96 DPI, where the dialog is 452 high), a few pixels
# below the list's frame.
window_geometry "$inspector"
row=$((13 * HEIGHT / 452))
folders_x=$((X + WIDTH * 60 / 327)) folders_y=$((Y + HEIGHT * 16 / 278 + 2))
messages_x=$((X + WIDTH * 220 / 327)) messages_y=$((Y + HEIGHT * 49 / 278 + 2))
pick() {  # folder_row
  focus "$inspector"
  xdotool mousemove "$folders_x" $((folders_y + $1 * row + row / 2)) click 1
  sleep 0.5
  xdotool mousemove "$messages_x" $((messages_y + row / 2)) click 1
  sleep 0.5
}
pick 0
shot cabinet-inspector-96

# The view button (1004) at 306,8 17x27; the viewer's text (1001) fills its 400 x 250.
viewer=$(open_with_click "$inspector" 327 278 314 21 "Dravlin for Windows 1.0 - File Viewer") ||
  fail "the view button opened no viewer"
xdotool windowmove --sync "$viewer" 620 300
sleep 0.5
text=$(copy_field "$viewer" 400 250 200 100)
grep -q 'Recette de la tarte aux pommes' <<<"$text" || fail "with the In Basket's message the viewer shows: $text"
pick 1
text=$(copy_field "$viewer" 400 250 200 100)
grep -q 'Budget review, third quarter' <<<"$text" || fail "with the Out Basket's message the viewer shows: $text"
shot cabinet-inspector-viewer
pick 0
focus "$inspector"
# OK (1) at 15,246 37x25.
click_at "$inspector" 327 278 33 258
wait_until_gone "$title" || fail "OK left the cabinet inspector open"
wait_until_gone "Dravlin for Windows 1.0 - File Viewer" || fail "the viewer outlived the inspector"

run_conversion "$main" "$out" cabinet-inspector-run
exit_program "$main"

sources=$(settings_sources "$start/wdravlin.ini")
# The message's path from the key file's directory, in lower case as names from the selectors are
# on Windows.
recipe=$(windows_path "$samples/cabinet/CABINET" | tr '[:upper:]' '[:lower:]')'\..\basket.in\recipe.plx'
[ "$sources" = "$recipe" ] || fail "the source list holds: $sources"
env DISPLAY= "$wine" "$dravlin" convert --ansi -j 1 -d "$(windows_path "$expected")" "$sources" >"$work/dravlin.log" 2>&1
[ "$(ls "$expected")" = recipe.plx ] || fail "dravlin.exe wrote: $(ls "$expected")"
diff -r "$expected" "$out" || fail "the program's output differs from dravlin.exe convert --ansi"
echo "$x_test_name: the In Basket's first message picked and converted as dravlin.exe does"
