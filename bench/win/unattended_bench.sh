#!/usr/bin/env bash
# The unattended install against xcopy making the same copies, under Wine, in
# one run, side by side: each round clears the firmware roots, then runs
#   A: Tolvane.exe /S (every copy verified) into the two tools' roots
#   B: xcopy of the same firmware files into two folders, one command each
# in turn, a re-run of /S over the installed package (R), which reads every
# file, and one of /S /QUICK (Q), which goes by the receipts. Then the
# detection checks over the installed package: --verify against the package
# (V) and --verify --receipt (VR), beside a listing of both roots (`dir /s`,
# D, which reads no byte) and xcopy's copy of the same files (B). Wine's
# `fc /b` answers 0 without comparing (even for files that differ), so it
# cannot serve as the byte-comparing reference here. Prints the median of
# each and the medians of the ratios paired round by round.
#   bench/win/unattended_bench.sh [FILES] [MEGABYTES_PER_FILE] [ROUNDS] [EXE]
# FILES description files with one section each, naming one firmware file of
# MEGABYTES_PER_FILE; EXE defaults to build/win/bin/Tolvane.exe.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
files=${1:-20}
megabytes=${2:-1}
rounds=${3:-7}
exe=${4:-$root/build/win/bin/Tolvane.exe}
[[ -f "$exe" ]] || { echo "no $exe: run scripts/build.sh win first" >&2; exit 1; }

# shellcheck source=scripts/wineprefix.sh
source "$root/scripts/wineprefix.sh"
prefix=$(mktemp -d /tmp/tolvane-bench.XXXXXX)

# On a virtual machine whose balloon device reports free memory to its host,
# the host takes back memory that has lain free for a moment, and whichever
# command next writes into it waits while the host hands it back: single
# rounds here saw hundreds of megabytes reported while one side ran, and that
# side took 2 to 12 times as long, /S in some runs and xcopy in others. Where
# the kernel offers the switch and we may use it (root), the reporting is
# off while the script runs and is put back as it was at the end;
# KEEP_PAGE_REPORTING=1 leaves it on.
reporting=/sys/module/page_reporting/parameters/page_reporting_order
reporting_was=""
if [[ -z "${KEEP_PAGE_REPORTING:-}" && -w "$reporting" ]]; then
  reporting_was=$(cat "$reporting")
  # Above the largest block the kernel hands out: no block is reported.
  echo 11 >"$reporting" 2>/dev/null || reporting_was=""
fi
restore_reporting() { [[ -z "$reporting_was" ]] || echo "$reporting_was" >"$reporting"; }
# A file system mounted with online discard tells the disk of every block
# that a deletion frees; on a virtual disk that is slow, and it lands on
# whichever command writes next: each side deletes its last 2 GB just before
# it runs, and single rounds of /S here took 2.4 to 6.3 s with it, 2.8 to
# 3.0 s without. Where we may (root), the file system of the prefix is
# remounted without it while the script runs, and with it again at the end;
# KEEP_DISCARD=1 leaves it.
discard_mount=""
if [[ -z "${KEEP_DISCARD:-}" ]] && findmnt -n -o OPTIONS --target "$prefix" | tr ',' '\n' | grep -qx discard; then
  discard_mount=$(findmnt -n -o TARGET --target "$prefix")
  mount -o remount,nodiscard "$discard_mount" >/dev/null 2>&1 || discard_mount=""
fi
restore_discard() { [[ -z "$discard_mount" ]] || mount -o remount,discard "$discard_mount"; }
trap 'WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"; restore_reporting; restore_discard' EXIT
if [[ -n "$reporting_was" ]]; then
  memory_note="free memory not reported to the host during the run"
elif [[ -e "$reporting" ]]; then
  memory_note="free memory reported to the host as usual (the times vary with it)"
else
  memory_note="no free-page reporting to a host"
fi
if [[ -n "$discard_mount" ]]; then
  disk_note="online discard off during the run"
elif findmnt -n -o OPTIONS --target "$prefix" | tr ',' '\n' | grep -qx discard; then
  disk_note="online discard on (the times vary with it)"
