# Shared by the window's end-to-end scripts: a private X server (Xvfb) with a Danish keyboard
# layout, the program in its window, keys from xdotool, the screen read back from screenshots
# by the screen reader.
#
#   source window_lib.sh BREKO_BINARY SCREEN_READER
#
# Before sourcing: xvfb_screen (default 1024x768x24) sizes the X screen; breko_audio (default
# SDL_AUDIODRIVER=dummy, empty for none) is the environment the program's sound starts with.
# Exits 77 (skipped; failed under CI=true) when Xvfb is not installed. Every wait polls with a
# generous time-out.
set -euo pipefail
shopt -s extglob

breko=$(readlink -f "$1")
reader=$(readlink -f "$2")
timeout_s=${BREKO_E2E_TIMEOUT:-30}
export LC_ALL=C.UTF-8  # for bash's character-wise substrings of the screen rows

source "$(dirname "${BASH_SOURCE[0]}")/../../support/tools.sh"
skip() { skip_test "$@"; }
need_tools Xvfb xset -- "packages: xvfb x11-xserver-utils xdotool imagemagick x11-xkb-utils"
for tool in xdotool import identify setxkbmap; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (packages: xdotool imagemagick x11-xkb-utils)" >&2; exit 1; }
done

work=$(mktemp -d)
# A state directory of its own for every program a script starts: no recovery file of the
# user's is offered, and none is left to the user.
export XDG_STATE_HOME=$work/state
xvfb_pid=""
breko_pid=""
cleanup() {
  if [[ -n $breko_pid ]]; then kill "$breko_pid" 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -s $work/screen.txt ]]; then
    echo "--- screen ---" >&2
    cat "$work/screen.txt" >&2
    echo "--------------" >&2
  fi
  if [[ -s $work/err ]]; then
    echo "--- stderr ---" >&2
    cat "$work/err" >&2
  fi
  exit 1
}

# start_xvfb: a display of its own (Xvfb picks a free number and writes it to the descriptor),
# started once here and again by a script whose X server went.
start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local deadline=$((SECONDS + timeout_s))
  until [[ -s $work/display ]] && grep -q '^[0-9]' "$work/display"; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    ((SECONDS < deadline)) || fail "Xvfb did not report its display"
    sleep 0.05
  done
  export DISPLAY=":$(head -1 "$work/display")"
  unset WAYLAND_DISPLAY
  setxkbmap -layout dk
  # xdotool holds each key down for half its --delay: a stall longer than the server's
  # autorepeat delay would type the key twice.
  xset r off
}
start_xvfb

mkdir "$work/home"
wid=""
# start_breko [ARG...]: the program in a fresh window; its id in $wid.
start_breko() {
  (cd "$work/home" && exec env ${breko_audio-SDL_AUDIODRIVER=dummy} "$breko" "$@" </dev/null >"$work/out" 2>"$work/err") &
  breko_pid=$!
  wid=""
  local deadline=$((SECONDS + timeout_s)) status
  while [[ -z $wid ]]; do
    if ! kill -0 "$breko_pid" 2>/dev/null; then
      status=0
      wait "$breko_pid" || status=$?
      breko_pid=""
      if grep -q "ikke bygget ind" "$work/err"; then skip "this build has no window (main has no --window yet)"; fi
      fail "the program ended (status $status) before its window showed"
    fi
    ((SECONDS < deadline)) || fail "no window showed"
    wid=$(xdotool search --onlyvisible --name '^BREKO$' 2>/dev/null | head -1 || true)
    [[ -n $wid ]] || sleep 0.05
  done
  xdotool windowfocus --sync "$wid"
}

# wait_exit STATUS: until the program has ended, with STATUS.
wait_exit() {
  local deadline=$((SECONDS + timeout_s)) status=0
  while kill -0 "$breko_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end"
    sleep 0.05
  done
  wait "$breko_pid" || status=$?
  breko_pid=""
  expect_eq "exit status" "$status" "$1"
}

shot() {
  import -window "$wid" -depth 8 "$work/shot.ppm" 2>/dev/null || return 1
  "$reader" "$work/shot.ppm" >"$work/screen.txt"
}
row() { sed -n "${1}p" "$work/screen.txt"; }
# Characters col1..col2 of row n (1-based) of the last shot.
cells() {
  local l
  l="$(row "$1")$(printf '%80s' '')"
  printf '%s\n' "${l:$(($2 - 1)):$(($3 - $2 + 1))}"
}
cell() { "$reader" "$work/shot.ppm" cell "$1" "$2"; }
bits() { "$reader" "$work/shot.ppm" bits "$1" "$2" "$3"; }
pixel() { "$reader" "$work/shot.ppm" pixel "$1" "$2"; }

# wait_for TEXT [ROW]: until a shot shows TEXT (on ROW if given).
wait_for() {
  local deadline=$((SECONDS + timeout_s))
  while ((SECONDS < deadline)); do
    if shot; then
      if [[ -n ${2:-} ]]; then
        row "$2" | grep -qF -- "$1" && return 0
      else
        grep -qF -- "$1" "$work/screen.txt" && return 0
      fi
    fi
    sleep 0.05
  done
  fail "waited ${timeout_s}s for '$1'${2:+ on row $2}"
}

# wait_until DESCRIPTION CONDITION: until the bash condition holds on a fresh shot.
wait_until() {
  local what=$1 condition=$2 deadline=$((SECONDS + timeout_s))
  while ((SECONDS < deadline)); do
    if shot && eval "$condition"; then return 0; fi
    sleep 0.05
  done
  fail "waited ${timeout_s}s for $what"
}

expect_eq() {
  [[ $2 == "$3" ]] || fail "$1: got '$2', expected '$3'"
}

keys() { xdotool key --delay 40 "$@"; }
type_line() {
  xdotool type --delay 40 "$1"
  keys Return
}

