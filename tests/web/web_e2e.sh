#!/usr/bin/env bash
# Builds the web edition into WEB_BUILD_DIR and drives it in headless Chromium (web_e2e.py).
# Usage: web_e2e.sh WEB_BUILD_DIR ARTEFACT_DIR [NATIVE_BENCH]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
missing=()
command -v emcmake >/dev/null || missing+=(emscripten)
[ -x /usr/bin/chromium ] || missing+=(chromium)
[ -x /usr/bin/chromedriver ] || missing+=(chromium-driver)
/usr/bin/python3 -c 'import selenium' 2>/dev/null || missing+=(python3-selenium)
if ((${#missing[@]})); then
  echo "not installed: ${missing[*]} (scripts/setup.sh --for test - installs them)" >&2
  if [ "${CI:-}" = true ]; then exit 1; fi
  exit 77
fi
# The test runs alone (RUN_SERIAL): up to four compile jobs unless told otherwise.
jobs=$(nproc)
if ((jobs > 4)); then jobs=4; fi
start=$SECONDS
# CI treats warnings as errors here too.
werror=OFF
if [ "${CI:-}" = true ]; then werror=ON; fi
BREKO_JOBS=${BREKO_JOBS:-$jobs} "$here/../../scripts/web.sh" "$1" -DBREKO_WERROR=$werror >"$1.log" 2>&1 ||
  { tail -40 "$1.log"; exit 1; }
echo "web edition built in $((SECONDS - start)) s"
exec /usr/bin/python3 "$here/web_e2e.py" "$1/site" "$2" "${3:-}"
