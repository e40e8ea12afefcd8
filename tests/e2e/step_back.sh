#!/usr/bin/env bash
# A step back in a real terminal: Backspace, as the terminal sends it, takes the last
# instructions of a Steprun back one at a time (the output screen, A and the marker with them),
# and the same instructions carried out again give the same screen.
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color
past_title

assemble_program "HENT EN" "ADD EN" "GEM X" "UD X" "STOP" "EN = 1" "X = 0"
keys s
wait_for "STEPRUN" 1
wait_for "MELLEMRUM: start maskinkodeprogram" 24
keys Tab Tab  # decimal: A is a plain number
# Space starts with the first instruction, HENT EN.
keys Space
wait_for "BS: tilbage" 24

register_a() { cells 7 29 40 | tr -d ' '; }
# Row 15 is the output screen's first line; '>' stands beside cell n on row n + 6.
output_line() { cells 15 28 40 | tr -d ' '; }
wait_marker() {
  local deadline=$((SECONDS + timeout_s))
  until [[ $(cells $(($1 + 6)) 47 47) == ">" ]]; do
    ((SECONDS < deadline)) || fail "'>' is not beside cell $1"
    sleep 0.02
  done
}
wait_value() {
  local what=$1 want=$2 deadline=$((SECONDS + timeout_s))
  until [[ $($what) == "$want" ]]; do
    ((SECONDS < deadline)) || fail "$what shows '$($what)', not '$want'"
    sleep 0.02
  done
}

# ADD EN, GEM X, UD X: A is 2 and the output screen shows 2.
keys Space Space Space
wait_marker 4
wait_value register_a 2
wait_value output_line 2

# Back over UD X: the output line goes; back over GEM X and ADD EN: A is 1 again.
keys BSpace
wait_marker 3
wait_value output_line ""
keys BSpace BSpace
wait_marker 1
wait_value register_a 1

# On again: the same steps give the same screen.
keys Space Space Space
wait_marker 4
wait_value register_a 2
wait_value output_line 2
keys Escape
wait_for "Afslut" 3
