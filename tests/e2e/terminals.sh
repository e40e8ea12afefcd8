#!/usr/bin/env bash
# Every terminal type whose terminfo this machine has, from the oldest (vt100, whose strings
# carry padding marks such as $<5>) to today's: the pane shows exactly the program's grid, with
# no padding marks and no pieces of control strings. tmux interprets what each type's strings
# send, so a string the program got wrong shows as text or shifts the layout.
source "$(dirname "$0")/lib.sh" "$1"

# The main screen as the program draws it, the binary digits as the terminal's stand-ins.
expected=$(sed -n '2,26p' "$(dirname "$0")/../golden/main_screen_colour.txt" |
  sed 's/^|//; s/|$//; s/α/⢈/g; s/Σ/⣉/g; s/Φ/⡁/g; s/ *$//')

tried=0
for term in vt100 vt102 vt220 xterm xterm-256color screen screen-256color tmux-256color linux \
            putty rxvt-unicode alacritty kitty foot; do
  if ! infocmp "$term" >/dev/null 2>&1; then
    echo "no terminfo for $term here: not tried"
    continue
  fi
  start_breko "$term"
  wait_for "TRYK PÅ EN TAST"
  keys Space
  wait_for "Afslut" 3
  wait_for "TAB: bin symb dec" 23
  got=$(screen | sed 's/ *$//')
  if [[ $got != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$got") >&2 || true
    fail "TERM=$term: the pane is not the program's grid"
  fi
  if screen | grep -qF '$<'; then fail "TERM=$term: a padding mark on the screen"; fi
  keys Escape
  wait_for "BREKO? (j/n)"
  keys j
  wait_exit
  expect_eq "TERM=$term: exit status" "$exit_status" 0
  expect_terminal_restored
  tried=$((tried + 1))
done
((tried >= 10)) || fail "only $tried terminal types could be tried"
echo "PASS: $tried terminal types"
