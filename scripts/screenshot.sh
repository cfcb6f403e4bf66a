#!/usr/bin/env bash
# Starts a Windows program under Wine on a virtual display, waits for the
# wizard's window, saves a screenshot of the screen and ends the program.
#   scripts/screenshot.sh OUT.png PROGRAM.exe [args...]
# Uses the current WINEPREFIX.
set -euo pipefail
out=${1:?output png}
shift
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  source "'"$here"'/wineprefix.sh"
  out=$1; shift
  "$(wine_cmd)" "$@" >/dev/null 2>&1 &
  for _ in $(seq 1 120); do
    if xwininfo -root -tree 2>/dev/null | grep -q "ZELK KBR Firmware Installer"; then break; fi
    sleep 0.5
  done
  sleep 1
  import -window root "$out"
  wineserver -k >/dev/null 2>&1 || true
' screenshot "$out" "$@"
