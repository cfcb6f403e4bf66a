#!/usr/bin/env bash
# Runs the Windows test programs under Wine, each in a throwaway prefix, on a
# virtual display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/win/bin"
# shellcheck source=scripts/wineprefix.sh
source "$root/scripts/wineprefix.sh"
work=$(mktemp -d /tmp/tolvane-wintests.XXXXXX)
small_drive="$work/small-drive"
trap 'umount "$small_drive" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

status=0
# run_suite NAME PROGRAM [ARGS...]: in the prefix $work/prefix-NAME, or in
# $SUITE_PREFIX when that is set; on a screen of $SUITE_SCREEN (1024x768x24).
run_suite() {
  local name=$1
  shift
  local prefix="${SUITE_PREFIX:-$work/prefix-$name}"
  make_wine_prefix "$prefix"
  echo "-- $name"
  # Output goes to a file: the wineserver would hold a pipe open.
  if WINEPREFIX="$prefix" xvfb-run -a -s "-screen 0 ${SUITE_SCREEN:-1024x768x24}" \
    "$(wine_cmd)" "$@" >"$work/$name.log" 2>&1; then
    :
  else
    status=1
  fi
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
  grep -v -E '^(fixme|err|warn):' "$work/$name.log" || true
}

run_suite wintests "$bin/tolvane_wintests.exe"
if [[ -f "$bin/tolvane_e2e.exe" ]]; then
  # A firmware root on a nearly full file system: a 1 MB tmpfs as drive T:,
  # when we may mount (root); otherwise that test skips itself.
  mkdir -p "$small_drive"
  if mount -t tmpfs -o size=1m tmpfs "$small_drive" >/dev/null 2>&1; then
    make_wine_prefix "$work/prefix-e2e"
    ln -sfn "$small_drive" "$work/prefix-e2e/dosdevices/t:"
    export TOLVANE_E2E_SMALL_DRIVE=T:
  fi
  run_suite e2e "$bin/tolvane_e2e.exe"
  unset TOLVANE_E2E_SMALL_DRIVE
  umount "$small_drive" >/dev/null 2>&1 || true
fi

# At display scales of 150 % and 200 %: the display-scale suites once more, in
# a prefix whose DPI (HKCU\Control Panel\Desktop, LogPixels) is 144 or 192.
for scale in 150:144 200:192; do
  percent=${scale%%:*}
  scaled="$work/prefix-$percent"
  make_wine_prefix "$scaled"
  WINEPREFIX="$scaled" "$(wine_cmd)" reg add 'HKCU\Control Panel\Desktop' /v LogPixels \
    /t REG_DWORD /d "${scale##*:}" /f >/dev/null 2>&1
  WINEPREFIX="$scaled" wineserver -w
  # The wizard is about 1000 x 750 pixels at 200 %.
  export SUITE_SCREEN=1920x1440x24
  SUITE_PREFIX="$scaled" run_suite "wintests-$percent" "$bin/tolvane_wintests.exe" \
    --gtest_filter='DisplayScale*:FrameworkList*:ArtworkScaling*'
  if [[ -f "$bin/tolvane_e2e.exe" ]]; then
    SUITE_PREFIX="$scaled" run_suite "e2e-$percent" "$bin/tolvane_e2e.exe" --gtest_filter='DisplayScale*'
  fi
done
unset SUITE_SCREEN
exit $status
