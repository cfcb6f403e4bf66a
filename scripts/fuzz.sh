#!/usr/bin/env bash
# Runs every libFuzzer target for a short while (CI) or a long one:
#   scripts/fuzz.sh [seconds per target, default 20] [build folder, default build/fuzz]
# Builds the fuzz flavour first when the folder holds no target. Each target
# NAME_fuzz starts from its seeds in fuzz/corpus/NAME, which stay as they are:
# new inputs and crash reproducers go to a scratch folder, kept when a target
# fails.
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
passed=0
failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  seeds=()
  [[ -d "$root/fuzz/corpus/$name" ]] && seeds=("$root/fuzz/corpus/$name")
  echo "== $name: ${seconds}s"
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" "${seeds[@]}" \
      >"$work/$name/log" 2>&1; then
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
