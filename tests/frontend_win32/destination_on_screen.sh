#!/usr/bin/env bash
# wdravlin.exe's destination chosen through the directory chooser, the narrow file selector:
# the destination button opens it in the start directory; the directory above it in the tree
# (a sibling, dest) chosen with the Up key, OK: the destination field shows that directory, the
# settings file written at exit holds it, and the next start shows it again and, left at once,
# writes the same settings file.
#
#   destination_on_screen.sh HELPERS WDRAVLIN DRAVLIN SAMPLES_DIR SCREENSHOT_DIR
#
# WINE and WINEPREFIX as for the helpers (wine_desktop.sh); skipped (77) where a tool is missing.
set -euo pipefail
x_test_name=destination_on_screen
source "$1"
wdravlin=$(realpath "$2") screenshots=$(realpath -m "$5")
wine_desktop_start 96 xclip

start=$work/start
mkdir -p "$start" "$work/dest"
write_settings "$start/wdravlin.ini" "" 0 ""
chosen=$(windows_path "$work/dest" | tr '[:upper:]' '[:lower:]')

start_program "$start" "$wdravlin"
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open: $(cat "$app_log")"
# The destination button (258) at 169,121 23x15; Alt+D takes the focus to the chooser's directories.
title="WinDravlin 1.0 - Destination path selector"
chooser=$(open_with_click "$main" 309 250 180 128 "$title") || fail "the destination button opened no chooser"
focus "$chooser"
xdotool key --clearmodifiers alt+d Up
sleep 0.5
shot destination-chooser-96
# OK (1) at 15,246 37x25.
click_at "$chooser" 327 278 33 258
wait_until_gone "$title" || fail "OK left the destination chooser open"
# The destination field (1008) at 10,123 155x12.
field=$(copy_field "$main" 309 250 80 129)
[ "$field" = "$chosen" ] || fail "the destination field shows '$field', not $chosen"
exit_program "$main"
grep -qF "[Destination Path]=$chosen," "$start/wdravlin.ini" ||
  fail "the settings file keeps: $(grep Destination "$start/wdravlin.ini")"
cp "$start/wdravlin.ini" "$work/first.ini"

start_program "$start" "$wdravlin"
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the second start opened no main window"
field=$(copy_field "$main" 309 250 80 129)
[ "$field" = "$chosen" ] || fail "after the second start the destination field shows '$field'"
exit_program "$main"
cmp "$work/first.ini" "$start/wdravlin.ini" ||
  fail "the second exit changed the settings file: $(diff "$work/first.ini" "$start/wdravlin.ini")"
echo "$x_test_name: $chosen chosen, kept in the settings file and read back"
