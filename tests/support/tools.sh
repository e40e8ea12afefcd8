# What a test needs from the machine beyond its build. A test without it is skipped (status 77,
# CTest's SKIP_RETURN_CODE) with a word on what to install; under CI=true a missing tool is a
# broken test machine, and the test fails instead.
#
#   source tools.sh; need_tools TOOL... [-- INSTALL_HINT]   or   skip_test REASON
#   bash tools.sh TOOL... -- COMMAND ARG...   (checks, then runs COMMAND)

skip_test() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $* (CI=true: nothing may be skipped)" >&2
    exit 1
  fi
  echo "SKIP: $*" >&2
  exit 77
}

need_tools() {
  local missing=() hint=""
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    command -v "$1" >/dev/null 2>&1 || missing+=("$1")
    shift
  done
  if [ $# -gt 1 ]; then hint=" ($2)"; else hint=" (scripts/setup.sh --for test - installs it)"; fi
  if [ ${#missing[@]} -gt 0 ]; then skip_test "not installed: ${missing[*]}$hint"; fi
  return 0
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  tools=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do tools+=("$1"); shift; done
  shift  # --
  need_tools "${tools[@]}"
  exec "$@"
fi
