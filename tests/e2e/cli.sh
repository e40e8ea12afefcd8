#!/usr/bin/env bash
# The command line: --help, --version, the refused ones, and no terminal to run in.
#   cli.sh BREKO_BINARY SOURCE_DIR VERSION
source "$(dirname "$0")/lib.sh" "$1"

out=$("$breko" --help) || fail "--help failed"
grep -q "^Brug: breko \[--terminal | --window\]" <<<"$out" || fail "--help: $out"
grep -q -- "--version" <<<"$out" || fail "--help does not list --version"

# A build of a checkout names its revision.
source "$(dirname "$0")/../support/version_line.sh"
out=$("$breko" --version) || fail "--version failed"
check_version_line "$out" "$2" "$3" || fail "--version: $out"

expect_status() {  # expect_status STATUS STDERR_TEXT ARGS...
  local want=$1 text=$2 status=0
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY "$breko" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
  expect_eq "status of breko $*" "$status" "$want"
  grep -qF -- "$text" "$work/err" || fail "breko $*: stderr '$(cat "$work/err")' lacks '$text'"
}
expect_status 2 "ukendt tilvalg: --bogus" --bogus
# An option that would act on the terminal is shown escaped, as batch mode shows a name.
expect_status 2 'ukendt tilvalg: \x1b[2J' $'\e[2J'
grep -q $'\e' "$work/err" && fail "an escape reached stderr raw"
expect_status 2 "for mange argumenter" --terminal --window
expect_status 2 "BREKO kan ikke åbne et vindue" --window
expect_status 2 "BREKO skal startes i en terminal." --terminal
# Nothing but the program's own message: no library's lines, without a runtime directory too.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$breko" --window </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_eq "status without a display" "$status" 2
expect_eq "stderr without a display" "$(cat "$work/err")" "BREKO kan ikke åbne et vindue: der er ingen grafisk skærm"
expect_status 2 "BREKO skal startes i en terminal."
# A display that is named but not there: the reason in Danish first, SDL's own after it.
status=0
env -u WAYLAND_DISPLAY DISPLAY=:9876 "$breko" --window </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_eq "status with an unreachable display" "$status" 2
expect_eq "first line with an unreachable display" "$(head -1 "$work/err")" \
  "BREKO kan ikke åbne et vindue: den grafiske skærm kan ikke nås"

# A terminal that cannot place the cursor.
start_breko dumb
wait_exit
expect_eq "status on a dumb terminal" "$exit_status" 2
wait_for "uden markørstyring"
