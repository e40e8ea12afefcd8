#!/usr/bin/env bash
# A lost display: the X server goes while the pupil types in the window. The text is written
# to the recovery file before the program ends, and the next start, on a display again, offers
# it back.
#
#   window_recovery.sh BREKO_BINARY SCREEN_READER
source "$(dirname "$0")/window_lib.sh" "$1" "$2"

start_breko --window
wait_for "TRYK PÅ EN TAST" 24
keys space
wait_for "Afslut" 3
keys e
wait_for "EDIT" 1
type_line "HENT X"
xdotool type --delay 40 "UD X"
wait_for "UD X" 7
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
wait_exit 1
mapfile -t recovered < <(find "$work/state/breko" -name 'breko-*.recovery')
expect_eq "recovery files after the lost display" "${#recovered[@]}" 1
printf 'BREKO recovery 1\r\n\r\nC:%s\r\n2\r\n%-22s\r\n%-22s\r\n' "${work//\//\\}\\home" \
  "HENT X" "UD X" >"$work/expected"
cmp "$work/expected" "${recovered[0]}" ||
  fail "the recovery file does not hold the text: $(od -c "${recovered[0]}")"

start_xvfb
start_breko --window
wait_for "TRYK PÅ EN TAST" 24
keys space
wait_for "blev gemt. Hent den? (j/n)"
keys j
wait_for "HENT X" 6
expect_eq "editor line 2" "$(cells 7 1 4)" "UD X"
keys Escape
wait_for "Teksten er ikke gemt"
keys j
wait_exit 0
echo "PASS: a lost display loses no text"
