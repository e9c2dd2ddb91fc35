#!/usr/bin/env bash
# wdravlin.exe facing bad input under Wine, with the messages of its string table: a damaged
# key file (its message box, then the inspector ends), no key file at all (the message, then
# the directory chooser "CompuServe path?", cancelled), a destination that cannot be written
# (a run into a single file named as the source itself: the status line says so and the
# source stays as it was), a settings file of garbage (the program starts with its defaults).
# A message box's text is read back from the clipboard (Ctrl+C copies it).
#
#   bad_input_on_screen.sh HELPERS WDRAVLIN DRAVLIN SAMPLES_DIR SCREENSHOT_DIR
#
# WINE and WINEPREFIX as for the helpers (wine_desktop.sh); skipped (77) where a tool is missing.
set -euo pipefail
x_test_name=bad_input_on_screen
source "$1"
wdravlin=$(realpath "$2") samples=$(realpath "$4") screenshots=$(realpath -m "$5")
wine_desktop_start 96 xclip

attention="WinDravlin 1.0 - Attention !"
inspector="Dravlin for Windows 1.0 - Cabinet inspector"
start=$work/start
mkdir -p "$start" "$work/empty"

# The add button in cabinet mode on CABINET: the box titled 1004 with TEXT, answered with Enter.
open_inspector_on() {  # cabinet text screenshot_name
  write_settings "$start/wdravlin.ini" "$(windows_path "$start")" 1 "$(windows_path "$1")"
  start_program "$start" "$wdravlin"
  main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open: $(cat "$app_log")"
  focus "$main"
  click_at "$main" 309 250 180 42
  answer_message_box "$attention" "$2" Return "$3"
}

# A copy of the sample cabinet whose key file has lost its signature.
cp -r "$samples/cabinet" "$work/damaged"
printf 'NO KEYFILE\0\0\0\0\0\0\0\0\0\0' | dd of="$work/damaged/CABINET/CABINET.DAT" bs=1 conv=notrunc status=none
open_inspector_on "$work/damaged/CABINET" \
  "The File Cabinet database is probably corrupted! You'd better first 'rebuild indexes' in CIM program..." \
  damaged-key-file-96
wait_until_gone "$inspector" || fail "the inspector stayed open on a damaged key file"
exit_program "$main"
grep -q '^\[CompuServe File Cabinet\]=1,'$'\r''$' "$start/wdravlin.ini" ||
  fail "the damaged cabinet's path was kept: $(grep Cabinet "$start/wdravlin.ini")"

open_inspector_on "$work/empty" \
  "I can't find the File Cabinet database! Please locate the directory containing the CABINET.DAT file..." \
  missing-key-file-96
chooser=$(wait_for_window "WinDravlin 1.0 - CompuServe path\\?") || fail "no directory chooser after the missing key file"
shot cabinet-chooser-96
focus "$chooser"
xdotool key Escape
wait_until_gone "WinDravlin 1.0 - CompuServe path\\?" || fail "Escape left the chooser open"
wait_until_gone "$inspector" || fail "the inspector stayed open after the chooser was cancelled"
exit_program "$main"

# A run into one file named as its source: the engine refuses to write over a message file.
mkdir -p "$work/mail"
cp "$samples/recipe.plx" "$work/mail/LUNCH.PLX"
write_settings "$start/wdravlin.ini" "$(windows_path "$work/mail")" 0 ""
sed -i 's/^\[Destination Path\]=\(.*\),,,2,1,1/[Destination Path]=\1,LUNCH.PLX,,1,1,0/' "$start/wdravlin.ini"
printf '%s\r\n' "$(windows_path "$work/mail/LUNCH.PLX")" >>"$start/wdravlin.ini"
start_program "$start" "$wdravlin"
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open: $(cat "$app_log")"
title="Dravlin for Windows 1.0 - Process running..."
status=$(open_with_key "$main" alt+r "$title") || fail "Alt+R did not open the status dialog"
sleep 2
shot refused-destination-96
focus "$status"
xdotool key Return
wait_until_gone "$title" || fail "OK did not close the status dialog"
exit_program "$main"
cmp "$samples/recipe.plx" "$work/mail/LUNCH.PLX" || fail "the refused run changed its source"

# Garbage for settings: the program starts with its defaults (no destination) and writes them.
head -c 3000 /dev/urandom >"$start/wdravlin.ini"
start_program "$start" "$wdravlin"
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the program did not start on a damaged settings file"
shot garbage-settings-96
field=$(copy_field "$main" 309 250 80 129)
[ -z "$field" ] || fail "with a damaged settings file the destination is '$field'"
exit_program "$main"
head -n 1 "$start/wdravlin.ini" | grep -q '^\[Destination Path\]=,' ||
  fail "the settings written after garbage begin: $(head -c 80 "$start/wdravlin.ini")"
echo "$x_test_name: damaged and missing key files, a refused destination and garbage settings as on Linux"
