#!/usr/bin/env bash
# wdravlin.exe's about box, opened with its button and closed with OK, and its help at the
# file selector's and the cabinet inspector's pages, opened with their help buttons: each
# help window is titled with its page's title.
#
#   about_and_help_on_screen.sh HELPERS WDRAVLIN DRAVLIN SAMPLES_DIR SCREENSHOT_DIR
#
# WINE and WINEPREFIX as for the helpers (wine_desktop.sh); skipped (77) where a tool is missing.
set -euo pipefail
x_test_name=about_and_help_on_screen
source "$1"
wdravlin=$(realpath "$2") samples=$(realpath "$4") screenshots=$(realpath -m "$5")
wine_desktop_start 96

start=$work/start
mkdir -p "$start"
write_settings "$start/wdravlin.ini" "$(windows_path "$start")" 0 "$(windows_path "$samples/cabinet/CABINET")"
start_program "$start" "$wdravlin"
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open: $(cat "$app_log")"

# The about button (1202) at 251,201 37x25; OK is its default button.
about=$(open_with_click "$main" 309 250 269 213 "About Dravlin for Windows 1.0") || fail "the about button opened no about box"
shot about-box-96
focus "$about"
xdotool key Return
wait_until_gone "About Dravlin for Windows 1.0" || fail "OK left the about box open"

# Help (998) at 114,246 37x25 in the selector and in the inspector; each selector is left with
# Cancel (2, Escape).
help_at() {  # selector_title page_title screenshot_name
  local selector help
  selector=$(open_with_click "$main" 309 250 180 42 "$1") || fail "the add button opened no '$1'"
  help=$(open_with_click "$selector" 327 278 132 258 "$2 - Help") || fail "'$1' opened no help at '$2'"
  shot "$3"
  focus "$help"
  xdotool key --clearmodifiers alt+F4
  wait_until_gone "$2 - Help" || fail "the help window '$2' did not close"
  focus "$selector"
  xdotool key Escape
  wait_until_gone "$1" || fail "Escape left '$1' open"
}
help_at "WinDravlin 1.0 - Source files selector" "Dravlin for Windows 1.0 - The classic file selector" help-file-selector-96
# The cabinet inspector (the main dialog's Alt+C); its help at its own page.
focus "$main"
xdotool key --clearmodifiers alt+c
sleep 0.3
help_at "Dravlin for Windows 1.0 - Cabinet inspector" "Dravlin for Windows 1.0 - The cabinet inspector" help-cabinet-inspector-96
exit_program "$main"
echo "$x_test_name: the about box and the help at both selectors' pages"
