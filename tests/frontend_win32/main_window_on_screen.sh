#!/usr/bin/env bash
# wdravlin.exe as a user starts it, at 96 and at 192 DPI: the main dialog in its frame window
# with every control, label and picture (the screenshots stay in the directory given, to be
# looked at), closed with its exit button's mnemonic (Alt+E), after which the settings file
# stands in the start directory with CR LF line ends.
#   main_window_on_screen.sh HARNESS PROGRAM SCREENSHOT_DIR START_DIR
set -uo pipefail
harness=$1 program=$2 shots=$3 start=$4
for dpi in 96 192; do
  rm -rf "$start" && mkdir -p "$start" && cd "$start" || exit 1
  bash "$harness" --window '^Dravlin for Windows' --screenshot "$shots/main-$dpi.png" --dpi "$dpi" --key alt+e \
    --exit 0 -- "$program"
  status=$?
  [ $status -eq 0 ] || exit $status
  if [ ! -s wdravlin.ini ]; then
    echo "no settings file in the start directory after the exit at $dpi DPI" >&2
    exit 1
  fi
  if ! grep -q $'\r$' wdravlin.ini; then
    echo "the settings file has no CR LF line ends" >&2
    exit 1
  fi
done
