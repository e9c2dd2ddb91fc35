#!/usr/bin/env bash
# Runs one Windows program under Wine on an X display of its own, at a DPI given to Wine, with
# openbox managing its windows as a desktop would: waits for the program's window, saves a
# screenshot of the screen, presses a key in that window and checks how the program ended.
#
#   x_wine_session.sh --dpi 192 --window 'About Dravlin' --screenshot shot.png --key Escape \
#                     --exit 2 --output '^dpi 192 ' -- program.exe [arguments]
#
# WINE names Wine's loader, WINEPREFIX the prefix (made on the first run; the DPI is set in
# it, so sessions in one prefix must not run at the same time). Exits 77 (skipped) where a tool
# of the session (wine_desktop.sh) is missing.
set -euo pipefail

dpi=96 window= screenshot= key=Return exit_code=0 output=
while [ $# -gt 0 ]; do
  case $1 in
    --dpi) dpi=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    --screenshot) screenshot=$2; shift 2 ;;
    --key) key=$2; shift 2 ;;
    --exit) exit_code=$2; shift 2 ;;
    --output) output=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "x_wine_session.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ $# -eq 0 ] || [ -z "$window" ] || [ -z "$screenshot" ]; then
  echo "usage: x_wine_session.sh --dpi N --window TITLE --screenshot FILE [--key KEY] [--exit N] [--output REGEX] -- PROGRAM..." >&2
  exit 2
fi
x_test_name=x_wine_session
# The session itself (the tools, the DPI in the prefix, Xvfb, openbox, the end of all of it) is
# the helpers' of the other desktop tests.
source "$(dirname "$0")/wine_desktop.sh"
wine_desktop_start "$dpi"

"$wine" "$@" >"$work/stdout" 2>"$work/stderr" &
app=$!
if ! id=$(timeout 120 xdotool search --sync --onlyvisible --name "$window" | head -n 1) || [ -z "$id" ]; then
  echo "no window named '$window' appeared" >&2
  cat "$work/stderr" >&2
  exit 1
fi
xdotool windowactivate --sync "$id" >/dev/null 2>&1 || xdotool windowfocus --sync "$id"
# The program paints once its window is mapped; a moment lets the first paint reach the server.
sleep 1
mkdir -p "$(dirname "$screenshot")"
import -window root "$screenshot"
xdotool key --window "$id" --clearmodifiers "$key" 2>/dev/null || xdotool key --clearmodifiers "$key"

ended=0
timeout_at=$((SECONDS + 60))
while kill -0 "$app" 2>/dev/null; do
  if [ $SECONDS -ge $timeout_at ]; then
    echo "the program did not end after $key" >&2
    exit 1
  fi
  sleep 0.2
done
wait "$app" || ended=$?
app=
cat "$work/stdout"
if [ "$ended" -ne "$exit_code" ]; then
  echo "the program ended with $ended, not $exit_code" >&2
  cat "$work/stderr" >&2
  exit 1
fi
if [ -n "$output" ] && ! grep -Eq "$output" "$work/stdout"; then
  echo "the program's output has no line matching '$output'" >&2
  exit 1
fi
echo "screenshot at $dpi DPI: $screenshot"
