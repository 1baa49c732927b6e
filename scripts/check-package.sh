#!/usr/bin/env bash
# Makes the .deb from a configured and built build folder and checks it: its
# control fields, its file list, the changelog's version and maintainer, the
# desktop entry (desktop-file-validate) and the file types
# (update-mime-database), that the desktop entry names exactly the types the
# package declares, and that Debian's checker (lintian) reports no error and
# no warning.
#   scripts/check-package.sh <build folder>
# Prints the package's path as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build folder}
out="$build/deb"
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$build/cpack.log" 2>&1 || {
  cat "$build/cpack.log"
  exit 1
}
deb=$(ls "$out"/*.deb)
fail() { echo "package check: $*" >&2; exit 1; }

version=$(sed -n 's/^project(BrivantoPro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(dpkg-deb --field "$deb" Package)" = brivanto ] || fail "package name"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "version is not $version"
depends=$(dpkg-deb --field "$deb" Depends)
for dep in qt6-qpa-plugins libqt6svg6 fonts-liberation2 libqt6widgets6 libzint; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done

# Every file the package must hold, and nothing outside the program's places.
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|')
expected=(
  /usr/bin/brivanto
  /usr/share/brivanto/brivanto-help.rcc
  /usr/share/applications/brivanto.desktop
  /usr/share/icons/hicolor/scalable/apps/brivanto.svg
  /usr/share/mime/packages/brivanto.xml
  /usr/share/doc/brivanto/copyright
  /usr/share/doc/brivanto/changelog.gz
  /usr/share/man/man1/brivanto.1.gz
)
for language in lang/*.lng; do
  expected+=("/usr/share/brivanto/Lang/$(basename "$language")")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$contents" || fail "missing $file"
done
allowed='^/(usr/((bin/(brivanto)?)|(share/((brivanto|applications|icons|mime|doc/brivanto)(/.*)?|doc/|man/|man/man1/|man/man1/brivanto\.1\.gz)?))?)?$'
stray=$(grep -v -E "$allowed" <<<"$contents" || true)
[ -z "$stray" ] || fail "unexpected files: $stray"

# The desktop entry and the file types as the desktop reads them.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/brivanto.desktop" || fail "desktop entry"
update-mime-database "$tree/usr/share/mime" >/dev/null 2>&1 || fail "file types"
for glob in pln plc pie; do
  grep -q ":\*\.$glob" "$tree/usr/share/mime/globs2" || fail "no file type for .$glob"
done
declared=$(grep -o 'mime-type type="[^"]*"' "$tree/usr/share/mime/packages/brivanto.xml" | cut -d'"' -f2 | sort)
named=$(sed -n 's/^MimeType=//p' "$tree/usr/share/applications/brivanto.desktop" | tr ';' '\n' | sed '/^$/d' | sort)
[ "$declared" = "$named" ] || fail "the desktop entry names [$named], the package declares [$declared]"
grep -qx 'Exec=brivanto %f' "$tree/usr/share/applications/brivanto.desktop" || fail "Exec line"

# The changelog's newest entry is this version, by the package's maintainer.
zcat "$tree/usr/share/doc/brivanto/changelog.gz" >"$tree/changelog"
logged=$(dpkg-parsechangelog -l "$tree/changelog" -S Version)
[ "$logged" = "$version" ] || fail "the changelog's newest version is $logged, the package's $version"
maintainer=$(dpkg-deb --field "$deb" Maintainer)
[ "$(dpkg-parsechangelog -l "$tree/changelog" -S Maintainer)" = "$maintainer" ] ||
  fail "the changelog's newest entry is not by the package's maintainer, $maintainer"

# Debian's own checks: any error or warning fails; information tags are
# shown by `lintian -I` and fail nothing.
command -v lintian >/dev/null || fail "lintian is missing (scripts/setup.sh installs it)"
lintian --fail-on error,warning "$deb" >&2 || fail "lintian reports errors or warnings"
echo "$deb"