else
  disk_note="no online discard"
fi
make_wine_prefix "$prefix"
export WINEPREFIX=$prefix
wine=$(wine_cmd)

work="$prefix/drive_c/Bench"
package="$work/Temp/FWSetup"
mkdir -p "$package"
cp "$exe" "$work/Tolvane.exe"
for ((i = 0; i < files; ++i)); do
  printf '[S%d]\r\nFW=.\\bus\\t%d\\firmware\\f%d.hex\r\n' "$i" "$i" "$i" >"$package/d$i.bif"
  head -c $((megabytes * 1024 * 1024)) /dev/urandom >"$package/f$i.hex"
done
reg() { "$wine" reg add "$@" /f >/dev/null 2>&1; }
reg 'HKCU\Software\ZELK Software\ZELK-KBR-Update\Common' /v AppPath /d 'C:\Bench\Kbr'
reg 'HKCU\Software\ZELK Software\ZELK-KBR-Update\Common' /v BusRoot /d 'C:\Bench\Root1'
reg 'HKCU\Software\ZELK Software\ZELK-QIO-Update\General' /v ROOT /d 'C:\Bench\Root2'
reg 'HKCU\Environment' /v TEMP /d 'C:\Bench\Temp'
reg 'HKCU\Environment' /v TMP /d 'C:\Bench\Temp'
# One wineserver for the whole run, so that neither side pays for its start.
wineserver -p >/dev/null 2>&1 || true
"$wine" cmd /c exit >/dev/null 2>&1 || true

now() { date +%s%N; }
ms() { echo $((($2 - $1) / 1000000)); }
# Each command starts with the disk caught up (a sync, not timed), so that
# none pays for writing out what the one before it left in the cache: under
# Wine on Linux that writing out otherwise lands on whichever runs next.
elapsed=0
timed() {
  sync
  local start
  start=$(now)
  "$@"
  local status=$?
  elapsed=$(ms "$start" "$(now)")
  return $status
}
declare -a timesA timesB timesR timesQ timesV timesVR timesD
# One more round than asked, first, as a warm-up that is not counted: the
# package was only just written, and both sides ran several times slower in
# it than in any later round.
for ((r = -1; r < rounds; ++r)); do
  # Each side deletes its own last copies just before it runs, so that
  # freeing them costs each side alike.
  rm -rf "$work/Root1" "$work/Root2"
  timed "$wine" 'C:\Bench\Tolvane.exe' /S '/LOG=C:\Bench\install.log' >/dev/null 2>&1 || {
    echo "the unattended install failed: $(tail -3 "$work/install.log")" >&2
    exit 1
  }
  timesA+=("$elapsed")
  rm -rf "$work/X1" "$work/X2"
  timed "$wine" cmd /c 'xcopy C:\Bench\Temp\FWSetup\*.hex C:\Bench\X1\ /Q /Y /I >nul && xcopy C:\Bench\Temp\FWSetup\*.hex C:\Bench\X2\ /Q /Y /I >nul' >/dev/null 2>&1
  timesB+=("$elapsed")
  timed "$wine" 'C:\Bench\Tolvane.exe' /S '/LOG=C:\Bench\rerun.log' >/dev/null 2>&1
  timesR+=("$elapsed")
  timed "$wine" 'C:\Bench\Tolvane.exe' /S /QUICK '/LOG=C:\Bench\quick.log' >/dev/null 2>&1 || {
    echo "the quick re-run failed: $(tail -3 "$work/quick.log")" >&2
    exit 1
  }
  timesQ+=("$elapsed")
  # Both re-runs must have found everything in place, the quick one unread.
  for log in rerun quick; do
    # Each description and each firmware file, into each of the two roots.
    if [[ $(grep -o 'already installed' "$work/$log.log" | wc -l) -ne $((4 * files)) ]]; then
      echo "the $log run copied files: $(grep -m3 '^[0-9: -]*installed' "$work/$log.log")" >&2
      exit 1
    fi
  done
  grep -q 'Quick check: the receipts record' "$work/quick.log" || {
    echo "the quick re-run did not go by the receipts: $(grep 'Quick check' "$work/quick.log")" >&2
    exit 1
  }
  timed "$wine" 'C:\Bench\Tolvane.exe' --verify >"$work/verify.txt" 2>&1 || {
    echo "--verify found the package not installed: $(tail -3 "$work/verify.txt")" >&2
    exit 1
  }
  timesV+=("$elapsed")
  timed "$wine" 'C:\Bench\Tolvane.exe' --verify --receipt >"$work/verify-receipt.txt" 2>&1 || {
    echo "--verify --receipt failed: $(tail -3 "$work/verify-receipt.txt")" >&2
    exit 1
  }
  timesVR+=("$elapsed")
  timed "$wine" cmd /c 'dir /s C:\Bench\Root1 C:\Bench\Root2 >nul' >/dev/null 2>&1
  timesD+=("$elapsed")
