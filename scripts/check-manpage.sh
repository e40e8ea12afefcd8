#!/bin/sh
# Renders a manual page (roff, or gzipped roff) as Debian's checker does and fails on any
# warning of man or groff: man reports them on standard error but still exits 0.
set -eu
page=$1
err=$(env -i PATH="$PATH" LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
      man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
if [ -n "$err" ]; then
  printf '%s: %s\n' "$page" "$err" >&2
  exit 1
fi
