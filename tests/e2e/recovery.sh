#!/usr/bin/env bash
# A text no file holds outlives a hang-up: the signal writes it to a recovery file in the state
# directory, byte for byte with its file name and directory; the next start offers it, j takes
# it back into the editor, n keeps the file aside. A text a file holds writes nothing.
source "$(dirname "$0")/lib.sh" "$1"

state=$work/state/breko
mkdir -p "$work/pupil/KURSUS"
cd "$work/pupil"

recovery_files() { find "$state" -maxdepth 1 -name 'breko-*.recovery' 2>/dev/null | sort; }
kept_files() { find "$state" -maxdepth 1 -name 'kept-*' 2>/dev/null | sort; }
# One source line as a file holds it: 22 characters, CR LF.
line() { printf '%-22s\r\n' "$1"; }

to_main_menu() {
  wait_for "TRYK PÅ EN TAST" 24
  keys Space
  wait_for "Afslut" 3
}

hang_up() {
  kill -HUP "$(breko_pid)"
  wait_exit
  expect_eq "exit status after SIGHUP" "$exit_status" 129
  expect_terminal_restored
}

# A text saved as KURSUS\PROG.BRK, then changed in the editor: the line drops while the pupil
# is typing.
start_breko
to_main_menu
keys e "; MIT PROGRAM" Escape
wait_for "Afslut" 3
keys f c
wait_for "Ny directory:"
keys KURSUS Enter
wait_for "ESC: retur til hovedmenu" 24
keys s
wait_for "Save filnavn:"
keys prog Enter
wait_for "C:PROG.BRK" 4
[[ -f KURSUS/PROG.BRK ]] || fail "the save did not write KURSUS/PROG.BRK"
keys Escape e
wait_for "ESC: exit Edit" 24
keys Enter "      HENT X" Enter "X = 3"
wait_for "X = 3" 8
hang_up
mapfile -t files < <(recovery_files)
expect_eq "recovery files after the hang-up" "${#files[@]}" 1
expected=$work/expected
{
  printf 'BREKO recovery 1\r\nPROG.BRK\r\nC:%s\r\n3\r\n' "${PWD//\//\\}\\KURSUS"
  line "; MIT PROGRAM"
  line "      HENT X"
  line "X = 3"
} >"$expected"
cmp "$expected" "${files[0]}" || fail "the recovery file does not hold the text: $(od -c "${files[0]}" | head -20)"
expect_eq "recovery file mode" "$(stat -c %a "${files[0]}")" 600

# The next start offers it after the title screen; j puts it into the editor with its name and
# directory, still unsaved, and the file goes.
start_breko
wait_for "TRYK PÅ EN TAST" 24
keys Space
wait_for "Der er en tekst, som ikke"
wait_for "blev gemt. Hent den? (j/n)"
keys j
wait_gone "Hent den?"
wait_for "; MIT PROGRAM" 6
wait_for "      HENT X" 7
wait_for "X = 3" 8
expect_eq "recovery files once taken" "$(recovery_files)" ""
keys f
wait_for "C:PROG.BRK" 4
keys s
wait_for "Save filnavn:"
keys Enter
wait_for "Filen eksisterer allerede" # PROG.BRK of KURSUS, the directory it came from
keys n Escape
wait_for "ESC: retur til hovedmenu" 24
keys Escape Escape
wait_for "Teksten er ikke gemt"
keys n
wait_gone "Teksten er ikke gemt"

# Ended again with the text still unsaved: written again. Declined at the next start, the file
# is kept aside under its date and not offered any more.
hang_up
expect_eq "recovery files after the second hang-up" "$(recovery_files | wc -l)" 1
start_breko
wait_for "TRYK PÅ EN TAST" 24
keys Space
wait_for "blev gemt. Hent den? (j/n)"
keys n
wait_gone "Hent den?"
wait_for "Afslut" 3
expect_eq "recovery files once declined" "$(recovery_files)" ""
mapfile -t kept < <(kept_files)
expect_eq "files kept aside" "${#kept[@]}" 1
[[ $(basename "${kept[0]}") =~ ^kept-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}- ]] ||
  fail "the file kept aside has no date in its name: ${kept[0]}"
cmp "$expected" "${kept[0]}" || fail "the file kept aside does not hold the text"
row 6 | grep -q "HENT X" && fail "a declined text reached the editor"

# A text that holds nothing, or one a file holds, writes nothing.
hang_up
start_breko
to_main_menu
keys e "X = 3" BSpace BSpace BSpace BSpace BSpace Escape
wait_for "Afslut" 3
hang_up
start_breko
to_main_menu
keys f l
wait_for "Load filnavn:"
keys "kursus\\prog" Enter
wait_for "Afslut" 3
hang_up
expect_eq "recovery files for texts with nothing to lose" "$(recovery_files)" ""

# SIGTERM and SIGQUIT end it as SIGHUP does, writing the text first; a text taken back and
# changed is written again.
start_breko
to_main_menu
keys e "STOP"
wait_for "STOP" 6
kill -TERM "$(breko_pid)"
wait_exit
expect_eq "exit status after SIGTERM" "$exit_status" 143
expect_terminal_restored
grep -q "^STOP " $(recovery_files) || fail "no file holds the text SIGTERM ended"
start_breko
wait_for "TRYK PÅ EN TAST" 24
keys Space
wait_for "blev gemt. Hent den? (j/n)"
keys j e End " QUIT"
wait_for "STOP QUIT" 6
kill -QUIT "$(breko_pid)"
wait_exit
expect_eq "exit status after SIGQUIT" "$exit_status" 131
expect_terminal_restored
expect_eq "recovery files after SIGQUIT" "$(recovery_files | wc -l)" 1
grep -q "^STOP QUIT " $(recovery_files) || fail "no file holds the text SIGQUIT ended"

# Started with SIGHUP blocked in its signal mask, the program still keeps the text when its
# terminal is closed; started to ignore SIGHUP (nohup), it goes on after one.
real_breko=$breko
breko=$work/with-mask
cat >"$breko" <<SCRIPT
#!/bin/sh
exec python3 -c 'import signal, os, sys
what = sys.argv[1]
if what == "block": signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGHUP})
else: signal.signal(signal.SIGHUP, signal.SIG_IGN)
os.execv(sys.argv[2], sys.argv[2:])' "\$MASK" "$real_breko" "\$@"
SCRIPT
chmod +x "$breko"
rm -f "$state"/breko-*.recovery
start_breko --env MASK=ignore
to_main_menu
keys e "NOHUP"
wait_for "NOHUP" 6
kill -HUP "$(breko_pid)"
keys " GOES ON"
wait_for "NOHUP GOES ON" 6
expect_eq "recovery files after an ignored SIGHUP" "$(recovery_files)" ""
# Its terminal closed by the next start, the program that ignores SIGHUP still ends, and keeps
# its text.
start_breko --env MASK=block
wait_for "TRYK PÅ EN TAST" 24
keys Space
wait_for "blev gemt. Hent den? (j/n)"
keys n
wait_for "Afslut" 3
grep -q "^NOHUP GOES ON " "$(kept_files | tail -n 1)" || fail "the ignored hang-up's text was not kept"
keys e "HENT X"
wait_for "HENT X" 6
pid=$(breko_pid)
tmx kill-server
deadline=$((SECONDS + timeout_s))
while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the program outlived its terminal"
grep -q "^HENT X " $(recovery_files) /dev/null || fail "no file holds the text of the closed terminal: $(ls -la "$state"; cat $(recovery_files))"
breko=$real_breko
