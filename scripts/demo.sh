#!/usr/bin/env bash
# A whole run of the wizard in a throwaway Wine prefix: the ZELK-KBR-Update
# tool "installed" (a stand-in that only records that it was started), the
# sample package of samples/FWSetup in the prefix's TEMP, and the wizard.
#   scripts/demo.sh [--scale PERCENT]   starts the wizard for you to click
#                                       through, at 100 % or the display scale
#                                       given (125, 150, 200, ...)
#   scripts/demo.sh --screenshots D [PERCENT...]
#                                       drives it on a virtual display and saves
#                                       welcome.png, finish.png and about.png
#                                       in D at 100 %, and welcome-150.png,
#                                       finish-150.png and about-150.png at
#                                       150 %, and the same at 200 % (or at
#                                       the scales given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shots=""
scales=(100)
case "${1:-}" in
  --screenshots)
    shots=$(realpath -m "${2:?folder}"); shift 2
    scales=("$@")
    ((${#scales[@]})) || scales=(100 150 200)
    ;;
  --scale)
    scales=("${2:?percent}")
    ;;
esac

"$root/scripts/deps.sh"
"$root/scripts/build.sh" win >/dev/null
bin="$root/build/win/bin"
# shellcheck source=scripts/wineprefix.sh
source "$root/scripts/wineprefix.sh"
prefix="$root/build/demo-prefix"
demo="$prefix/drive_c/Demo"
wine=$(wine_cmd)

# make_demo PERCENT: a fresh prefix at that display scale (LogPixels, in
# DPI: 96 is 100 %), with the tool, its firmware root and the package.
make_demo() {
  local percent=$1
  rm -rf "$prefix"
  make_wine_prefix "$prefix"
  export WINEPREFIX=$prefix
  mkdir -p "$demo/Temp" "$demo/KBR-Update" "$demo/Firmware"
  cp -r "$root/samples/FWSetup" "$demo/Temp/"
  cp "$bin/tolvane_standin.exe" "$demo/KBR-Update/ZKBRUPDT.EXE"
  reg() { "$wine" reg add "$@" /f >/dev/null 2>&1; }
  reg 'HKCU\Software\ZELK Software\ZELK-KBR-Update\Common' /v AppPath /d 'C:\Demo\KBR-Update'
  reg 'HKCU\Software\ZELK Software\ZELK-KBR-Update\Common' /v BusRoot /d 'C:\Demo\Firmware'
  reg 'HKCU\Environment' /v TEMP /d 'C:\Demo\Temp'
  reg 'HKCU\Environment' /v TMP /d 'C:\Demo\Temp'
  reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $((percent * 96 / 100))
  wineserver -w || true
  echo "Demo prefix: $prefix (display scale $percent %)"
  echo "  ZELK-KBR-Update: C:\\Demo\\KBR-Update (firmware root C:\\Demo\\Firmware)"
  echo "  package:         C:\\Demo\\Temp\\FWSetup ($(ls "$demo/Temp/FWSetup" | tr '\n' ' '))"
}

report() {
  echo "Installed under C:\\Demo\\Firmware:"
  (cd "$demo/Firmware" && find . -type f | sort | sed 's|^\./|  |')
  if [[ -f "$demo/KBR-Update/ZKBRUPDT.EXE.launch.txt" ]]; then
    echo "The update tool was started: $(cut -f2,4 "$demo/KBR-Update/ZKBRUPDT.EXE.launch.txt" | tr '\t' ' ')"
  fi
}

if [[ -z "$shots" ]]; then
  if [[ -z "${DISPLAY:-}" ]]; then
    echo "No display here: run 'scripts/demo.sh --screenshots DIR' to see the run as pictures."
    exit 0
  fi
  make_demo "${scales[0]}"
  "$wine" "$bin/Tolvane.exe"
  report
  exit 0
fi

mkdir -p "$shots"
saved=()
for percent in "${scales[@]}"; do
  suffix=""
  [[ "$percent" == 100 ]] || suffix="-$percent"
  make_demo "$percent"
  # The screen is large enough for the wizard at 200 %.
  xvfb-run -a -s "-screen 0 1600x1200x24" bash -s "$wine" "$bin" "$shots" "$suffix" <<'EOS'
set -euo pipefail
wine=$1 bin=$2 shots=$3 suffix=$4
title="ZELK KBR Firmware Installer"
poke() { "$wine" "$bin/tolvane_poke.exe" "$@"; }
snap() {
  local id
  id=$(xwininfo -name "$1" 2>/dev/null | awk '/Window id:/ {print $4}')
  [[ -n "$id" ]] && import -window "$id" "$2"
}
"$wine" "$bin/Tolvane.exe" >/dev/null 2>&1 &
poke wait "$title" 60
sleep 2
snap "$title" "$shots/welcome$suffix.png"
poke click "$title" 1000
sleep 3
snap "$title" "$shots/finish$suffix.png"
poke syscommand "$title" 16
poke wait "About $title" 20
sleep 1
snap "About $title" "$shots/about$suffix.png"
poke click "About $title" 1
sleep 1
poke click "$title" 2
wait
wineserver -w || true
EOS
  report
  saved+=("$shots/welcome$suffix.png" "$shots/finish$suffix.png" "$shots/about$suffix.png")
done
echo "Screenshots: ${saved[*]}"
