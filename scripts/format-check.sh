#!/usr/bin/env bash
# Checks with clang-format (the style in .clang-format) the C++ lines changed
# since BASE: by default the commit that brought .clang-format in, so code
# written from then on follows it while older lines are left as they stand
# until they are touched. Any line clang-format would change fails the check
# and is shown with its file and line.
#   scripts/format-check.sh            # lines changed since .clang-format came in
#   scripts/format-check.sh main       # lines changed relative to main
# To format the lines you changed: git clang-format BASE
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)}
if [ -z "$base" ]; then
  echo "format-check: no commit brings in .clang-format (a shallow clone? fetch the history)" >&2
  exit 1
fi

failed=0
checked=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  # The changed lines as clang-format ranges, from the hunks' "+START,COUNT" headers.
  ranges=()
  while IFS= read -r hunk; do
    start=${hunk%%,*}
    count=1
    [[ "$hunk" == *,* ]] && count=${hunk#*,}
    ((count > 0)) && ranges+=("--lines=$start:$((start + count - 1))")
  done < <(git diff -U0 --no-color "$base" -- "$file" | sed -n 's/^@@ -[0-9,]* +\([0-9,]*\) @@.*/\1/p')
  ((${#ranges[@]})) || continue
  checked=$((checked + 1))
  clang-format --dry-run -Werror "${ranges[@]}" "$file" || failed=1
done < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')

echo "format-check: $checked changed files since ${base:0:12}"
exit "$failed"
