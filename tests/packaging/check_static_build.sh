#!/usr/bin/env bash
# The build the README offers with -DBREKO_MODULES=OFF: the window and the printer linked into
# the binary, no modules beside it. Configured and built in a tree of its own.
#   check_static_build.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$src" -B "$work" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREKO_MODULES=OFF -DBREKO_TESTS=OFF \
  >"$work.log" 2>&1 || { tail -30 "$work.log"; fail "configure"; }
cmake --build "$work" --target breko -j"${BREKO_JOBS:-4}" >>"$work.log" 2>&1 ||
  { tail -30 "$work.log"; fail "build"; }
breko=$work/breko
[ -z "$(find "$work" -name 'breko-*.so')" ] || fail "modules were built: $(find "$work" -name 'breko-*.so')"

"$breko" --version >/dev/null || fail "--version"
# The window is in the binary: without a display it is the window's own refusal that is heard.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_STATE_HOME="$work/state" "$breko" --window \
  </dev/null >/dev/null 2>"$work/window.err" || status=$?
[ $status -eq 2 ] && grep -q "ingen grafisk skærm" "$work/window.err" ||
  fail "--window without a display: status $status, $(cat "$work/window.err")"
# The printer is in the binary: it needs the CUPS library itself.
ldd "$breko" | grep -q 'libcups\.so' || fail "the binary does not link the CUPS library"
echo "PASS: the window and the printer linked into the binary"
