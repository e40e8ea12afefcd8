#!/usr/bin/env bash
# Run at a speed a pupil can follow: slowed with "-" to 2 instructions a second, a program of
# ADDs shows A counting on in the real terminal. A smoke test: the speeds themselves are pinned
# on a fake clock (the commands' run speed tests), which a loaded machine cannot hold back.
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color
past_title

assemble_program "L: ADD EN" "ADD EN" "ADD EN" "ADD EN" "HOP L" "EN = 1"
keys Enter
wait_for "+/-: fuld fart" 24

# Paused, "-" seven times: 1000, 100, 50, 20, 10, 5, 2 a second; TAB shows A in decimal.
keys Space
wait_for "RUN - PAUSE" 1
keys - - - - - - - Tab
wait_for "+/-: fart 2/s" 24
register_a() { local a; a=$(cells 7 29 40); echo "${a// /}"; }
deadline=$((SECONDS + timeout_s))
until [[ $(register_a) =~ ^-?[0-9]+$ ]]; do
  ((SECONDS < deadline)) || fail "TAB did not switch A to decimal"
  sleep 0.02
done
keys Space
wait_for "MELLEMRUM: pause" 24

first=$(register_a)
deadline=$((SECONDS + timeout_s))
until [[ $(register_a) != "$first" ]]; do
  ((SECONDS < deadline)) || fail "A did not count at 2/s (stayed $first)"
  sleep 0.05
done

keys Escape
wait_for "Maskinkodeprogram afbrudt - Tryk på en tast" 3
keys Space
wait_for "Afslut" 3
