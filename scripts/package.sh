#!/usr/bin/env bash
# Builds the Debian package and prints where it is: build/breko_<version>_<arch>.deb.
#   scripts/package.sh [TREE [OUT_DIR]]     (defaults: build-deb and build)
# The package is built in a tree of its own (TREE), configured for the prefix /usr and without
# the tests, so that build/ keeps its own settings. Installs what is missing first
# (scripts/setup.sh); BREKO_JOBS limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build-deb}
out=${2:-build}
scripts/setup.sh --for package "$tree" -DCMAKE_INSTALL_PREFIX=/usr -DBREKO_TESTS=OFF >&2
rm -f "$tree"/breko_*.deb
(cd "$tree" && cpack -G DEB >&2)
debs=("$tree"/breko_*.deb)
mkdir -p "$out"
cp "${debs[0]}" "$out/"
echo "$out/$(basename "${debs[0]}")"
