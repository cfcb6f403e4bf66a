#!/usr/bin/env bash
# Validates the JSON documents of --inspect, --plan --json and --verify --json against their
# schemas in docs/schema/, as printed by both builds (the native tolvane and
# Tolvane.exe under Wine, in a throwaway prefix with an update tool installed)
# for the sample package and the fixture packages, and requires that the two
# builds print the same documents but for their absolute paths.
# Uses Debian's python3-jsonschema (scripts/deps.sh installs it). With
# SCHEMA_OUT=DIR the documents are kept in DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/wineprefix.sh
source "$root/scripts/wineprefix.sh"
native="$root/build/native/bin/tolvane"
exe="$root/build/win/bin/Tolvane.exe"
work=$(mktemp -d /tmp/tolvane-schemas.XXXXXX)
prefix="$work/prefix"
trap 'WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

packages=("$root/samples/FWSetup")
for fixture in "$root"/tests/fixtures/package/*/; do packages+=("${fixture%/}"); done

# run_doc FILE EXPECTED... -- COMMAND...: the command's output into FILE; its
# exit code must be one of EXPECTED (--plan ends with 2 without an update tool).
run_doc() {
  local file=$1 expected=() code=0
  shift
  while [[ $1 != -- ]]; do expected+=("$1"); shift; done
  shift
  "$@" >"$file" 2>"$file.err" || code=$?
  if [[ " ${expected[*]} " != *" $code "* ]]; then
    echo "FAIL $(basename "$file"): exit code $code"
    cat "$file.err"
    return 1
  fi
}

status=0
make_wine_prefix "$prefix"
WINEPREFIX="$prefix" "$(wine_cmd)" reg add 'HKCU\Software\ZELK Software\ZELK-KBR-Update\Common' \
  /v AppPath /d 'C:\Tools' /f >/dev/null 2>&1
WINEPREFIX="$prefix" "$(wine_cmd)" reg add 'HKCU\Software\ZELK Software\ZELK-KBR-Update\Common' \
  /v BusRoot /d 'C:\FirmwareRoot' /f >/dev/null 2>&1
pairs=()
for package in "${packages[@]}"; do
  name=$(basename "$package")
  winpath="Z:${package//\//\\}"
  run_doc "$work/native-$name.inspect.json" 0 -- "$native" --inspect "$package" || status=1
  run_doc "$work/native-$name.plan.json" 2 3 -- "$native" --plan "$package" --json || status=1
  run_doc "$work/native-$name.verify.json" 2 3 -- "$native" --verify "$package" --json || status=1
  # Output goes to a file: the wineserver would hold a pipe open.
  run_doc "$work/wine-$name.inspect.json" 0 -- \
    env WINEPREFIX="$prefix" "$(wine_cmd)" "$exe" --inspect "$winpath" || status=1
  run_doc "$work/wine-$name.plan.json" 0 3 -- \
    env WINEPREFIX="$prefix" "$(wine_cmd)" "$exe" --plan "$winpath" --json || status=1
  # Nothing is installed in the prefix: every file is missing (8).
  run_doc "$work/wine-$name.verify.json" 3 8 -- \
    env WINEPREFIX="$prefix" "$(wine_cmd)" "$exe" --verify "$winpath" --json || status=1
  pairs+=(--same "$work/native-$name.inspect.json" "$work/wine-$name.inspect.json")
done
# The receipts' side: none in the prefix's root.
run_doc "$work/wine-receipts.verify.json" 8 -- \
  env WINEPREFIX="$prefix" "$(wine_cmd)" "$exe" --verify --receipt --json || status=1
WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
if [[ -n ${SCHEMA_OUT:-} ]]; then mkdir -p "$SCHEMA_OUT" && cp "$work"/*.json "$SCHEMA_OUT"; fi
/usr/bin/python3 "$root/tests/schema/validate_reports.py" "$root/docs/schema" "${pairs[@]}" \
  "$work"/*.json || status=1
exit $status
