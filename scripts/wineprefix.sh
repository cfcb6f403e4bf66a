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

# Where Debian's fonts-wine puts Wine's own fonts.
WINE_FONTS_DIR=${WINE_FONTS_DIR:-/usr/share/wine/fonts}

# link_wine_fonts DIR: makes Wine's own fonts fonts of the prefix in DIR, as
# a Windows installation has them in C:\windows\Fonts. Debian's Wine 8 looks
# for them in /usr/share/fonts (its data folder's "../fonts", without
# descending into subfolders) while fonts-wine installs them into
# /usr/share/wine/fonts, and fontconfig does not index that folder either: a
# prefix then has no Marlett, so the caption buttons draw their glyph codes as
# letters ("r" for the close box), and no MS Sans Serif, so dialogs are laid
# out in another font with other dialog units. In the Windows folder they are
# found, and the registry's bitmap fonts (sserife.fon for MS Sans Serif at 96
# DPI, sseriff.fon above) resolve as they do on Windows.
# tahomabd.ttf stays out: its outlines are as thin as the regular face's, so
# bold text from 13 pixels up looked regular; without it Wine emboldens Tahoma
# itself, as Windows does for a face that has no bold variant.
# Quick and idempotent; links that are already there stay.
link_wine_fonts() {
  local prefix="${1:?usage: link_wine_fonts DIR}"
  local fonts="$prefix/drive_c/windows/Fonts"
  if [[ ! -d "$WINE_FONTS_DIR" ]]; then
    echo "link_wine_fonts: $WINE_FONTS_DIR is missing (install fonts-wine)" >&2
    return 1
  fi
  mkdir -p "$fonts" || return 1
  local font name
  for font in "$WINE_FONTS_DIR"/*; do
    name=$(basename "$font")
    [[ "$name" == tahomabd.ttf ]] && continue
    [[ -e "$fonts/$name" ]] || ln -s "$font" "$fonts/$name" || return 1
  done
}

# make_wine_prefix DIR: creates a 64-bit prefix in DIR, or only checks the
# settings of one that is already there (quick). The settings keep Wine from
# waiting for a window manager when windows are hidden and from leaving a crash
# dialog that would block an unattended run; the prefix gets Wine's own fonts
# (link_wine_fonts).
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
    link_wine_fonts "$prefix"
    return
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
  link_wine_fonts "$prefix" || return 1
  touch "$marker"
}
