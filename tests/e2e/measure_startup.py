#!/usr/bin/env python3
"""Measures start-up to the main screen after the title key, through a real pseudo-terminal.

Not a test (speed is measured, never asserted): run it by hand and read the numbers.
  tests/e2e/measure_startup.py build/breko [runs]
For each run: start the program on an 80x25 pty, wait for the title screen, send a key, and
time until the main screen's last frame (the menu bar with "Afslut") has been written.
"""
import os, pty, select, statistics, struct, sys, time, fcntl, termios

def run_once(binary):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "tmux-256color"
        # A state directory of its own: no recovery file of the user's is offered.
        os.environ["XDG_STATE_HOME"] = os.path.join("/tmp", "breko-measure-%d" % os.getpid())
        os.environ.pop("COLORTERM", None)
        os.execv(binary, [binary, "--terminal"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    seen = b""
    def read_until(marker, deadline):
        nonlocal seen
        while marker not in seen:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(marker)
            r, _, _ = select.select([fd], [], [], left)
            if r:
                seen += os.read(fd, 65536)
    read_until("TRYK PÅ EN TAST".encode(), time.monotonic() + 10)
    seen = b""
    start = time.monotonic()
    os.write(fd, b" ")
    read_until(b"Afslut", start + 10)
    elapsed = time.monotonic() - start
    os.kill(pid, 15)
    os.waitpid(pid, 0)
    os.close(fd)
    return elapsed

def main():
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    times = [run_once(binary) * 1000 for _ in range(runs)]
    print(f"start-up to the main screen after the title key, {runs} runs: "
          f"median {statistics.median(times):.2f} ms, min {min(times):.2f} ms, max {max(times):.2f} ms")

if __name__ == "__main__":
    main()
