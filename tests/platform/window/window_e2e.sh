#!/usr/bin/env bash
# The real program in its window on a private X server (Xvfb) with a Danish keyboard layout:
# keys from xdotool, the screen read back from screenshots by the screen reader.
#
#   window_e2e.sh BREKO_BINARY SCREEN_READER
#
# Exits 77 (skipped) when Xvfb is not installed, or when the program has no window yet. Every
# wait polls with a generous time-out.
source "$(dirname "$0")/window_lib.sh" "$1" "$2"

# --- the title screen --------------------------------------------------------------------------
start_breko --window
wait_for "TRYK PÅ EN TAST" 24
expect_eq "subtitle" "$(cells 8 24 49)" "B I N Æ R    M A S K I N E"
expect_eq "blue background" "$(cell 1 1)" "20 1 1"
# The large letters are redefined glyphs in light cyan on blue; the emblem is grey. (Which of
# a redefined cell's colours is ink the reader cannot tell.)
[[ $(row 5) == *�* ]] || fail "no redefined glyphs in the large letters"
[[ $(cell 27 4) == @("?? 11 1"|"?? 1 11") ]] || fail "letter cell 27,4: $(cell 27 4)"
[[ $(cell 70 3) == @("?? 7 1"|"?? 1 7") ]] || fail "emblem cell 70,3: $(cell 70 3)"

# --- the window as the desktop knows it: the desktop entry's class, the program's icon ----------
entry=$(dirname "$0")/../../../packaging/dk.breko.breko.desktop
expect_eq "the entry's StartupWMClass" "$(sed -n 's/^StartupWMClass=//p' "$entry")" "dk.breko.breko"
expect_eq "WM_CLASS" "$(xprop -id "$wid" -notype WM_CLASS)" 'WM_CLASS = "dk.breko.breko", "dk.breko.breko"'
# 64 x 64 ARGB: a corner outside the rounded square is transparent, the square the title
# screen's opaque blue (0xFF0000AA).
expect_eq "_NET_WM_ICON" "$(xprop -id "$wid" -notype -f _NET_WM_ICON 32c '=$0 $1 $2 $1000\n' _NET_WM_ICON)" \
  "_NET_WM_ICON=64 64 0 $((0xFF0000AA))"

# --- the main screen ---------------------------------------------------------------------------
keys space
wait_for "Afslut" 3
expect_eq "title bar" "$(row 1)" "BREKO                              HOVEDMENU                               BINÆR"
expect_eq "row 5" "$(row 5)" "$(printf '═%.0s' {1..23})╦$(printf '═%.0s' {1..56})"
expect_eq "register A" "$(bits 29 7 12)" "0000000000000000"
expect_eq "register P" "$(bits 35 10 6)" "00000000"
expect_eq "output screen" "$(cells 13 28 33)" "Skærm:"
expect_eq "mode indicator" "$(cells 23 63 79)" "TAB: bin symb dec"
expect_eq "highlighted Edit" "$(cell 1 3)" "45 0 7"

# --- the editor: a program with Danish letters in a comment ----------------------------------
keys e
wait_for "EDIT" 1
type_line "L: ADD EN"
type_line "HOP L"
type_line "EN = 1"
type_line "; æøå ÆØÅ"
# Dead keys of the Danish layout make one letter each; AltGr-2 is "@"; Alt-X is an extended
# key, which the editor passes over, and brings no "x" with it.
xdotool type --delay 40 "; "
keys dead_acute e dead_diaeresis u alt+x ISO_Level3_Shift+2 Return
# Ctrl-Y takes a line away again.
xdotool type --delay 40 "SLET MIG"
wait_for "SLET MIG" 11
keys ctrl+y
wait_for "; éü@" 10
wait_until "the deleted line to go" '[[ -z $(cells 11 1 22 | tr -d " ") ]]'
expect_eq "editor line 1" "$(cells 6 1 9)" "L: ADD EN"
expect_eq "editor line 4" "$(cells 9 1 9)" "; æøå ÆØÅ"
expect_eq "editor line 5" "$(cells 10 1 6)" "; éü@ "
keys Escape
wait_for "Afslut" 3

# --- TAB, F1, Ctrl-PgDn ------------------------------------------------------------------------
keys Tab
wait_until "symb mode" '[[ $(cell 72 23) == "73 0 7" ]]'
expect_eq "register A in symb" "$(cells 7 26 41)" "A:│          0 │"
keys F1
wait_for "Instruktioner" 6
keys ctrl+Next
wait_for "224:" 6
expect_eq "right column" "$(cells 6 63 66)" "240:"
keys ctrl+Prior
wait_for "  0:" 6

# --- assembly and Run --------------------------------------------------------------------------
keys b h
wait_for "Assemblering afsluttet uden fejl" 4
expect_eq "cell 0 in symb" "$(cells 6 49 60)" "  ADD   31  "
expect_eq "the variable, placed at the top" "$(cells 21 68 79)" "  TOM    1  "
keys space
wait_for "Afslut" 3
keys Tab Tab
wait_until "bin mode" '[[ $(cell 68 23) == "62 0 7" ]]'
expect_eq "cell 0 in bin (ADD 31)" "$(bits 49 6 12)" "0000010000011111"
keys Return
wait_for "RUN" 1
shot
first=$(bits 29 7 12)
wait_until "register A to change during Run" '[[ $(bits 29 7 12) != "$first" ]]'
keys Escape
wait_for "Maskinkodeprogram afbrudt - Tryk på en tast" 3
keys space
wait_for "Afslut" 3

# --- a larger window: the picture stays at a whole scale, centred --------------------------
# Within the screen, which is 1024x768: what lies outside it is not in a screenshot.
xdotool windowmove --sync "$wid" 0 0
xdotool windowsize --sync "$wid" 1000 600
wait_until "the larger window" '[[ $(identify -format %wx%h "$work/shot.ppm") == 1000x600 ]]'
wait_for "Afslut" 3
expect_eq "cell 0, centred" "$(bits 49 6 12)" "0000010000011111"
expect_eq "black above the picture" "$(pixel 140 99)" "000000"
expect_eq "black left of the picture" "$(pixel 139 100)" "000000"
expect_eq "the picture's first pixel (title bar)" "$(pixel 140 100)" "AA0000"
expect_eq "black below the picture" "$(pixel 859 500)" "000000"

# --- Afslut ------------------------------------------------------------------------------------
keys Escape
wait_for "BREKO? (j/n)"
keys j
wait_exit 0

# --- without a choice the window is taken; Ctrl-Break on the title screen ends the program ----
start_breko
wait_for "TRYK PÅ EN TAST" 24
keys ctrl+Pause
wait_exit 130
echo "PASS: the program in its window"
