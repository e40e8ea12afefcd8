# check_version_line LINE SOURCE_DIR VERSION: whether LINE is the --version line of a build of
# SOURCE_DIR: "BREKO VERSION (git REV)" or "... (git REV-dirty)", REV a commit of that checkout,
# where SOURCE_DIR is the top of a git checkout of its own; "BREKO VERSION" where it is not (a
# tarball). Says what is wrong and returns 1 otherwise.
check_version_line() {
  local line=$1 src=$2 version=$3 top rev
  top=$(git -C "$src" rev-parse --show-toplevel 2>/dev/null) || top=""
  if [[ -n $top && $(readlink -f "$top") == $(readlink -f "$src") ]]; then
    if [[ ! $line =~ ^BREKO\ ${version//./\\.}\ \(git\ ([0-9a-f]{12})(-dirty)?\)$ ]]; then
      echo "--version of a checkout's build, no revision or not '$version': $line" >&2
      return 1
    fi
    rev=${BASH_REMATCH[1]}
    git -C "$src" cat-file -e "$rev^{commit}" 2>/dev/null ||
      { echo "--version names $rev, no commit of $src" >&2; return 1; }
  elif [[ $line != "BREKO $version" ]]; then
    echo "--version of a build outside git: $line" >&2
    return 1
  fi
}
