#!/usr/bin/env bash
# The guide's example of a cases file runs as printed, from the examples that are installed:
#   check_guide_example.sh GUIDE EXAMPLES_DIR BREKO
# (the source's or an installation's): the guide's GANGE.TST is EXAMPLES_DIR/GANGE.TST, and
# `breko test GANGE.TST GANGE.BRK INDUD.BRK` in EXAMPLES_DIR prints the guide's lines and ends with status 6 (a case failed).
set -euo pipefail
guide=$1 examples=$2 breko=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
fail() { echo "FAIL: $*" >&2; exit 1; }
command='$ breko test GANGE.TST GANGE.BRK INDUD.BRK'

# An indented example block: the lines after the shown command up to the next command or the
# block's end, without their indentation.
shown_after() {
  awk -v cmd="    $1" '
    $0 == cmd { inside = 1; next }
    inside && (/^    \$ / || !/^    /) { exit }
    inside { print substr($0, 5) }' "$guide"
}
expected_cases=$(shown_after '$ cat GANGE.TST')
[ -n "$expected_cases" ] || fail "the guide shows no GANGE.TST"
[ "$expected_cases" = "$(cat "$examples/GANGE.TST")" ] \
  || fail "GANGE.TST differs from the guide's:"$'\n'"$expected_cases"
expected_output=$(shown_after "$command")
[ -n "$expected_output" ] || fail "the guide does not show what '$command' prints"

status=0
output=$(cd "$examples" && "$breko" test GANGE.TST GANGE.BRK INDUD.BRK) || status=$?
[ "$output" = "$expected_output" ] \
  || fail "'$command' printed"$'\n'"$output"$'\n'"where the guide shows"$'\n'"$expected_output"
[ $status -eq 6 ] || fail "'$command' ended with status $status, not 6 (a case failed)"
echo "the guide's breko test example runs as shown"
