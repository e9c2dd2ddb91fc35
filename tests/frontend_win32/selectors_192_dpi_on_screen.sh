#!/usr/bin/env bash
# wdravlin.exe at 192 DPI: the main dialog, the file selector and the cabinet inspector on
# the sample cabinet, each opened as a user opens it and left with Escape; the screenshots
# stay in the directory given, to be looked at.
#
#   selectors_192_dpi_on_screen.sh HELPERS WDRAVLIN DRAVLIN SAMPLES_DIR SCREENSHOT_DIR
#
# WINE and WINEPREFIX as for the helpers (wine_desktop.sh); skipped (77) where a tool is missing.
set -euo pipefail
x_test_name=selectors_192_dpi_on_screen
source "$1"
wdravlin=$(realpath "$2") samples=$(realpath "$4") screenshots=$(realpath -m "$5")
wine_desktop_start 192

start=$work/start
mkdir -p "$start"
cp "$samples/budget.plx" "$samples/recipe.plx" "$start"
write_settings "$start/wdravlin.ini" "$(windows_path "$start")" 0 "$(windows_path "$samples/cabinet/CABINET")"
start_program "$start" "$wdravlin"
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open: $(cat "$app_log")"
shot main-dialog-192
for selector in "WinDravlin 1.0 - Source files selector" "Dravlin for Windows 1.0 - Cabinet inspector"; do
  id=$(open_with_click "$main" 309 250 180 42 "$selector") || fail "the add button opened no '$selector'"
  shot "$( [ "${selector#WinDravlin}" = "$selector" ] && echo cabinet-inspector-192 || echo file-selector-192)"
  focus "$id"
  xdotool key Escape
  wait_until_gone "$selector" || fail "Escape left '$selector' open"
  focus "$main"
  xdotool key --clearmodifiers alt+c  # the cabinet inspector next
  sleep 0.3
done
exit_program "$main"
echo "$x_test_name: the main dialog and both selectors at 192 DPI in $screenshots"
