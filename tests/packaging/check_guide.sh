#!/usr/bin/env bash
# The guide's links and pictures:
#   check_guide.sh SOURCE_DIR PICTURE_TOOL WORK_DIR
# every link and picture in docs/vejledning.md names a file that exists, every picture in
# docs/billeder is shown by the guide, and the pictures are the ones the program draws now
# (scripts/guide-pictures.sh makes them again).
set -euo pipefail
src=$1 tool=$2 work=$3
fail() { echo "FAIL: $*" >&2; status=1; }
status=0
guide="$src/docs/vejledning.md"

# Markdown links and images: ](target) — web addresses and anchors within the page aside.
links=$(grep -oE '\]\([^)]+\)' "$guide" | sed -E 's/^\]\(//; s/\)$//; s/ +"[^"]*"$//' | sort -u)
[ -n "$links" ] || fail "the guide has no links"
while IFS= read -r link; do
  case $link in http://*|https://*|mailto:*|\#*) continue ;; esac
  [ -e "$src/docs/${link%%#*}" ] || fail "the guide links $link, which does not exist"
done <<<"$links"
for png in "$src"/docs/billeder/*.png; do
  grep -qF "](billeder/$(basename "$png"))" "$guide" || fail "the guide does not show billeder/$(basename "$png")"
done

rm -rf "$work" && mkdir -p "$work"
"$tool" "$work" || fail "$tool failed"
for png in "$work"/*.png; do
  name=$(basename "$png")
  [ -f "$src/docs/billeder/$name" ] || { fail "docs/billeder/$name is missing"; continue; }
  cmp -s "$png" "$src/docs/billeder/$name" || fail "docs/billeder/$name is not what the program shows now"
done
for png in "$src"/docs/billeder/*.png; do
  [ -f "$work/$(basename "$png")" ] || fail "docs/billeder/$(basename "$png") is not made by the picture tool"
done
if [ $status -ne 0 ]; then
  echo "Make the pictures again with scripts/guide-pictures.sh, look at them, and commit them." >&2
fi
exit $status
