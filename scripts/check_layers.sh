#!/usr/bin/env bash
# Fails when an include under src/ runs up the layers. The folders are layers, from the top:
#   app -> commands -> screen -> core -> platform
# with src/main.cpp and src/web_main.cpp, the entries, above them all. A file may include its own
# layer and any below it; platform includes only platform. Batch mode
# (batch/) is an application of its own beside app/: it stands on core and platform alone, so
# that it links nothing that draws, and only main.cpp, which hands it its command lines,
# includes it.
# Inside platform the folders are rooms, ranked too, from the top:
#   modules -> frontends (memory, terminal, window, web, cups) -> pc -> platform's own files
# A room includes its own room and those below it; no frontend includes another frontend.
# Every include names its folder from src/; only headers the build generates have none.
# Usage: scripts/check_layers.sh [SOURCE_DIR]
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}
cd "$src"

rank() {
  case $1 in
    platform) echo 0 ;; core) echo 1 ;; screen) echo 2 ;; commands) echo 3 ;; app | batch) echo 4 ;;
    main.cpp | web_main.cpp) echo 5 ;;
    *) echo 9 ;;
  esac
}

# The room of a path under platform/: its folder, or "platform" for platform's own files.
room() {
  local rest=${1#platform/}
  case $rest in */*) echo "${rest%%/*}" ;; *) echo platform ;; esac
}
room_rank() {
  case $1 in
    platform) echo 0 ;; pc) echo 1 ;; memory | terminal | window | web | cups) echo 2 ;;
    modules) echo 3 ;;
    *) echo 9 ;;
  esac
}

# Headers made by the build (cmake/version.cmake), included without a folder.
generated() {
  case $1 in breko_version.h) return 0 ;; *) return 1 ;; esac
}

status=0
fail() {
  echo "$1" >&2
  status=1
}

# Within platform: the include of `file` (both under platform/) runs down the rooms.
check_rooms() {
  local file=$1 included=$2 from to
  from=$(room "$file")
  to=$(room "$included")
  [ "$from" = "$to" ] && return 0
  local from_rank to_rank
  from_rank=$(room_rank "$from")
  to_rank=$(room_rank "$to")
  if [ "$from_rank" = 9 ]; then
    fail "$file: in no room of platform (pc, memory, terminal, window, web, cups, modules)"
  elif [ "$to_rank" = 9 ]; then
    fail "$file: includes $included, in no room of platform"
  elif [ "$to_rank" -ge "$from_rank" ]; then
    fail "$file: includes $included, a room of platform beside or above $from/"
  fi
}

while IFS= read -r file; do
  from=${file%%/*}
  from_rank=$(rank "$from")
  if [ "$from_rank" = 9 ]; then
    fail "$file: in no layer (app, batch, commands, screen, core, platform)"
    continue
  fi
  while IFS= read -r included; do
    if [ "${included#*/}" = "$included" ]; then
      generated "$included" ||
        fail "$file: includes \"$included\" without its folder (write it from src/)"
      continue
    fi
    to=${included%%/*}
    to_rank=$(rank "$to")
    if [ "$to_rank" = 9 ] || [ ! -f "$included" ]; then
      fail "$file: includes $included, no file of a layer under src/"
      continue
    fi
    if [ "$to_rank" -gt "$from_rank" ]; then
      fail "$file: includes $included, a layer above $from/"
    fi
    if [ "$from" = platform ] && [ "$to" = platform ]; then
      check_rooms "$file" "$included"
    fi
    case $from in
      batch)
        case $to in
          core | platform | batch) ;;
          *) fail "$file: batch mode includes $included (only core/ and platform/)" ;;
        esac ;;
      *)
        if [ "$to" = batch ] && [ "$file" != main.cpp ]; then
          fail "$file: includes $included (batch mode is for main.cpp alone)"
        fi ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)

if [ $status -eq 0 ]; then echo "layers: every include runs down"; fi
exit $status
