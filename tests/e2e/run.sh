#!/usr/bin/env bash
# A program typed in, assembled and run: while it runs without waiting for keys the screen
# still follows (frames are presented during Run), and keys reach it (Space pauses, ESC stops).
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color
past_title

assemble_program "L: ADD EN" "HOP L" "EN = 1"
keys Enter
wait_for "RUN" 1
wait_for "MELLEMRUM: pause" 24

# A counts up for ever: the register must be seen changing while the program runs.
register_a() { cells 7 29 40; }
first=$(register_a)
deadline=$((SECONDS + timeout_s))
while [[ $(register_a) == "$first" ]]; do
  ((SECONDS < deadline)) || fail "register A did not change during Run"
  sleep 0.02
done

keys Space
wait_for "RUN - PAUSE" 1
keys Tab  # the display switches while paused: A in decimal
deadline=$((SECONDS + timeout_s))
until [[ $(register_a) =~ ^\ *-?[0-9]+\ $ ]]; do
  ((SECONDS < deadline)) || fail "TAB did not switch A to decimal"
  sleep 0.02
done
keys Space
wait_for "MELLEMRUM: pause" 24
keys Escape
wait_for "Maskinkodeprogram afbrudt - Tryk på en tast" 3
keys Space
wait_for "Afslut" 3
