#!/usr/bin/env bash
# Installs what building, running and testing Tolvane needs on Debian 12.
# Quiet and quick when everything is already there. fonts-wine is only
# recommended by Wine, so --no-install-recommends would leave it out: it holds
# Marlett (the caption buttons' glyphs) and the fonts dialogs are laid out in.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  mingw-w64 wine wine64 fonts-wine xvfb xauth x11-utils imagemagick
  googletest libgtest-dev libbenchmark-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  python3-jsonschema
)

missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
