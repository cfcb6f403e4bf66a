# Throwaway Wine prefixes for running the Windows build. Source this file:
#   source scripts/wineprefix.sh
#   make_wine_prefix /tmp/tolvane-prefix
#   WINEPREFIX=/tmp/tolvane-prefix xvfb-run -a "$(wine_cmd)" build-w32/bin/x.exe > out.txt 2>&1
# Only 64-bit programs run here, so every prefix is a win64 one.

# Prints the Wine loader that runs 64-bit programs (wine64 where it is
# installed under that name, else Debian's private copy, else plain wine).
wine_cmd() {
  local candidate
  for candidate in wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null 2>&1; then
      echo "$candidate"
      return 0
    fi
  done
  echo "wine_cmd: no Wine loader found" >&2
  return 1
}

# make_wine_prefix DIR: creates a 64-bit prefix in DIR, or only checks the
# settings of one that is already there (quick). The settings keep Wine from
# waiting for a window manager when windows are hidden and from leaving a crash
# dialog that would block an unattended run.
make_wine_prefix() {
  local prefix="${1:?usage: make_wine_prefix DIR}"
  local wine
  wine="$(wine_cmd)" || return 1
  export WINEARCH=win64
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  mkdir -p "$prefix" || return 1
  local marker="$prefix/.tolvane-prefix-ready"
  if [[ -f "$marker" && -f "$prefix/system.reg" ]]; then
    return 0
  fi
  WINEPREFIX="$prefix" "$wine" wineboot -i >/dev/null 2>&1 || {
    echo "make_wine_prefix: wineboot failed in $prefix" >&2
    return 1
  }
  WINEPREFIX="$prefix" "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    >/dev/null 2>&1 || return 1
  WINEPREFIX="$prefix" "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || return 1
  # The registry reaches the files only when the wineserver writes it out.
  WINEPREFIX="$prefix" wineserver -w
  touch "$marker"
}
