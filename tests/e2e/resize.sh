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
wait_for "Indtil da bliver taster ikke brugt, men Ctrl-C"
wait_for "afslutter BREKO."
# The size is one word to the wrapping: "nu er det 70" and "x 25." are never split.
screen | grep -q "70 x 25\." || fail "the size is split: $(screen)"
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

# Larger: centred both ways, the margins black (a VGA's border) whatever the terminal's own
# background. At 120 columns the binary words are plain digits, so the screen is 92 columns wide.
tmx resize-window -t 0 -x 120 -y 40
wait_for "HOVEDMENU" 8
left=$(printf '%14s' '')
expect_eq "title bar, centred" "$(row 8)" "${left}BREKO                                  HOVEDMENU                                       BINÆR"
for r in 1 7 33 40; do expect_eq "margin row $r" "$(row "$r")" ""; done
expect_eq "mode indicator row" "$(row 30)" "${left}                                                                          TAB: bin symb dec"
# capture-pane carries colours over from line to line: rows 1..7 and row 8's left margin are
# spaces on black (256-colour index 16) with no return to the terminal's own background.
above=$(screen_sgr | sed -n 1,8p | tr -d '\n')
above=${above%%BREKO*}
[[ $above == *$'\e[48;5;16m'* ]] || fail "the top margin is not black: $(echo "$above" | cat -v)"
[[ $above != *$'\e[49m'* && $above != *$'\e[0m'* && $above != *$'\e[m'* ]] ||
  fail "the top or left margin in the terminal's colours: $(echo "$above" | cat -v)"
screen_sgr | sed -n 8p | grep -qE $'BINÆR(\e\\[[0-9;]*m)*\e\\[([0-9;]*;)?48;5;16m$' ||
  fail "the right margin is not black: $(screen_sgr | sed -n 8p | cat -v)"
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

# Ctrl-C at the message ends the program as SIGINT does: the unsaved text goes to the
# recovery file, the terminal is restored.
start_breko tmux-256color
past_title
keys e "; KLADDE" Escape
wait_for "Afslut" 3
tmx resize-window -t 0 -x 60 -y 20
wait_for "Ctrl-C afslutter BREKO."
keys C-c
wait_exit
expect_eq "exit status after Ctrl-C at the message" "$exit_status" 130
expect_terminal_restored
recovered=$(find "$work/state/breko" -maxdepth 1 -name 'breko-*.recovery' | head -1)
[[ -n $recovered ]] || fail "no recovery file after Ctrl-C"
grep -q "; KLADDE" "$recovered" || fail "the recovery file lacks the text: $(cat -v "$recovered")"
