#!/usr/bin/env bash
# What a user of a fresh machine does with the Debian package: builds it from a copy of the
# sources (without the network), checks it with lintian (no errors, no warnings; anything
# else it says is listed), installs it, runs the installed program from /, and removes it.
# With a reference program (the build `make test` made), the installed program must draw
# every frame of the show as it does.
#
#     package_check.sh SOURCE_DIR [REFERENCE_MORLET4]
set -uo pipefail
source=$(realpath "$1")
reference=${2:+$(realpath "$2")}
work=$(mktemp -d "${TMPDIR:-/tmp}/morlet4-package-XXXXXX")
installed=false
cleanup() {
  if $installed; then dpkg -r morlet4 > /dev/null || echo "package-test: dpkg -r morlet4 failed"; fi
  rm -rf "$work"
}
trap cleanup EXIT
step() { echo "== $*"; }
fail() {
  echo "package-test: FAILED: $*"
  exit 1
}

# Never replace or remove a copy that someone installed.
if dpkg-query -W -f='${Status}' morlet4 2> /dev/null | grep -q "install ok installed"; then
  fail "morlet4 is installed on this machine; remove it first (apt-get remove morlet4)"
fi

step "building the package from a copy of the sources"
mkdir "$work/morlet4"
(cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$work/morlet4" -xf -) ||
  fail "cannot copy the sources"
# A repository of its own shows what the build leaves behind that is not ignored.
git -C "$work/morlet4" init -q && git -C "$work/morlet4" add -A &&
  git -C "$work/morlet4" -c user.name=package-test -c user.email=package-test@localhost commit -qm sources ||
  fail "cannot record the copied sources"
# make test has run the tests on these sources just before; the package build leaves them out.
if ! (cd "$work/morlet4" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
        dpkg-buildpackage -us -uc -b > "$work/build.log" 2>&1); then
  tail -n 40 "$work/build.log"
  fail "dpkg-buildpackage"
fi
left=$(git -C "$work/morlet4" status --porcelain)
[ -z "$left" ] || fail "the package build leaves files in the source tree that git does not ignore: $left"
package=$(ls "$work"/morlet4_*.deb | grep -v dbgsym)
echo "$(basename "$package"): $(du -k "$package" | cut -f1) KiB"

step "lintian"
lintian --fail-on error,warning --info --display-info --pedantic "$work"/morlet4_*.changes 2>&1 |
  grep -v "running with root privileges" | tee "$work/lintian.log"
[ "${PIPESTATUS[0]}" = 0 ] || fail "lintian reports errors or warnings"
[ -s "$work/lintian.log" ] || echo "lintian: nothing to say"

step "dpkg -i"
dpkg -i "$package" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i"; }
installed=true
version=$(cd / && /usr/games/morlet4 --version) || fail "morlet4 --version"
echo "$version"
[ "$version" = "morlet4 $(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)" ] ||
  fail "--version says '$version', the package is $(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)"

step "morlet4 --record from /"
(cd / && env -u MORLET4_DATA /usr/games/morlet4 --record "$work/installed.frames" --fps 10 --max-frames 2000 \
   2> "$work/record.log") || { cat "$work/record.log"; fail "the installed program's record"; }
[ ! -s "$work/record.log" ] || fail "the installed program warned: $(cat "$work/record.log")"
echo "$(($(stat -c %s "$work/installed.frames") / 8000)) frames"
if [ -n "$reference" ]; then
  (cd "$source" && "$reference" --data "$source/data" --record "$work/reference.frames" --fps 10 --max-frames 2000) ||
    fail "the reference record"
  cmp -s "$work/installed.frames" "$work/reference.frames" || fail "the packaged program draws other frames"
  echo "every frame as $reference draws it"
fi

step "dpkg -r"
dpkg -r morlet4 > "$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg -r"; }
installed=false
for gone in /usr/games/morlet4 /usr/games/morlet4-art /usr/share/games/morlet4; do
  [ ! -e "$gone" ] || fail "$gone is left after dpkg -r"
done
echo "package-test: built, lintian clean, installed, ran from /, removed"
