#!/usr/bin/env bash
# Makes the guide's screen pictures again (docs/billeder/*.png) from the program itself:
#   scripts/guide-pictures.sh [BUILD_DIR]     (default build)
# Look at the pictures before committing them; a test fails while they differ from what the
# program shows.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/setup.sh --for test "$build" >&2
cmake --build "$build" --target breko_guide_pictures -j"${BREKO_JOBS:-$(nproc)}" >&2
rm -f docs/billeder/*.png
mkdir -p docs/billeder
"$build/tools/breko_guide_pictures" docs/billeder
ls docs/billeder
