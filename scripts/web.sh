#!/usr/bin/env bash
# The web edition: builds it with Emscripten into BUILD_DIR (default build-web/; the page is
# BUILD_DIR/site/), and with --serve serves it on http://127.0.0.1:8080.
# Usage: scripts/web.sh [--serve] [BUILD_DIR [extra cmake args...]]
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
if [ "${1:-}" = "--serve" ]; then serve=1; shift; fi
build_dir=${1:-build-web}
shift || true
# emcc's JavaScript optimiser needs Debian's node modules (acorn) at link time.
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_LINKER_LAUNCHER=env;NODE_PATH=/usr/share/nodejs" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" "$@" >/dev/null
cmake --build "$build_dir" -j"${BREKO_JOBS:-$(nproc)}"
if ((serve)); then
  echo "BREKO i browseren: http://127.0.0.1:8080/" >&2
  exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$build_dir/site"
fi
