#!/usr/bin/env bash
# A terminal smaller than 80x25 shows why the screen is missing, and keys typed there are
# dropped: the program's state does not change. Resizing back brings the screen back, on the
# title screen and on the main screen alike. A larger terminal shows the screen centred.
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color
wait_for "TRYK PÅ EN TAST" 24
tmx resize-window -t 0 -x 70 -y 25
wait_for "Vinduet er for lille til BREKO."
wait_for "70 x 25."
wait_for "Indtil da bliver taster ikke brugt."
# Space would leave the title screen, e then HEJ open the editor and type there.
keys Space e H E J
wait_keys_read
tmx resize-window -t 0 -x 80 -y 25
wait_for "TRYK PÅ EN TAST" 24
expect_eq "letters after the resize" "$(cells 4 23 51)" "█▀▀▀▙ █▀▀▀▙ █▀▀▀▀ █ ▗▟▘ ▟▀▀▀▙"
wait_gone "for lille"

keys Space
wait_for "Afslut" 3
tmx resize-window -t 0 -x 60 -y 20
wait_for "60 x 20."
# Blind, ESC then j would end the program; e then HEJ would type into the editor.
keys Escape j e H E J Tab
wait_keys_read
tmx resize-window -t 0 -x 80 -y 25
wait_for "Afslut" 3
wait_gone "for lille"
expect_eq "title bar after the resize" "$(row 1)" "BREKO                              HOVEDMENU                               BINÆR"
expect_eq "memory row after the resize (still bin)" "$(cells 6 44 80)" "  0:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│  16:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│"
expect_eq "editor still empty" "$(cells 6 1 23 | tr -d ' ')" ""
[[ -z $(cat "$work/status" 2>/dev/null) ]] || fail "the program ended"

# Very narrow: the message wraps within the width.
tmx resize-window -t 0 -x 30 -y 8
wait_for "30 x 8."
for r in $(seq 1 8); do
  line=$(row "$r")
  ((${#line} <= 30)) || fail "row $r is wider than the terminal: '$line'"
done

# Larger: centred both ways, the margins in the terminal's own colours. At 120 columns the
# binary words are plain digits, so the screen is 92 columns wide.
tmx resize-window -t 0 -x 120 -y 40
wait_for "HOVEDMENU" 8
left=$(printf '%14s' '')
expect_eq "title bar, centred" "$(row 8)" "${left}BREKO                                  HOVEDMENU                                       BINÆR"
for r in 1 7 33 40; do expect_eq "margin row $r" "$(row "$r")" ""; done
expect_eq "mode indicator row" "$(row 30)" "${left}                                                                          TAB: bin symb dec"
screen_sgr | sed -n 8p | grep -q "^$left"$'\e\\[' || fail "left margin not in the terminal's colours: $(screen_sgr | sed -n 8p | cat -v)"
# 85 columns: too narrow for digits, the 80 columns centred.
tmx resize-window -t 0 -x 85 -y 26
wait_for "HOVEDMENU" 1
expect_eq "title bar at 85x26" "$(row 1)" "  BREKO                              HOVEDMENU                               BINÆR"
expect_eq "memory row at 85x26" "$(cells 6 46 82)" "  0:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│  16:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│"

tmx resize-window -t 0 -x 80 -y 25
wait_for "Afslut" 3
expect_eq "title bar at 80x25" "$(row 1)" "BREKO                              HOVEDMENU                               BINÆR"
keys Escape
wait_for "Ønsker du at afslutte"
keys j
wait_exit
expect_eq "exit status" "$exit_status" 0
