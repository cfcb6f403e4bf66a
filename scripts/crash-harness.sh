#!/usr/bin/env bash
# The crash harness: packages at the edges of the description format, files
# that only the host can make (pipes, devices, links, names the ANSI code page
# cannot hold) and the fuzz corpora, run through the real Tolvane.exe as
# --inspect and as /S under Wine, in a throwaway prefix. Fails when a run
# crashes, hangs, ends with an exit code that the README does not list, or
# leaves its report unfinished.
#   scripts/crash-harness.sh [SECONDS]   short run: the corpora get SECONDS (default 20)
#   scripts/crash-harness.sh --all       every corpus input, the slow extremes, huge files
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=short
seconds=20
case "${1:-}" in
  --all) mode=all ;;
  "") ;;
  *[!0-9]*)
    echo "usage: $0 [SECONDS | --all]" >&2
    exit 64
    ;;
  *) seconds=$1 ;;
esac

bin="$root/build/win/bin"
if [[ ! -f "$bin/Tolvane.exe" || ! -f "$bin/tolvane_crash_harness.exe" ]]; then
  "$root/scripts/build.sh" win
fi
# shellcheck source=scripts/wineprefix.sh
source "$root/scripts/wineprefix.sh"

work=$(mktemp -d /tmp/tolvane-crash-harness.XXXXXX)
export WINEPREFIX="$work/prefix"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
make_wine_prefix "$WINEPREFIX"
# One wineserver for every run.
wineserver -p

# The program's name of a host path.
winpath() { local path=$1; echo "Z:${path//\//\\}"; }

# A package folder of the host's making, with a sound description beside the
# odd entry, so that a run that reads past the odd one has something to do.
special="$work/special"
package() {
  local dir="$special/$1/FWSetup"
  mkdir -p "$dir"
  printf '[X]\r\nFW=.\\bus\\ab-12\\firmware\\a.hex\r\n' >"$dir/a.bif"
  printf ':10000000DEADBEEF\r\n' >"$dir/a.hex"
  echo "$dir"
}
mkfifo "$(package fifo)/pipe.bif"
ln -s /dev/zero "$(package dev-zero)/zero.bif"
ln -s /dev/urandom "$(package dev-urandom)/random.bif"
ln -s /proc/self/status "$(package proc-file)/status.bif"
ln -s "$special/nothing.bif" "$(package dangling-link)/dangling.bif"
dir=$(package link-loop)
ln -s "$dir/loop2.bif" "$dir/loop1.bif"
ln -s "$dir/loop1.bif" "$dir/loop2.bif"
mkdir "$(package folder)/folder.bif"
dir=$(package device-names)
for name in con nul aux prn com1 lpt1 'conout$' 'nul.old' 'com1 '; do
  printf '[D]\r\nFW=.\\bus\\ab-12\\firmware\\a.hex\r\n' >"$dir/$name.bif"
done
dir=$(package names-outside-the-code-page)
printf '[U]\r\nFW=.\\bus\\ab-12\\firmware\\a.hex\r\n' >"$dir/日本.bif"
printf '[V]\r\nFW=.\\bus\\ab-12\\firmware\\a.hex\r\n' >"$dir/a:b.bif"
if [[ $mode == all ]]; then
  # Sparse: they take no room. The second is 4 GiB and 100 bytes, of which a
  # 32-bit size sees only the 100.
  truncate -s 1G "$(package huge-1GiB)/huge.bif"
  truncate -s 4294967396 "$(package huge-over-4GiB)/huge.bif"
fi

args=(--work "$(winpath "$work/run")")
for corpus in "$root"/fuzz/corpus/*/; do args+=(--corpus "$(winpath "${corpus%/}")"); done
args+=(--special "$(winpath "$special")")
if [[ $mode == all ]]; then args+=(--all); else args+=(--seconds "$seconds"); fi

status=0
# Output goes to a file: the wineserver would hold a pipe open.
"$(wine_cmd)" "$bin/tolvane_crash_harness.exe" "${args[@]}" >"$work/harness.log" 2>&1 || status=$?
grep -v -E '^(fixme|err|warn):|^wine: ' "$work/harness.log" | grep -E '^(FAILED|corpus:|crash harness:)|^      \|' || true
mkdir -p "$root/build"
cp "$work/harness.log" "$root/build/crash-harness.log"
[[ $status -eq 0 ]] || echo "every run: build/crash-harness.log" >&2
exit $status
