#!/usr/bin/env bash
# Runs one Windows program under Wine on an X display of its own, at a DPI given to Wine, with
# openbox managing its windows as a desktop would: waits for the program's window, saves a
# screenshot of the screen, presses a key in that window and checks how the program ended.
#
#   x_wine_session.sh --dpi 192 --window 'About Dravlin' --screenshot shot.png --key Escape \
#                     --exit 2 --output '^dpi 192 ' -- program.exe [arguments]
#
# WINE names Wine's loader, WINEPREFIX the prefix (made on the first run; the DPI is set in
# it, so sessions in one prefix must not run at the same time). Exits 77 (skipped) where Xvfb,
# openbox, xdotool, xprop, ImageMagick's import or Wine is missing.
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
wine=${WINE:-/usr/lib/wine/wine64}
: "${WINEPREFIX:?WINEPREFIX names the prefix of the session}"
for tool in Xvfb openbox xdotool xprop import "$wine"; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wineserver=$(dirname "$(command -v "$wine")")/wineserver

scratch=$(mktemp -d)
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # The prefix's server and its desktop belong to this session's display: they end with it.
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT

# Waits until a command succeeds, at most `seconds`.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then return 1; fi
    sleep 0.2
  done
}

# Wine draws at the DPI of its prefix (the dialogs' fonts, their dialog units and the pictures'
# scale follow it); the X server's own DPI does not reach it.
env DISPLAY= "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
"$wineserver" -k 2>/dev/null || true

# A display that no other server holds: Xvfb picks the number and writes it.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
if ! wait_for 30 grep -q . "$scratch/display"; then
  echo "Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$scratch/display")"

# The window manager manages windows once it has named itself on the root window.
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
pids+=($!)
if ! wait_for 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
  echo "openbox did not start:" >&2
  cat "$scratch/openbox.log" >&2
  exit 1
fi

"$wine" "$@" >"$scratch/stdout" 2>"$scratch/stderr" &
program=$!
if ! id=$(timeout 120 xdotool search --sync --onlyvisible --name "$window" | head -n 1) || [ -z "$id" ]; then
  echo "no window named '$window' appeared" >&2
  cat "$scratch/stderr" >&2
  kill "$program" 2>/dev/null || true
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
while kill -0 "$program" 2>/dev/null; do
  if [ $SECONDS -ge $timeout_at ]; then
    echo "the program did not end after $key" >&2
    kill "$program" 2>/dev/null || true
    exit 1
  fi
  sleep 0.2
done
wait "$program" || ended=$?
cat "$scratch/stdout"
if [ "$ended" -ne "$exit_code" ]; then
  echo "the program ended with $ended, not $exit_code" >&2
  cat "$scratch/stderr" >&2
  exit 1
fi
if [ -n "$output" ] && ! grep -Eq "$output" "$scratch/stdout"; then
  echo "the program's output has no line matching '$output'" >&2
  exit 1
fi
echo "screenshot at $dpi DPI: $screenshot"
