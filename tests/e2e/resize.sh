#!/usr/bin/env bash
# A terminal smaller than 80x25 shows why the screen is missing; resizing back brings the
# screen back, on the title screen and on the main screen alike.
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color
wait_for "TRYK PÅ EN TAST" 24
tmx resize-window -t 0 -x 70 -y 20
wait_for "Vinduet er for lille til BREKO."
wait_for "70 x 20."
tmx resize-window -t 0 -x 80 -y 25
wait_for "TRYK PÅ EN TAST" 24
expect_eq "letters after the resize" "$(cells 4 23 51)" "█▀▀▀▙ █▀▀▀▙ █▀▀▀▀ █ ▗▟▘ ▟▀▀▀▙"
wait_gone "for lille"

keys Space
wait_for "Afslut" 3
# Larger is fine: the screen stays in the top left corner.
tmx resize-window -t 0 -x 100 -y 30
wait_for "Afslut" 3
expect_eq "title bar in a larger terminal" "$(cells 1 1 80)" "BREKO                              HOVEDMENU                               BINÆR"
# Very narrow: the message wraps within the width.
tmx resize-window -t 0 -x 30 -y 8
wait_for "30 x 8."
for r in $(seq 1 8); do
  line=$(row "$r")
  ((${#line} <= 30)) || fail "row $r is wider than the terminal: '$line'"
done
tmx resize-window -t 0 -x 80 -y 25
wait_for "Afslut" 3
expect_eq "title bar after the resize" "$(row 1)" "BREKO                              HOVEDMENU                               BINÆR"
expect_eq "memory row after the resize" "$(cells 6 44 80)" "  0:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│  16:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│"

keys Escape
wait_for "Ønsker du at afslutte"
keys j
wait_exit
expect_eq "exit status" "$exit_status" 0
