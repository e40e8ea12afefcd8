#!/usr/bin/env bash
# The palette: 24-bit VGA colours where COLORTERM says so, else the nearest of 256 colours where
# terminfo has them, else the 16 ANSI ones; NO_COLOR makes the display monochrome, and the
# program then picks its monochrome scheme (reverse video, no colours).
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color --env COLORTERM=truecolor
wait_for "TRYK PÅ EN TAST" 24
screen_sgr | sed -n 24p | grep -q $'\e\\[38;2;85;255;255mTRYK' || fail "truecolour prompt"
screen_sgr | grep -q $'\e\\[[0-9;]*48;2;0;0;170m' || fail "truecolour blue background"
keys Space
wait_for "Afslut" 3
screen_sgr | sed -n 1p | grep -q $'^\e\\[38;2;170;170;170m\e\\[48;2;170;0;0mBREKO' || fail "truecolour title bar: $(screen_sgr | sed -n 1p | cat -v)"

# 256 colours: VGA blue is the cube's 0000AF (19), not the ANSI blue (0000EE in xterm).
start_breko tmux-256color
past_title
screen_sgr | sed -n 1p | grep -q $'^\e\\[38;5;248m\e\\[48;5;124mBREKO' || fail "256-colour title bar: $(screen_sgr | sed -n 1p | cat -v)"
screen_sgr | grep -qE $'\e\\[([0-9;]*;)?48;5;19m' || fail "256-colour blue"
# TERM=screen has 8: bright foregrounds as bold, the ANSI numbers.
start_breko screen
past_title
if screen_sgr | grep -qE $'\e\\[([0-9;]*;)?(38|48);[25];'; then fail "more than 8 colours on TERM=screen"; fi
screen_sgr | grep -qE $'\e\\[([0-9;]*;)?44m' || fail "ANSI blue on TERM=screen"

start_breko tmux-256color --env NO_COLOR=1
wait_for "TRYK PÅ EN TAST" 24
if screen_sgr | grep -qE $'\e\\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|38;|48;)'; then
  fail "colours despite NO_COLOR"
fi
keys Space
wait_for "Afslut" 3
# Monochrome scheme: the title bar 0 on 7, shown as reverse video; the name 15 on 0 as bold.
screen_sgr | sed -n 1p | grep -q $'^\e\\[7mBREKO' || fail "monochrome title bar: $(screen_sgr | sed -n 1p | cat -v)"
screen_sgr | sed -n 1p | grep -qE $'\e\\[([0-9;]*;)?1m(\e\\[[0-9;]*m)* HOVEDMENU ' || fail "monochrome menu title: $(screen_sgr | sed -n 1p | cat -v)"

# The FILE menu's status line: drive and file name are drawn in equal colours (0 on 0) by the
# monochrome scheme, so they are shown reversed; it is the only place the file name shows.
cd "$work"
start_breko tmux-256color --env NO_COLOR=1
past_title
keys f
wait_for "ChangeDir" 3
keys s
wait_for "filnavn:"
tmx send-keys -t 0 -l "PROG"
keys Enter
wait_for "PROG.BRK" 4
expect_eq "status line" "$(cells 4 1 10)" "C:PROG.BRK"
screen_sgr | sed -n 4p | grep -q $'\e\\[[0-9;]*7m\\(\e\\[[0-9;]*m\\)*C:PROG.BRK' ||
  fail "the file name is not reversed: $(screen_sgr | sed -n 4p | cat -v)"
[[ -f PROG.BRK ]] || fail "PROG.BRK was not saved"
