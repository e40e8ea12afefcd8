#!/usr/bin/env bash
# A terminal smaller than 80x25 at the start (80x24 is most emulators' default) is asked to
# grow, and given its size back at the end. xterm honours the request where its window
# operations are allowed (XTerm*allowWindowOps); tmux ignores it, and the too-small message
# shows until the terminal is made larger.
source "$(dirname "$0")/lib.sh" "$1"

# --- tmux: not honoured --------------------------------------------------------------------------
start_breko tmux-256color --size 80x24
wait_for "80 x 24. Indtil da bliver taster ikke brugt, men"
wait_for "Vinduet er for lille til BREKO."
expect_eq "pane size" "$(pane '#{pane_width}x#{pane_height}')" "80x24"
tmx resize-window -t 0 -x 80 -y 25
past_title
keys Escape
wait_for "BREKO? (j/n)"
keys j
wait_exit
expect_eq "exit status" "$exit_status" 0
expect_terminal_restored

# --- xterm on a private X server: honoured, and undone at the end ----------------------------
# Without them the half above has run, and the test is still reported skipped.
source "$(dirname "$0")/../support/tools.sh"
need_tools xterm Xvfb xdotool -- "packages: xterm xvfb xdotool"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
xterm_pid=""
trap 'kill $xterm_pid $xvfb_pid 2>/dev/null || true; cleanup' EXIT
deadline=$((SECONDS + timeout_s))
until grep -q '^[0-9]' "$work/display" 2>/dev/null; do
  ((SECONDS < deadline)) || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.05
done
export DISPLAY=":$(head -1 "$work/display")"
cat >"$work/inner.sh" <<INNER
#!/bin/sh
stty size >"$work/before"
"$breko" --terminal
echo \$? >"$work/xterm-status"
stty size >"$work/after"
exec sleep 600
INNER
chmod +x "$work/inner.sh"
env -u COLORTERM -u NO_COLOR TERM=xterm xterm -xrm 'XTerm*allowWindowOps: true' -geometry 80x24 \
  -e "$work/inner.sh" >"$work/xterm.log" 2>&1 &
xterm_pid=$!

# The program's terminal: the standard input of the program that xterm's shell started (other
# tests may run the same binary at the same time).
child_of() {
  local p rest
  for p in /proc/[0-9]*/stat; do
    rest=$(cat "$p" 2>/dev/null) || continue
    rest=${rest##*) }
    read -r _ ppid _ <<<"$rest"
    if [[ $ppid == "$1" ]]; then
      p=${p#/proc/}
      echo "${p%/stat}"
      return 0
    fi
  done
  return 1
}
program_tty() {
  local shell_pid program_pid
  shell_pid=$(child_of "$xterm_pid") || return 1
  program_pid=$(child_of "$shell_pid") || return 1
  [[ $(readlink "/proc/$program_pid/exe" 2>/dev/null) == "$breko" ]] || return 1
  readlink "/proc/$program_pid/fd/0"
}
tty_size() {
  python3 -c 'import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
rows, cols = struct.unpack("hhhh", fcntl.ioctl(fd, termios.TIOCGWINSZ, bytes(8)))[:2]
print(f"{cols}x{rows}")' "$1"
}
deadline=$((SECONDS + timeout_s))
until tty=$(program_tty); do
  ((SECONDS < deadline)) || fail "the program did not start in xterm: $(cat "$work/xterm.log")"
  sleep 0.05
done
expect_eq "xterm's size at the start" "$(cat "$work/before")" "24 80"
deadline=$((SECONDS + timeout_s))
until [[ $(tty_size "$tty") == 80x25 ]]; do
  ((SECONDS < deadline)) || fail "xterm did not grow: $(tty_size "$tty")"
  sleep 0.05
done
wid=$(xdotool search --sync --pid "$xterm_pid" | head -1)
xdotool windowfocus --sync "$wid"
# Each key is read before the next goes (the terminal holds no input for the program), and ESC
# is followed by the short gap that keeps it from joining the next key as an Alt-key.
queued() {
  python3 -c 'import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, bytes(4)))[0])' "$tty"
}
xkey() {
  xdotool key "$1"
  local deadline=$((SECONDS + timeout_s))
  until [[ $(queued) == 0 ]]; do
    ((SECONDS < deadline)) || fail "the program did not read $1"
    sleep 0.02
  done
  if [[ $1 == Escape ]]; then sleep 0.1; fi
}
xkey space
xkey Escape
xkey j
deadline=$((SECONDS + timeout_s))
until [[ -s $work/after ]]; do
  ((SECONDS < deadline)) || fail "the program did not end in xterm"
  sleep 0.05
done
expect_eq "exit status in xterm" "$(cat "$work/xterm-status")" 0
# xterm acts on the request to shrink in its own time: the size goes back, sooner or later.
deadline=$((SECONDS + timeout_s))
until [[ $(tty_size "$tty") == 80x24 ]]; do
  ((SECONDS < deadline)) || fail "xterm's size after: $(tty_size "$tty"), expected 80x24"
  sleep 0.05
done
echo "PASS: the terminal asked to grow"
