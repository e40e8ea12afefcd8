#!/usr/bin/env bash
# Shared set-up of ./run, ./test and scripts/package.sh: installs what a fresh Debian machine
# (12 or later) lacks for the given purposes, then configures and builds.
# Usage: scripts/setup.sh [--for PURPOSES] BUILD_DIR [extra cmake args...]   (BUILD_DIR - : install only)
# PURPOSES, separated by commas (default run):
#   run      building and running the program: compiler, CMake, ncurses, and the headers of
#            SDL2 and CUPS for the window and printer modules
#   web      the web edition's toolchain (Emscripten) for scripts/web.sh
#   package  building and checking the Debian package (scripts/package.sh)
#   test     everything ./test needs: all of the above, the test libraries, the sanitizer and
#            fuzzing toolchain, and what the end-to-end tests drive
set -euo pipefail
cd "$(dirname "$0")/.."

purposes=run
if [ "${1:-}" = "--for" ]; then purposes=${2:?usage: scripts/setup.sh [--for PURPOSES] BUILD_DIR}; shift 2; fi

run_packages=(build-essential cmake pkg-config gzip libncurses-dev ncurses-term zlib1g-dev
              libsdl2-dev console-setup-linux libcups2-dev)
# The font generator is built natively from the console fonts, then the program with emcc.
web_packages=(build-essential cmake zlib1g-dev console-setup-linux python3 emscripten)
package_packages=("${run_packages[@]}" dpkg-dev file lintian desktop-file-utils appstream man-db)
# clang, llvm (llvm-symbolizer) and libclang-rt-dev (libFuzzer and the sanitizers' runtimes) are
# Debian's default LLVM, whichever version the release has: scripts/fuzz.sh and the sanitizer
# stack traces need no particular one.
test_packages=("${package_packages[@]}" "${web_packages[@]}" git libgtest-dev libgmock-dev
               libbenchmark-dev nlohmann-json3-dev locales tmux cups-daemon cups-client
               cups-core-drivers xvfb xfonts-base xdotool x11-xkb-utils x11-utils x11-xserver-utils
               imagemagick clang llvm libclang-rt-dev xterm openbox chromium chromium-driver python3-selenium)

packages=()
IFS=, read -ra wanted <<<"$purposes"
for purpose in "${wanted[@]}"; do
  case $purpose in
    run) packages+=("${run_packages[@]}") ;;
    web) packages+=("${web_packages[@]}") ;;
    package) packages+=("${package_packages[@]}") ;;
    test) packages+=("${test_packages[@]}") ;;
    *) echo "setup.sh: unknown purpose '$purpose' (run, web, package, test)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "setup.sh: these Debian packages are missing: ${missing[*]}" >&2
      echo "Installing them needs root: run this again as root, or install sudo (as root:" \
           "apt-get install sudo; adduser $(id -un) sudo) and log in again." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
fi

build_dir=${1:?usage: scripts/setup.sh [--for PURPOSES] BUILD_DIR [extra cmake args...]}; shift
# "-" installs only.
if [ "$build_dir" = - ]; then exit 0; fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"${BREKO_JOBS:-$(nproc)}"
