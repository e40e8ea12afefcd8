#!/usr/bin/env bash
# The real program in its window on a private X server (Xvfb) with a Danish keyboard layout:
# keys from xdotool, the screen read back from screenshots by the screen reader.
#
#   window_e2e.sh BREKO_BINARY SCREEN_READER
#
# Exits 77 (skipped) when Xvfb is not installed, or when the program has no window yet. Every
# wait polls with a generous time-out.
set -euo pipefail
shopt -s extglob

breko=$(readlink -f "$1")
reader=$(readlink -f "$2")
timeout_s=${BREKO_E2E_TIMEOUT:-30}
export LC_ALL=C.UTF-8  # for bash's character-wise substrings of the screen rows

skip() {
  echo "SKIP: $*"
  exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed (packages: xvfb xdotool imagemagick x11-xkb-utils)"
for tool in xdotool import identify setxkbmap; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (packages: xdotool imagemagick x11-xkb-utils)" >&2; exit 1; }
done

work=$(mktemp -d)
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

# A display of its own: Xvfb picks a free number and writes it to the descriptor.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + timeout_s))
until [[ -s $work/display ]] && grep -q '^[0-9]' "$work/display"; do
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  ((SECONDS < deadline)) || fail "Xvfb did not report its display"
  sleep 0.05
done
export DISPLAY=":$(head -1 "$work/display")"
unset WAYLAND_DISPLAY
setxkbmap -layout dk

mkdir "$work/home"
wid=""
# start_breko [ARG...]: the program in a fresh window; its id in $wid.
start_breko() {
  (cd "$work/home" && exec env SDL_AUDIODRIVER=dummy "$breko" "$@" </dev/null >"$work/out" 2>"$work/err") &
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

# --- the title screen --------------------------------------------------------------------------
start_breko --window
wait_for "TRYK PÅ EN TAST" 24
expect_eq "subtitle" "$(cells 8 24 49)" "B I N Æ R    M A S K I N E"
expect_eq "blue background" "$(cell 1 1)" "20 1 1"
# The large letters are redefined glyphs in light cyan on blue; the emblem is grey. (Which of
# a redefined cell's colours is ink the reader cannot tell.)
[[ $(row 5) == *�* ]] || fail "no redefined glyphs in the large letters"
[[ $(cell 27 4) == @("?? 11 1"|"?? 1 11") ]] || fail "letter cell 27,4: $(cell 27 4)"
[[ $(cell 70 3) == @("?? 7 1"|"?? 1 7") ]] || fail "emblem cell 70,3: $(cell 70 3)"

# --- the main screen ---------------------------------------------------------------------------
keys space
wait_for "Afslut" 3
expect_eq "title bar" "$(row 1)" "BREKO                              HOVEDMENU                               BINÆR"
expect_eq "row 5" "$(row 5)" "$(printf '═%.0s' {1..23})╦$(printf '═%.0s' {1..56})"
expect_eq "register A" "$(bits 29 7 12)" "0000000000000000"
expect_eq "register P" "$(bits 35 10 6)" "00000000"
expect_eq "output screen" "$(cells 13 28 33)" "Skærm:"
expect_eq "mode indicator" "$(cells 23 63 79)" "TAB: bin symb dec"
expect_eq "highlighted Edit" "$(cell 1 3)" "45 0 7"

# --- the editor: a program with Danish letters in a comment ----------------------------------
keys e
wait_for "EDIT" 1
type_line "L: ADD EN"
type_line "HOP L"
type_line "EN = 1"
type_line "; æøå ÆØÅ"
# Dead keys of the Danish layout make one letter each; AltGr-2 is "@"; Alt-X is an extended
# key, which the editor passes over, and brings no "x" with it.
xdotool type --delay 40 "; "
keys dead_acute e dead_diaeresis u alt+x ISO_Level3_Shift+2 Return
# Ctrl-Y takes a line away again.
xdotool type --delay 40 "SLET MIG"
wait_for "SLET MIG" 11
keys ctrl+y
wait_for "; éü@" 10
wait_until "the deleted line to go" '[[ -z $(cells 11 1 22 | tr -d " ") ]]'
expect_eq "editor line 1" "$(cells 6 1 9)" "L: ADD EN"
expect_eq "editor line 4" "$(cells 9 1 9)" "; æøå ÆØÅ"
expect_eq "editor line 5" "$(cells 10 1 6)" "; éü@ "
keys Escape
wait_for "Afslut" 3

# --- TAB, F1, Ctrl-PgDn ------------------------------------------------------------------------
keys Tab
wait_until "symb mode" '[[ $(cell 72 23) == "73 0 7" ]]'
expect_eq "register A in symb" "$(cells 7 26 41)" "A:│          0 │"
keys F1
wait_for "Instruktioner" 6
keys ctrl+Next
wait_for "224:" 6
expect_eq "right column" "$(cells 6 63 66)" "240:"
keys ctrl+Prior
wait_for "  0:" 6

# --- assembly and Run --------------------------------------------------------------------------
keys b h
wait_for "Assemblering afsluttet uden fejl" 4
expect_eq "cell 0 in symb" "$(cells 6 49 60)" "  ADD   31  "
expect_eq "the variable, placed at the top" "$(cells 21 68 79)" "  TOM    1  "
keys space
wait_for "Afslut" 3
keys Tab Tab
wait_until "bin mode" '[[ $(cell 68 23) == "62 0 7" ]]'
expect_eq "cell 0 in bin (ADD 31)" "$(bits 49 6 12)" "0000010000011111"
keys Return
wait_for "RUN" 1
shot
first=$(bits 29 7 12)
wait_until "register A to change during Run" '[[ $(bits 29 7 12) != "$first" ]]'
keys Escape
wait_for "Maskinkodeprogram afbrudt - Tryk på en tast" 3
keys space
wait_for "Afslut" 3

# --- a larger window: the picture stays at a whole scale, centred --------------------------
# Within the screen, which is 1024x768: what lies outside it is not in a screenshot.
xdotool windowmove --sync "$wid" 0 0
xdotool windowsize --sync "$wid" 1000 600
wait_until "the larger window" '[[ $(identify -format %wx%h "$work/shot.ppm") == 1000x600 ]]'
wait_for "Afslut" 3
expect_eq "cell 0, centred" "$(bits 49 6 12)" "0000010000011111"
expect_eq "black above the picture" "$(pixel 140 99)" "000000"
expect_eq "black left of the picture" "$(pixel 139 100)" "000000"
expect_eq "the picture's first pixel (title bar)" "$(pixel 140 100)" "AA0000"
expect_eq "black below the picture" "$(pixel 859 500)" "000000"

# --- Afslut ------------------------------------------------------------------------------------
keys Escape
wait_for "BREKO? (j/n)"
keys j
wait_exit 0

# --- without a choice the window is taken; Ctrl-Break on the title screen ends the program ----
start_breko
wait_for "TRYK PÅ EN TAST" 24
keys ctrl+Pause
wait_exit 130
echo "PASS: the program in its window"
