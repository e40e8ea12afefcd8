#!/usr/bin/env bash
# The pupil's check in a real terminal: a text with ";=" case lines shows T on the main menu's
# help line, t opens the box with each case's fate and the count, and a key takes it away
# with the text and the memory window back as they were.
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color
past_title
[[ $(row 24) != *"T: afprøv opgaven"* ]] || fail "T is offered before the text holds a case"

assemble_program ";= 3 4 => 7" ";= 2 2 => 5" "IND X" "IND Y" "HENT X" "ADD Y" "GEM X" \
  "UD X" "STOP" "X = 0" "Y = 0"
wait_for "T: afprøv opgaven" 24
before=$(screen)

keys t
wait_for "Afprøv opgaven" 7
wait_for "3 4 => 7: bestået" 9
wait_for "2 2 => 5: ventede 5, fik 4" 10
wait_for "1 af 2 tilfælde bestået" 20
wait_for "Tryk på en tast" 21

keys Space
wait_for ";= 2 2 => 5" 7
deadline=$((SECONDS + timeout_s))
until [[ $(screen) == "$before" ]]; do
  ((SECONDS < deadline)) || fail "the screen under the box did not come back: $(screen)"
  sleep 0.05
done
