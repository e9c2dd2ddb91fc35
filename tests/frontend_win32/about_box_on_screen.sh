#!/usr/bin/env bash
# The about box as a user sees it, at 96 and at 192 DPI: closed by Enter (its OK button, the
# default) at one and by Escape at the other, its pictures drawn at 100 % and at 200 %. The
# screenshots stay in the directory given, to be looked at.
#   about_box_on_screen.sh HARNESS PROGRAM SCREENSHOT_DIR
set -uo pipefail
harness=$1 program=$2 shots=$3
session() {
  bash "$harness" --window '^About Dravlin' --screenshot "$shots/about-$1.png" --dpi "$1" --key "$2" --exit "$3" \
    --output "^dpi $1 scale $4[[:space:]]*$" -- "$program"
}
session 96 Return 1 100
status=$?
[ $status -eq 0 ] || exit $status
session 192 Escape 2 200
