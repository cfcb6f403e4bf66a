#!/usr/bin/env bash
# Configures and builds one flavour into build/<flavour>.
#   scripts/build.sh win      Tolvane.exe and the Windows test programs (mingw-w64)
#   scripts/build.sh native   the portable build with sanitizers, tests and benchmarks
#   scripts/build.sh fuzz     the libFuzzer targets (clang)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:?flavour: win, native or fuzz}
jobs=${JOBS:-$(nproc)}
case "$flavour" in
  win)
    cmake -S "$root" -B "$root/build/win" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
    cmake --build "$root/build/win" -j"$jobs"
    ;;
  native)
    cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTOLVANE_SANITIZE=ON >/dev/null
    cmake --build "$root/build/native" -j"$jobs"
    ;;
  fuzz)
    CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTOLVANE_FUZZ=ON -DTOLVANE_SANITIZE=ON -DTOLVANE_TESTS=OFF -DTOLVANE_BENCH=OFF >/dev/null
    cmake --build "$root/build/fuzz" -j"$jobs"
    ;;
  *)
    echo "unknown flavour: $flavour" >&2
    exit 64
    ;;
esac
