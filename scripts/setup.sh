#!/usr/bin/env bash
# Shared set-up of ./run and ./test: installs what a fresh Debian machine lacks, then configures
# and builds. Usage: scripts/setup.sh BUILD_DIR [extra cmake args...]  (BUILD_DIR - : install only)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake pkg-config git libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev ncurses-term locales tmux gzip
          libcups2-dev cups-daemon cups-client cups-core-drivers
          libsdl2-dev console-setup-linux zlib1g-dev xvfb xfonts-base xdotool x11-xkb-utils x11-utils
          imagemagick clang libclang-rt-14-dev llvm-14 xterm openbox nlohmann-json3-dev
          dpkg-dev file lintian desktop-file-utils appstream man-db)
# BREKO_WEB=1 (./test, ./run --web): the web edition's toolchain and the browser its test drives.
if [ "${BREKO_WEB:-}" = 1 ]; then
  packages+=(emscripten chromium chromium-driver python3-selenium)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

build_dir=$1; shift
# "-" installs only.
if [ "$build_dir" = - ]; then exit 0; fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"${BREKO_JOBS:-$(nproc)}"
