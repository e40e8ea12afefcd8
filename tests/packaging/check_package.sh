#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh and checks it as installed software:
#   check_package.sh SOURCE_DIR WORK_DIR VERSION
# its name and control fields, that every file an installation needs is in it (and nothing
# else), the desktop entry, the metainfo, the manual page, the icons, the packaged program
# itself, and Debian's checker at every level. Without appstreamcli or lintian every other
# check still runs, and the test is then reported skipped (failed under CI=true).
set -euo pipefail
src=$1 work=$2 version=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/tools.sh"
need_tools dpkg-deb dpkg-architecture desktop-file-validate -- "packages: dpkg-dev desktop-file-utils"
unchecked=()

deb=$("$src/scripts/package.sh" "$work/tree" "$work") || fail "scripts/package.sh failed"
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "breko_${version}_${arch}.deb" ] || fail "package name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = breko ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "BREKO-udviklerne <breko@example.org>" ] || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends) recommends=$(field Recommends)
# dpkg-shlibdeps found the libraries: the C library and the terminal's at least. The window's
# and the printer's are only recommended: a terminal-only installation needs neither.
for lib in libc6 libtinfo6 libstdc++6; do
  [[ ", $depends" == *", $lib "* ]] || fail "Depends lacks $lib: $depends"
done
for lib in libsdl2 libcups2; do
  [[ ", $depends" != *", $lib"* ]] || fail "Depends names $lib: $depends"
  [[ ", $recommends" == *", $lib"* ]] || fail "Recommends lacks $lib: $recommends"
done
grep -q "binær maskine" <<<"$(field Description)" || fail "the description is not the Danish one"

root="$work/root"
rm -rf "$root"
dpkg-deb -x "$deb" "$root"

# The files of an installation, exactly: the program and its modules (in the package's private
# folder of Debian's multiarch library folder), the data, the documentation.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected=(usr/bin/breko
          "usr/lib/$multiarch/breko/breko-window.so" "usr/lib/$multiarch/breko/breko-cups.so"
          usr/share/applications/dk.breko.breko.desktop
          usr/share/metainfo/dk.breko.breko.metainfo.xml
          usr/share/man/man1/breko.1.gz
          usr/share/doc/breko/copyright usr/share/doc/breko/changelog.gz
          usr/share/doc/breko/vejledning.md
          usr/share/lintian/overrides/breko)
for size in 16 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/breko.png")
done
for f in "$src"/examples/*.BRK "$src"/examples/*.TST; do expected+=("usr/share/breko/examples/$(basename "$f")"); done
for f in "$src"/docs/billeder/*.png; do expected+=("usr/share/doc/breko/billeder/$(basename "$f")"); done
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/actual"
diff -u "$work/expected" "$work/actual" >&2 || fail "the package's files differ from the expected list (- expected, + in the package)"

# The desktop entry and the metainfo, as the desktop's own tools read them. Both tools exit 0
# on hints and remarks, so any remark fails here.
out=$(desktop-file-validate "$root/usr/share/applications/dk.breko.breko.desktop" 2>&1) \
  && [ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx "Exec=breko --window" "$root/usr/share/applications/dk.breko.breko.desktop" || fail "Exec line"
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/dk.breko.breko.metainfo.xml" 2>&1) \
    || fail "appstreamcli validate: $out"
  ! grep -qE '^[EWIP]: ' <<<"$out" || fail "appstreamcli validate: $out"
  grep -q "version=\"$version\"" "$root/usr/share/metainfo/dk.breko.breko.metainfo.xml" || fail "metainfo release"
else
  unchecked+=("appstreamcli (package appstream): the metainfo")
fi

"$src/scripts/check-manpage.sh" "$root/usr/share/man/man1/breko.1.gz" || fail "manual page warnings"
zcat "$root/usr/share/man/man1/breko.1.gz" | grep -q "^\.TH BREKO 1 .*\"breko $version\"" || fail "manual page version"

for size in 16 24 32 48 64 128 256; do
  info=$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/breko.png")
  grep -q "^PNG image data, $size x $size," <<<"$info" || fail "icon ${size}x$size: $info"
done

# The packaged program runs: its version, and batch mode on a packaged example.
out=$("$root/usr/bin/breko" --version) || fail "breko --version"
source "$(dirname "$0")/../support/version_line.sh"
check_version_line "$out" "$src" "$version" || fail "breko --version: $out"
"$root/usr/bin/breko" asm "$root/usr/share/breko/examples/GANGE.BRK" >"$work/image" || fail "breko asm GANGE.BRK"
grep -q "IND" "$work/image" || fail "breko asm printed no image"
# The guide's example of breko test, in the installed examples.
bash "$src/tests/packaging/check_guide_example.sh" "$root/usr/share/doc/breko/vejledning.md" \
  "$root/usr/share/breko/examples" "$root/usr/bin/breko" >/dev/null \
  || fail "the guide's breko test example in the installed examples"
# The window module is found where the package put it and loaded: without a display it is the
# module's own refusal that is heard, not a missing module.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/breko" --window </dev/null >/dev/null 2>"$work/window" || status=$?
[ $status -eq 2 ] && grep -q "ingen grafisk skærm" "$work/window" \
  || fail "breko --window without a display: status $status, $(cat "$work/window")"

if command -v lintian >/dev/null; then
  # --fail-on must name error too: "warning" alone stops failing on errors.
  lintian --display-experimental --display-info --display-level +pedantic \
          --fail-on error,warning,info,pedantic "$deb" 2> >(grep -v "running with root privileges" >&2) \
    || fail "lintian"
  echo "lintian: no tags"
else
  unchecked+=("lintian (package lintian): the package")
fi
for what in "${unchecked[@]}"; do echo "not installed: $what not checked" >&2; done
if ((${#unchecked[@]})); then skip_test "package $deb: the other checks passed"; fi
echo "package $deb: all checks passed"
