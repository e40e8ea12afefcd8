# Shared by the end-to-end scripts: the real binary in a private tmux server at 80x25.
#
#   source lib.sh BREKO_BINARY
#   start_breko [TERM] [--size COLSxROWS] [--env NAME=VALUE]... [-- ARGS...]
#   wait_for TEXT [ROW]        until TEXT is on the screen (on ROW, 1-based, if given)
#   keys KEY...                tmux send-keys; Escape is followed by a short gap
#   assemble_program LINE...   typed into the empty editor and assembled, from the main menu
#   row N / screen / screen_sgr
#   wait_keys_read             until the program has read the keys sent
#   wait_exit                  until the program ended; its status in $exit_status
#
# Waits poll the screen with a generous time-out; nothing sleeps a fixed time except the short
# gap after Escape, without which an ESC and the next key can arrive as one Alt-key.
set -euo pipefail

breko=$(readlink -f "$1")
timeout_s=${BREKO_E2E_TIMEOUT:-20}
work=$(mktemp -d)
socket_base="breko-e2e-$$-$RANDOM"
socket="$socket_base-0"
starts=0
unset TMUX
# A state directory of its own for every program a script starts, so that no recovery file of
# the user's is offered and none is left to the user.
export XDG_STATE_HOME=$work/state
# UTF-8 for tmux (else it draws non-ASCII as "_") and for bash's character-wise substrings.
export LC_ALL=C.UTF-8

tmx() { tmux -L "$socket" -f /dev/null "$@"; }

cleanup() {
  tmx kill-server 2>/dev/null || true
  # A program the server's end hung up on may still be writing its recovery file there.
  local tries
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$work" 2>/dev/null && return 0
    sleep 0.2
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  tmx capture-pane -p -t 0 >&2 2>/dev/null || true
  echo "--------------" >&2
  exit 1
}

# start_breko [TERM] [--size COLSxROWS] [--env NAME=VALUE]... [-- ARGS...]: the program in a
# fresh pane, 80x25 unless told, started in the script's current directory with $work/state as
# its state directory. After it ends the pane keeps the normal screen for inspection.
start_breko() {
  # The state directory once more, for a tmux server that was started elsewhere (later --env
  # settings win).
  local term=tmux-256color envs=("XDG_STATE_HOME=$work/state") args=(--terminal) size=80x25
  if [[ $# -gt 0 && $1 != --* ]]; then term=$1; shift; fi
  while [[ $# -gt 0 ]]; do
    case $1 in
      --env) envs+=("$2"); shift 2 ;;
      --size) size=$2; shift 2 ;;
      --) shift; args=("$@"); break ;;
      *) echo "start_breko: $1?" >&2; exit 2 ;;
    esac
  done
  local cmd="env -u COLORTERM -u NO_COLOR"
  for e in "${envs[@]}"; do cmd+=" $(printf '%q' "$e")"; done
  cmd+=" $(printf '%q' "$breko")"
  for a in "${args[@]}"; do cmd+=" $(printf '%q' "$a")"; done
  cmd+="; echo \$? > $(printf '%q' "$work/status"); exec sleep 600"
  rm -f "$work/status"
  # A server of its own each time: a server just told to go may still own the old socket.
  tmx kill-server 2>/dev/null || true
  socket="$socket_base-$((++starts))"
  tmx start-server \; set -g default-terminal "$term" \; set -g history-limit 0 \; \
      new-session -d -x "${size%x*}" -y "${size#*x}" -c "$PWD" "$cmd"
}

screen() { tmx capture-pane -p -t 0; }
screen_sgr() { tmx capture-pane -p -e -t 0; }
row() { screen | sed -n "${1}p"; }
# Characters col1..col2 of row n (1-based; UTF-8 aware).
cells() {
  local l
  l="$(row "$1")$(printf '%80s' '')"
  printf '%s\n' "${l:$(($2 - 1)):$(($3 - $2 + 1))}"
}
pane() { tmx display -p -t 0 "$1"; }

# wait_for TEXT [ROW]
wait_for() {
  local text=$1 rownum=${2:-} deadline=$((SECONDS + timeout_s))
  while ((SECONDS < deadline)); do
    if [[ -n $rownum ]]; then
      row "$rownum" | grep -qF -- "$text" && return 0
    else
      screen | grep -qF -- "$text" && return 0
    fi
    sleep 0.02
  done
  fail "waited ${timeout_s}s for '$text'${rownum:+ on row $rownum}"
}

# wait_gone TEXT: until TEXT is no longer on the screen.
wait_gone() {
  local deadline=$((SECONDS + timeout_s))
  while ((SECONDS < deadline)); do
    screen | grep -qF -- "$1" || return 0
    sleep 0.02
  done
  fail "waited ${timeout_s}s for '$1' to go"
}

keys() {
  local k
  for k in "$@"; do
    tmx send-keys -t 0 "$k"
    if [[ $k == Escape ]]; then sleep 0.1; fi
  done
}

# wait_keys_read: until the program has read every key sent so far (the pane's terminal holds
# no more input for it).
wait_keys_read() {
  local tty deadline=$((SECONDS + timeout_s))
  tty=$(pane '#{pane_tty}')
  while ((SECONDS < deadline)); do
    python3 -c 'import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
sys.exit(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, bytes(4)))[0] != 0)' "$tty" && return 0
    sleep 0.02
  done
  fail "the program did not read its keys"
}

# past_title: from the title screen, once it asks for a key, to the main menu.
past_title() {
  wait_for "TRYK PÅ EN TAST" 24
  keys Space
  wait_for "Afslut" 3
}

# assemble_program LINE...: from the main menu with an empty text, the lines typed into the
# editor and assembled with HurtigAssemblering; back at the main menu.
assemble_program() {
  keys e
  wait_for "EDIT" 1
  local line
  for line in "$@"; do
    tmx send-keys -t 0 -l "$line"
    tmx send-keys -t 0 Enter
  done
  wait_for "${!#}" $(($# + 5))
  keys Escape b h
  wait_for "Assemblering afsluttet uden fejl" 4
  keys Space
  wait_for "Afslut" 3
}

wait_exit() {
  local deadline=$((SECONDS + timeout_s))
  while ((SECONDS < deadline)); do
    if [[ -s $work/status ]]; then
      exit_status=$(cat "$work/status")
      return 0
    fi
    sleep 0.02
  done
  fail "the program did not end"
}

# expect_eq WHAT ACTUAL EXPECTED
expect_eq() {
  [[ $2 == "$3" ]] || fail "$1: got '$2', expected '$3'"
}

# The terminal as the program found it: normal screen, cursor shown, automatic margins.
expect_terminal_restored() {
  expect_eq "alternate screen" "$(pane '#{alternate_on}')" 0
  expect_eq "cursor shown" "$(pane '#{cursor_flag}')" 1
  expect_eq "automatic margins" "$(pane '#{wrap_flag}')" 1
  expect_eq "keypad mode" "$(pane '#{keypad_cursor_flag}')" 0
}

# The program's process: the child of the pane's shell (found in /proc, no procps needed).
breko_pid() {
  local parent stat rest
  parent=$(pane '#{pane_pid}')
  for stat in /proc/[0-9]*/stat; do
    rest=$(cat "$stat" 2>/dev/null) || continue
    rest=${rest##*) }  # after "pid (comm) ": state, ppid, ...
    read -r _ ppid _ <<<"$rest"
    if [[ $ppid == "$parent" ]]; then
      stat=${stat#/proc/}
      echo "${stat%/stat}"
      return 0
    fi
  done
  fail "no program process under the pane"
}
