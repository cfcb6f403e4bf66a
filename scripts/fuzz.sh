#!/usr/bin/env bash
# Runs every libFuzzer target for a short while (CI) or a long one:
#   scripts/fuzz.sh [seconds per target, default 20] [build folder, default build/fuzz]
# Builds the fuzz flavour first when the folder holds no target. Each target
# NAME_fuzz starts from its seeds in fuzz/corpus/NAME, which stay as they are,
# and from large shapes made here (too large to keep in the repository): a
# million comment lines, 300 sections, section names around the length at
# which the platform's profile functions crash, a name list beyond 65535
# bytes, a value of a million characters. Inputs may grow to 64 MiB; one may
# take 30 s (a million lines under the sanitizers take some). New inputs and
# crash reproducers go to a scratch folder, kept when a target fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=${2:-$root/build/fuzz}

shopt -s nullglob
targets=("$build"/bin/*_fuzz)
if (( ${#targets[@]} == 0 )); then
  if [[ "$build" != "$root/build/fuzz" ]]; then
    echo "fuzz.sh: no fuzz targets in $build/bin" >&2
    exit 1
  fi
  "$root/scripts/build.sh" fuzz
  targets=("$build"/bin/*_fuzz)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-fuzz.XXXXXX")

# The large shapes, as description files.
large="$work/large-seeds"
mkdir -p "$large"
fw=$'FW=.\\bus\\ab-12\\fw\\a.hex\r\n'
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
{
  printf '[NOTES]\r\n'
  yes $'; note\r' | head -n 1000000 || true
  printf '[LAST]\r\nk=v\r\n'
} >"$large/comment-lines"
for i in $(seq 0 299); do printf '[S%03d]\r\n%s' "$i" "$fw"; done >"$large/sections-300"
for length in 32766 32767; do
  { printf '['; repeat A "$length"; printf ']\r\n%s' "$fw"; } >"$large/name-$length"
done
for i in 1 2 3 4; do { printf '['; repeat N 30000; printf '%s]\r\n%s' "$i" "$fw"; }; done \
  >"$large/names-beyond-the-list"
{ printf '[X]\r\n%sDESCR=' "$fw"; repeat v 1000000; printf '\r\n'; } >"$large/value-1000000"

passed=0
failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  seeds=()
  [[ -d "$root/fuzz/corpus/$name" ]] && seeds=("$root/fuzz/corpus/$name")
  echo "== $name: ${seconds}s"
  cp "$large"/* "$work/$name/corpus/"
  if "$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -max_len=67108864 \
      -print_final_stats=1 -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" \
      "${seeds[@]}" >"$work/$name/log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^Done" "$work/$name/log" || true
    passed=$((passed + 1))
  else
    echo "$name FAILED; log and reproducers in $work/$name" >&2
    tail -n 40 "$work/$name/log" >&2
    failed=$((failed + 1))
  fi
done
if (( failed == 0 )); then rm -rf "$work"; fi
echo "fuzz: $passed passed, $failed failed"
(( failed == 0 ))
