#!/usr/bin/env bash
# Fails when an include under src/ runs up the layers. The folders are layers, from the top:
#   app -> commands -> screen -> core -> platform
# A file may include its own layer and any below it; platform includes only platform. Batch mode
# (app/batch*) stands on core and platform alone, so that it links nothing that draws.
# Usage: scripts/check_layers.sh [SOURCE_DIR]
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}
cd "$src"

rank() {
  case $1 in
    platform) echo 0 ;; core) echo 1 ;; screen) echo 2 ;; commands) echo 3 ;; app) echo 4 ;;
    *) echo 9 ;;
  esac
}

status=0
while IFS= read -r file; do
  from=${file%%/*}
  [ "$from" = "$file" ] && continue  # main.cpp picks the frontends: it may include anything
  from_rank=$(rank "$from")
  if [ "$from_rank" = 9 ]; then
    echo "$file: in no layer (app, commands, screen, core, platform)" >&2
    status=1
    continue
  fi
  while IFS= read -r included; do
    to=${included%%/*}
    [ "$to" = "$included" ] && continue  # beside the file itself
    to_rank=$(rank "$to")
    if [ "$to_rank" -gt "$from_rank" ]; then
      echo "$file: includes $included, a layer above $from/" >&2
      status=1
    fi
    case $file in
      app/batch*)
        case $included in
          core/* | platform/* | app/batch*) ;;
          *) echo "$file: batch mode includes $included (only core/ and platform/)" >&2
             status=1 ;;
        esac ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)

if [ $status -eq 0 ]; then echo "layers: every include runs down"; fi
exit $status
