#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, as a package or `make install` would, and
# checks what lands there: every file in its place, the installed program and its data
# giving the build's own frames when started from /, the man pages rendering without a
# warning and naming every option, the menu entry and the metainfo passing their validators;
# then uninstalls it.
#
#     install_check.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
root=$(mktemp -d "${TMPDIR:-/tmp}/morlet4-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

if ! DESTDIR="$root" cmake --install "$build" > "$root/install.log" 2>&1; then
  cat "$root/install.log"
  exit 1
fi
# Where the build was told it would be installed.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
dest=$root$prefix
show=$dest/games/morlet4
art=$dest/games/morlet4-art
data=$dest/share/games/morlet4
appid=$(sed -n 's/^set(MORLET4_APP_ID \(.*\))$/\1/p' "$source/dist/CMakeLists.txt")

for file in "$show" "$art"; do
  [ -x "$file" ] || fail "$file is not an installed program"
done
for file in "$dest/share/man/man6/morlet4.6" "$dest/share/man/man6/morlet4-art.6" \
            "$dest/share/applications/$appid.desktop" "$dest/share/metainfo/$appid.metainfo.xml"; do
  [ -f "$file" ] || fail "$file was not installed"
done

# The data: every file the build made, as it made it.
for file in "$source"/data/*; do
  cmp -s "$file" "$data/$(basename "$file")" || fail "$data/$(basename "$file") differs from the build's"
done
[ "$(ls "$data" | wc -l)" = "$(ls "$source/data" | wc -l)" ] || fail "$data holds other files than the build's data"

# The icons: square PNGs of their folder's size.
for size in 16 32 48 64 128 256; do
  icon=$dest/share/icons/hicolor/${size}x${size}/apps/morlet4.png
  dimensions=$(od -An -tu1 -j16 -N8 "$icon" 2> /dev/null | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$dimensions" = "${size}x${size}" ] || fail "$icon is ${dimensions:-missing}, not ${size}x${size}"
done

# The installed program, started from /, reads the installed data and draws the build's frames.
"$show" --version > "$root/version" 2>&1 || fail "morlet4 --version: $(cat "$root/version")"
(cd "$source" && "$build/morlet4" --record "$root/built.frames" --fps 10 --max-frames 60) || fail "build's record"
if (cd / && env -u MORLET4_DATA "$show" --data "$data" --record "$root/installed.frames" --fps 10 --max-frames 60 \
      > "$root/record.log" 2>&1); then
  [ ! -s "$root/record.log" ] || fail "the installed program warned: $(cat "$root/record.log")"
  cmp -s "$root/built.frames" "$root/installed.frames" || fail "the installed program draws other frames"
else
  fail "the installed program's record: $(cat "$root/record.log")"
fi
# It looks for its data where the install puts it, not in the build tree.
help=$(cd / && env -u MORLET4_DATA "$show" --help)
grep -qxF "  $prefix/share/games/morlet4 (installed)" <<< "$help" || fail "--help does not name the install folder"
! grep -qF "$source" <<< "$help" || fail "the installed program looks in the build tree"
picture=$(ls "$data"/*.raw | head -n 1)
(cd / && "$art" png "$picture" "$root/picture.png") || fail "the installed morlet4-art"

# Man pages: no warning from man, and every option of the program's help.
for program in morlet4 morlet4-art; do
  page=$dest/share/man/man6/$program.6
  said=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null)
  [ -z "$said" ] || fail "man $page: $said"
  for option in $("$dest/games/$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "${option//-/\\-}" "$page" || fail "$page does not name $option"
  done
done

desktop-file-validate "$dest/share/applications/$appid.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$dest/share/metainfo/$appid.metainfo.xml" > "$root/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$root/appstream.log")"
grep -qxF "Exec=$prefix/games/morlet4 --window" "$dest/share/applications/$appid.desktop" ||
  fail "the menu entry does not start the installed program's window"

# Uninstalled, nothing of it is left.
DESTDIR="$root" cmake --build "$build" --target uninstall > "$root/uninstall.log" 2>&1 ||
  fail "uninstall: $(cat "$root/uninstall.log")"
left=$(find "$dest" -type f)
[ -z "$left" ] || fail "left after uninstalling: $left"
[ ! -e "$data" ] || fail "$data is left after uninstalling"

[ "$failed" = 0 ] && echo "installed, ran from /, validated, uninstalled"
exit "$failed"
