#!/usr/bin/env bash
# Keys reach the program as the PC keyboard gives them, seen in what they do: F1, the arrows,
# Ctrl-PgDn/Ctrl-PgUp, PgDn, TAB, ESC; then Afslut ends with status 0 and the terminal as it
# was. The term type comes from the first argument after the binary (default tmux-256color).
source "$(dirname "$0")/lib.sh" "$1"
term=${2:-tmux-256color}

start_breko "$term"
past_title

# F1 toggles the instruction box over the editor column.
keys F1
wait_for "┌──Instruktioner──┐" 6
expect_eq "first instruction" "$(cells 8 3 21)" "│     TOM    0    │"
keys F1
wait_gone "Instruktioner"

# Right and left arrows move the highlight on the menu bar.
# The label drawn in reverse (black on grey) on the menu bar.
# Black on grey: 30/47 with 8 colours (TERM=screen), the nearest of 256 (16/248) elsewhere.
highlighted() {
  screen_sgr | sed -n 3p | grep -oE $'\e\\[(30|38;5;16)m\e\\[(47|48;5;248)m[A-Za-z]*' | sed -E $'s/^(\e\\[[0-9;]*m)+//'
}
keys Right
deadline=$((SECONDS + timeout_s))
until [[ $(highlighted) == BrekoAssembler ]]; do ((SECONDS < deadline)) || fail "Right did not move the highlight"; sleep 0.02; done
keys Left Left
deadline=$((SECONDS + timeout_s))
until [[ $(highlighted) == Afslut ]]; do ((SECONDS < deadline)) || fail "Left did not wrap to Afslut"; sleep 0.02; done

# The memory window scrolls: Ctrl-PgDn to the last window, Ctrl-PgUp back, PgDn by 16, Up by 1.
keys C-NPage
wait_for "224:" 6
expect_eq "right column after Ctrl-PgDn" "$(cells 6 63 66)" "240:"
keys C-PPage
wait_for "  0:" 6
keys NPage
wait_for " 16:" 6
keys Up
wait_for " 15:" 6
keys Home  # an extended key that does nothing here
keys Down
wait_for " 16:" 6

# TAB: binary, then symbolic and decimal registers, then binary again.
keys Tab
wait_for "A:│          0 │" 7
expect_eq "memory cell in symb" "$(cells 6 49 60)" "  TOM    0  "
keys Tab
wait_for "P:      │    0 │" 10
expect_eq "memory cell in dec" "$(cells 6 49 58)" "         0"
keys Tab
wait_for "A:│⢈⣉⡁⢈⣉⡁⢈⣉⡁⢈⣉⡁│" 7

# ESC in the main menu asks whether to end; n declines, ESC again and j ends.
keys Escape
wait_for "Ønsker du at afslutte"
keys n
wait_gone "Ønsker du at afslutte"
wait_for "HOVEDMENU" 1
# ESC and a letter at once, as a fast typist (or an Alt key) sends them: both keys arrive.
tmx send-keys -t 0 Escape j
wait_exit
expect_eq "exit status" "$exit_status" 0
expect_terminal_restored
screen | grep -qx "BREKO afsluttet" || fail "no 'BREKO afsluttet' on the normal screen"
