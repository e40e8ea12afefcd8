#!/usr/bin/env bash
# Full screen on a projector-sized display (1600x1000) under a small EWMH window manager: F11
# and Alt+Enter switch it on and off, the picture stays crisp at a whole scale (2), centred on
# black. The bell on a machine without a sound device (no audio driver named) is silent, and
# nothing reaches the standard error.
#
#   window_full_screen.sh BREKO_BINARY SCREEN_READER
xvfb_screen=1600x1000x24
breko_audio=""
source "$(dirname "$0")/window_lib.sh" "$1" "$2"
need_tools openbox xprop -- "packages: openbox x11-utils"
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null || true; cleanup' EXIT
# The client list is set once the window manager has finished starting: a window mapped
# before then may never be managed (or shown).
deadline=$((SECONDS + timeout_s))
until xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "_NET_CLIENT_LIST(WINDOW)"; do
  kill -0 "$wm_pid" 2>/dev/null || fail "the window manager did not start: $(cat "$work/wm.log")"
  ((SECONDS < deadline)) || fail "the window manager set no client list: $(cat "$work/wm.log")"
  sleep 0.05
done

geometry() { xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
full="X=0 Y=0 WIDTH=1600 HEIGHT=1000 "

# A full-screen shot is read as the program's picture at scale 2, placed at (80, 100).
expect_full_screen_picture() {
  wait_until "the full-screen window" '[[ $(identify -format %wx%h "$work/shot.ppm") == 1600x1000 ]]'
  wait_for "Afslut" 3
  expect_eq "title bar" "$(row 1)" "BREKO                              HOVEDMENU                               BINÆR"
  expect_eq "register A" "$(bits 29 7 12)" "0000000000000000"
  expect_eq "black above" "$(pixel 800 99)" "000000"
  expect_eq "black left" "$(pixel 79 100)" "000000"
  expect_eq "black right" "$(pixel 1520 100)" "000000"
  expect_eq "black below" "$(pixel 800 900)" "000000"
  # Crisp: each of the picture's pixels is a 2x2 block, the first at (80, 100); the reader
  # has matched every cell's glyph exactly above. The B starts with ink in its third pixel row.
  expect_eq "the title bar's first pixel" "$(pixel 80 100)" "AA0000"
  for p in "81 100" "80 101" "81 101"; do expect_eq "pixel $p" "$(pixel $p)" "AA0000"; done
  local ink
  ink=$(pixel 80 104)
  [[ $ink != AA0000 ]] || fail "no ink in the B at (80, 104)"
  for p in "81 104" "80 105" "81 105"; do expect_eq "pixel $p" "$(pixel $p)" "$ink"; done
}

start_breko --window
wait_for "TRYK PÅ EN TAST" 24
keys space
wait_for "Afslut" 3
windowed=$(geometry)
[[ $windowed != "$full" ]] || fail "the window starts full screen"

keys F11
wait_until "full screen after F11" '[[ $(geometry) == "$full" ]]'
expect_full_screen_picture
keys F11
wait_until "the window back after F11" '[[ $(geometry) != "$full" ]]'

keys alt+Return
wait_until "full screen after Alt+Enter" '[[ $(geometry) == "$full" ]]'
expect_full_screen_picture
# The keys were the frontend's: the program saw none of them (the main menu is unchanged).
expect_eq "highlighted Edit" "$(cell 1 3)" "45 0 7"

# The exit question refuses x with the bell: no sound device here, and no word about it.
keys Escape
wait_for "BREKO? (j/n)"
keys x x
keys alt+Return
wait_until "the window back after Alt+Enter" '[[ $(geometry) != "$full" ]]'
keys j
wait_exit 0
expect_eq "standard error" "$(cat "$work/err")" ""
echo "PASS: full screen, and a silent bell"
