#!/usr/bin/env bash
# The title screen in a terminal, then the key that leaves it.
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color
wait_for "TRYK PÅ EN TAST" 24
expect_eq "prompt" "$(cells 24 64 78)" "TRYK PÅ EN TAST"
expect_eq "subtitle" "$(cells 8 24 49)" "B I N Æ R    M A S K I N E"
expect_eq "before the subtitle" "$(cells 8 1 23)" "$(printf '%23s' '')"
# The large letters and the emblem, as the terminal shows their redefined glyphs.
expect_eq "letters row 4" "$(cells 4 23 51)" "█▀▀▀▙ █▀▀▀▙ █▀▀▀▀ █ ▗▟▘ ▟▀▀▀▙"
expect_eq "letters row 5" "$(cells 5 23 51)" "█▀▀▀█ █▀▜▛▘ █▀▀▀  █▟█▖  █   █"
expect_eq "letters row 6" "$(cells 6 23 51)" "█▄▄▄▛ █  ▜▙ █▄▄▄▄ █  ▜▙ ▜▄▄▄▛"
expect_eq "emblem top" "$(cells 3 70 73)" "▄▙▟▄"
for r in 4 5 6 7 8; do expect_eq "emblem row $r" "$(cells "$r" 70 73)" "▟██▙"; done
# Blue everywhere: 256 colours here (no COLORTERM), so VGA blue's nearest, index 19.
screen_sgr | head -1 | grep -q $'\e\\[[0-9;]*48;5;19m' || fail "no blue background"

keys Space
wait_for "HOVEDMENU" 1
wait_gone "TRYK PÅ EN TAST"
