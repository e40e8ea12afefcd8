#!/usr/bin/env bash
# The web edition: builds it with Emscripten into BUILD_DIR (default build-web/; the page is
# BUILD_DIR/site/, a folder of static files for any web server), and with --serve serves it
# with Python's small web server, on 127.0.0.1 port 8080 unless told otherwise.
# Usage: scripts/web.sh [--serve [--port PORT] [--address ADDRESS]] [BUILD_DIR [extra cmake args...]]
#   --address 0.0.0.0 serves every network the machine is on (a classroom), not only itself.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/web.sh [--serve [--port PORT] [--address ADDRESS]] [BUILD_DIR [cmake args...]]"
serve=0 port=8080 address=127.0.0.1
while (($#)); do
  case $1 in
    --serve) serve=1; shift ;;
    --port) port=${2:?$usage}; shift 2 ;;
    --address) address=${2:?$usage}; shift 2 ;;
    --help|-h) echo "$usage"; exit 0 ;;
    -*) echo "web.sh: unknown option $1" >&2; echo "$usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
if ! [[ $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
  echo "web.sh: the port must be a number from 1 to 65535, not '$port'" >&2; exit 2
fi
build_dir=${1:-build-web}
shift || true
# emcc's JavaScript optimiser needs Debian's node modules (acorn) at link time.
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_LINKER_LAUNCHER=env;NODE_PATH=/usr/share/nodejs" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" "$@" >/dev/null
cmake --build "$build_dir" -j"${BREKO_JOBS:-$(nproc)}"
if ((serve)); then
  shown=$address
  [[ $address == *:* ]] && shown="[$address]"
  echo "BREKO i browseren: http://$shown:$port/" >&2
  exec python3 -m http.server "$port" --bind "$address" --directory "$build_dir/site"
fi
