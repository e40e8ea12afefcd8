#!/usr/bin/env bash
# A stop mark in a real terminal: F9 marks a line in the editor (a bullet beside it), Run
# pauses before its word every time it comes there with "<" beside the line, and Ctrl-P, the
# key for a keyboard without F-keys, takes the mark away again.
source "$(dirname "$0")/lib.sh" "$1"

start_breko tmux-256color
past_title

assemble_program "L: ADD EN" "HOP L" "EN = 1"
# The cursor stands on the blank line after the text: up to "HOP L" on row 7.
keys e
wait_for "EDIT" 1
keys Up Up F9
wait_for "HOP L                 •" 7
keys Escape
wait_for "Afslut" 3
keys b h
wait_for "Assemblering afsluttet uden fejl" 4
keys Space
wait_for "Afslut" 3

keys Enter
wait_for "RUN - PAUSE" 1
wait_for "HOP L                 <" 7
wait_for "MELLEMRUM: genoptag run" 24
[[ $(cells 7 47 47) == ">" ]] || fail "'>' is not beside cell 1"
# Space runs the marked word and the loop once more: paused at the mark again.
keys Space
wait_keys_read
wait_for "RUN - PAUSE" 1
wait_for "HOP L                 <" 7
keys Escape
wait_for "Afslut" 3
wait_for "HOP L                 •" 7

# The editor opens where it was left, on the marked line.
keys e
wait_for "EDIT" 1
keys C-p
wait_for "HOP L                  " 7
keys Escape
wait_for "Afslut" 3
