#!/usr/bin/env bash
# A terminal of 100 columns shows every binary word as 16 plain digits (8 for P), the fields
# widened and what stands right of them moved, alike in every row: the main screen, a paused
# Run, and the file list and a message box that lie over the widened fields, which still read
# right with their box lines straight.
source "$(dirname "$0")/lib.sh" "$1"

mkdir "$work/files"
for name in ALFA BRAVO CHARLIE DELTA EKKO FOXTROT GOLF HOTEL INDIA KILO; do
  : >"$work/files/$name.BRK"
done
cd "$work/files"

# col_of ROW CHAR [N]: the 1-based column of the Nth CHAR in the row, in characters.
col_of() {
  python3 -c 'import sys
row, ch, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
i = -1
for _ in range(n): i = row.index(ch, i + 1)
print(i + 1)' "$(row "$1")" "$2" "${3:-1}"
}
left=$(printf '%4s' '')  # (100 - 92) / 2

start_breko tmux-256color
tmx resize-window -t 0 -x 100 -y 25
past_title
expect_eq "title bar" "$(row 1)" "${left}BREKO                                  HOVEDMENU                                       BINÆR"
expect_eq "register A" "$(cells 7 30 49)" "A:│0000000000000000│"
expect_eq "register P" "$(cells 10 40 49)" "│00000000│"
expect_eq "memory row 0" "$(cells 6 52 96)" "  0:│0000000000000000│  16:│0000000000000000│"
expect_eq "memory row 15" "$(cells 21 52 96)" " 15:│0000000000000000│  31:│0000000000000000│"
expect_eq "the A box's right side" "$(cells 6 49 49)$(cells 7 49 49)$(cells 8 49 49)" "┐│┘"
for r in 6 21; do expect_eq "memory right edge, row $r" "$(cells "$r" 96 96)" "│"; done
expect_eq "row 5" "$(row 5)" "$left$(printf '═%.0s' {1..23})╦$(printf '═%.0s' {1..68})"

# A program, assembled: cell 0 holds ADD 31.
keys e
wait_for "EDIT" 1
type_line() { tmx send-keys -t 0 -l "$1"; tmx send-keys -t 0 Enter; }
type_line "L: ADD EN"
type_line "HOP L"
type_line "EN = 1"
wait_for "EN = 1" 8
keys Escape b h
wait_for "Assemblering afsluttet uden fejl" 4
keys Space
wait_for "Afslut" 3
expect_eq "cell 0 (ADD 31)" "$(cells 6 57 72)" "0000010000011111"
expect_eq "cell 31 (the variable, 1)" "$(cells 21 80 95)" "0000000000000001"

# A paused Run: A counts, P points into the program; both in digits.
keys Enter
wait_for "MELLEMRUM: pause" 24
keys Space
wait_for "RUN - PAUSE" 1
[[ $(cells 7 33 48) =~ ^[01]{16}$ ]] || fail "register A while paused: '$(cells 7 33 48)'"
[[ $(cells 10 41 48) =~ ^0000000[01]$ ]] || fail "register P while paused: '$(cells 10 41 48)'"
[[ $(cells 6 57 72) == 0000010000011111 ]] || fail "cell 0 while paused: '$(cells 6 57 72)'"
keys Space
wait_for "MELLEMRUM: pause" 24
keys Escape
wait_for "Maskinkodeprogram afbrudt - Tryk på en tast" 3
keys Space
wait_for "Afslut" 3

# The file list lies over A's and P's fields: its names whole, its right side straight.
keys f d Enter
wait_for "KILO.BRK"
for name in ALFA BRAVO CHARLIE DELTA EKKO FOXTROT GOLF HOTEL INDIA KILO; do
  screen | grep -qE "(^| )$name\.BRK( |$)" || fail "$name.BRK not whole in the list"
done
right=$(col_of 7 "┐")
expect_eq "list box bottom corner" "$(col_of 21 "┘")" "$right"
for r in $(seq 8 20); do expect_eq "list box side, row $r" "$(col_of "$r" "│" 2)" "$right"; done
expect_eq "memory beside the list" "$(cells 9 52 96)" "  3:│0000000000000000│  19:│0000000000000000│"
keys Escape
wait_gone "KILO.BRK"
keys Escape
wait_for "Afslut" 3

# The exit question's box, over A's field and the top of P's.
keys Escape
wait_for "BREKO? (j/n)"
screen | grep -qF "Ønsker du at afslutte" || fail "the question is not whole"
corner=$(col_of 9 "╗")
expect_eq "message box bottom corner" "$(col_of 12 "╝")" "$corner"
for r in 10 11; do expect_eq "message box side, row $r" "$(col_of "$r" "║" 2)" "$corner"; done
keys j
wait_exit
expect_eq "exit status" "$exit_status" 0
