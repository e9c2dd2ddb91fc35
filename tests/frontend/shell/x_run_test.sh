#!/usr/bin/env bash
# A conversion run from the desktop front end on a real X display, as a user makes it: the
# sample cabinet's folders in the source list (from the settings file), a destination
# directory, the run button pressed with Alt+R, OK pressed once the run has ended, the program
# left with Alt+E. The files written must be those, byte for byte, that `dravlin convert --ansi`
# writes for the same sources and options.
#
#   x_run_test.sh WDRAVLIN DRAVLIN SAMPLES_DIR [SCREENSHOT_DIR]
#
# Runs its own X server (Xvfb); needs xdotool, and imagemagick's import for the screenshot.
set -euo pipefail

wdravlin=$(realpath "$1")
dravlin=$(realpath "$2")
samples=$(realpath "$3")
screenshots=${4:+$(realpath -m "$4")}

x_test_name=x_run_test
source "$(dirname "$0")/../x_session.sh"
x_session_start "$@"

cabinet=$samples/cabinet
sources=("$cabinet/BASKET.IN/*.*" "$cabinet/BASKET.OUT/*.*")
for folder in "$cabinet"/CABINET/*/; do sources+=("${folder%/}/*.*"); done
mkdir -p "$work/start" "$work/out" "$work/expected"

# The settings that the program starts with: multiple files with the same names into out,
# margin 0, line length 80, ANSI, message, header and line wrap, the cabinet selector.
{
  printf '[Destination Path]=%s,,,2,1,1\r\n' "$work/out"
  printf '[Parameters]=0,80,1,1,1,0,0,0,1\r\n'
  printf '[Viewer Parameters]=80,0,1,1,1,0,0,0\r\n'
  printf '[CompuServe File Cabinet]=1,\r\n'
  printf '[Windows Positions]=-1,0,0,0,-1,0,0,0,-1,0,0,0,-1,0,0,0\r\n'
  printf '[Source Files]=\r\n'
  printf '%s\r\n' "${sources[@]}"
} > "$work/start/wdravlin.ini"

(cd "$work/start" && exec "$wdravlin") &
app=$!
main=$(wait_for_window "Dravlin for Windows 1.0") || fail "the main window did not open"
run_conversion "$work/out" x-run-status

xdotool windowfocus --sync "$main"
xdotool key alt+e
wait_for_exit

# The same conversion through the command line: files that are no messages fail there too.
"$dravlin" convert --ansi -j 1 -d "$work/expected" "${sources[@]}" 2>/dev/null || true
[ -n "$(ls "$work/expected")" ] || fail "the command line wrote nothing"
diff -r "$work/expected" "$work/out" || fail "the program's output differs from dravlin convert --ansi"
echo "x_run_test: $(ls "$work/out" | wc -l) files, as dravlin convert --ansi writes them"
