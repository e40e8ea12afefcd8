#!/usr/bin/env bash
# The terminal comes back whatever ends the program: Ctrl-C on the title screen, SIGTERM,
# SIGHUP, SIGINT from outside, and a crash (SIGSEGV, SIGABRT).
source "$(dirname "$0")/lib.sh" "$1"

# Ctrl-C while break checking is on ends the program with "^C", as Ctrl-Break does.
start_breko tmux-256color
wait_for "TRYK PÅ EN TAST" 24
keys C-c
wait_exit
expect_eq "exit status after Ctrl-C" "$exit_status" 130
expect_terminal_restored
screen | grep -q "\^C" || fail "no ^C after Ctrl-C"

# Signals from outside end it as the signal does (128 + its number), the terminal restored.
for sig in TERM HUP INT SEGV ABRT; do
  start_breko tmux-256color
  wait_for "TRYK PÅ EN TAST" 24
  keys Space
  wait_for "Afslut" 3
  kill "-$sig" "$(breko_pid)"
  wait_exit
  expect_eq "exit status after SIG$sig" "$exit_status" $((128 + $(kill -l "$sig")))
  expect_terminal_restored
done

# After the title screen Ctrl-C is an ordinary key: nothing happens.
start_breko tmux-256color
past_title
keys C-c F1
wait_for "Instruktioner" 6
[[ ! -s $work/status ]] || fail "Ctrl-C ended the program after the title screen"

# A signal in the middle of a Run (an empty memory is TOM after TOM, for ever) ends it just the
# same: the run loop polls, it never blocks the signal out.
for sig in TERM HUP; do
  start_breko tmux-256color
  wait_for "TRYK PÅ EN TAST" 24
  keys Space
  wait_for "Afslut" 3
  keys r
  wait_for "MELLEMRUM: pause" 24
  kill "-$sig" "$(breko_pid)"
  wait_exit
  expect_eq "exit status after SIG$sig during Run" "$exit_status" $((128 + $(kill -l "$sig")))
  expect_terminal_restored
done