done
[[ $(find "$work/X1" -name '*.hex' | wc -l) -eq $files ]] || { echo "xcopy copied too little" >&2; exit 1; }
warmup="A ${timesA[0]} ms, B ${timesB[0]} ms"
timesA=("${timesA[@]:1}") timesB=("${timesB[@]:1}") timesR=("${timesR[@]:1}") timesQ=("${timesQ[@]:1}")
timesV=("${timesV[@]:1}") timesVR=("${timesVR[@]:1}") timesD=("${timesD[@]:1}")

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
ratios=()
rerun=()
quick=()
verifyB=()
receiptB=()
verifyD=()
for ((r = 0; r < rounds; ++r)); do
  verifyB+=("$(awk -v a="${timesV[r]}" -v b="${timesB[r]}" 'BEGIN {printf "%.3f", a/b}')")
  receiptB+=("$(awk -v a="${timesVR[r]}" -v b="${timesB[r]}" 'BEGIN {printf "%.3f", a/b}')")
  verifyD+=("$(awk -v a="${timesV[r]}" -v b="${timesD[r]}" 'BEGIN {printf "%.3f", a/b}')")
  ratios+=("$(awk -v a="${timesA[r]}" -v b="${timesB[r]}" 'BEGIN {printf "%.3f", a/b}')")
  rerun+=("$(awk -v a="${timesR[r]}" -v b="${timesA[r]}" 'BEGIN {printf "%.3f", a/b}')")
  quick+=("$(awk -v a="${timesQ[r]}" -v b="${timesA[r]}" 'BEGIN {printf "%.3f", a/b}')")
done
echo "package: $files description files, one section each, $megabytes MB per firmware file; 2 roots; $rounds rounds after a warm-up round ($warmup)"
echo "memory: $memory_note"
echo "disk: $disk_note"
echo "A  Tolvane.exe /S (first run)   median $(median "${timesA[@]}") ms   (${timesA[*]})"
echo "B  xcopy, two folders           median $(median "${timesB[@]}") ms   (${timesB[*]})"
echo "R  Tolvane.exe /S (re-run)      median $(median "${timesR[@]}") ms   (${timesR[*]})"
echo "Q  Tolvane.exe /S /QUICK (re-run) median $(median "${timesQ[@]}") ms   (${timesQ[*]})"
echo "V  Tolvane.exe --verify           median $(median "${timesV[@]}") ms   (${timesV[*]})"
echo "VR Tolvane.exe --verify --receipt median $(median "${timesVR[@]}") ms   (${timesVR[*]})"
echo "D  dir /s of both roots          median $(median "${timesD[@]}") ms   (${timesD[*]})"
echo "A/B paired: median $(median "${ratios[@]}")   (${ratios[*]})"
echo "V/B paired: median $(median "${verifyB[@]}")   (${verifyB[*]})"
echo "VR/B paired: median $(median "${receiptB[@]}")   (${receiptB[*]})"
echo "V/D paired: median $(median "${verifyD[@]}")   (${verifyD[*]})"
echo "R/A paired: median $(median "${rerun[@]}")   (${rerun[*]})"
echo "Q/A paired: median $(median "${quick[@]}")   (${quick[*]})"
