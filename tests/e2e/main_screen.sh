#!/usr/bin/env bash
# The main screen after the title key, row by row.
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color
past_title

expect_eq "title bar" "$(row 1)" "BREKO                              HOVEDMENU                               BINÆR"
expect_eq "row 2" "$(row 2)" ""
expect_eq "menu bar" "$(row 3)" "Edit     BrekoAssembler    Run    Steprun    Nulstil    File    Print     Afslut"
expect_eq "row 5" "$(row 5)" "$(printf '═%.0s' {1..23})╦$(printf '═%.0s' {1..56})"
expect_eq "row 22" "$(row 22)" "$(printf '═%.0s' {1..23})╩$(printf '═%.0s' {1..56})"
for r in $(seq 6 21); do expect_eq "separator row $r" "$(cells "$r" 24 24)" "║"; done
expect_eq "register A" "$(cells 7 26 41)" "A:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│"
expect_eq "register P" "$(cells 10 26 41)" "P:      │⢈⣉⡁⢈⣉⡁│"
expect_eq "output screen" "$(cells 13 28 33)" "Skærm:"
expect_eq "memory row 0" "$(cells 6 44 80)" "  0:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│  16:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│"
expect_eq "memory row 15" "$(cells 21 44 80)" " 15:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│  31:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│"
expect_eq "mode indicator" "$(cells 23 63 79)" "TAB: bin symb dec"
# Colours: the title bar grey on red, the name in the title white on black, "Edit" reversed.
screen_sgr | sed -n 1p | grep -q $'^\e\\[[0-9;]*38;5;248m\e\\[48;5;124mBREKO' || fail "title bar colours"
screen_sgr | sed -n 1p | grep -q $'\e\\[38;5;231m\e\\[48;5;16m HOVEDMENU ' || fail "menu title colours"
screen_sgr | sed -n 3p | grep -q $'^\e\\[38;5;16m\e\\[48;5;248mEdit' || fail "highlighted Edit"
