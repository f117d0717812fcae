#!/usr/bin/env bash
# Checks with clang-format (the style in .clang-format) the C++ lines written
# since .clang-format came into the tree, so new code follows it while older
# lines are left as they stand until they are rewritten. A line counts as new
# when the commit that last wrote it (git blame) descends from the commit
# that brought .clang-format in, or when it is not committed yet: work begun
# on a branch before then and merged later is not held to a file its author
# did not have. Any such line clang-format would change fails the check and
# is shown with its file and line.
#   scripts/format-check.sh            # every line written since .clang-format came in
#   scripts/format-check.sh main       # instead: the lines this branch changed since it left main
# To format the lines you changed: git clang-format BASE
set -euo pipefail
cd "$(dirname "$0")/.."
intro=$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)
if [ -z "$intro" ]; then
  echo "format-check: no commit brings in .clang-format (a shallow clone? fetch the history)" >&2
  exit 1
fi
by_diff=$(($# > 0))
# Against a branch, from where this one left it, so its later work is not
# taken for a change of ours.
base=$intro
((by_diff)) && base=$(git merge-base "$1" HEAD)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The commits whose lines are held to the layout, and the not-yet-committed.
git rev-list --ancestry-path "$intro..HEAD" >"$scratch/held"
printf '%040d\n' 0 >>"$scratch/held"

# The lines of FILE to check, one "START:END" range a line.
line_ranges() {
  if ((by_diff)); then
    # The hunks' "+START,COUNT" headers of the diff against BASE.
    git diff -U0 --no-color "$base" -- "$file" | sed -n 's/^@@ -[0-9,]* +\([0-9]*\)\(,\([0-9]*\)\)\{0,1\} @@.*/\1 \3/p' |
      awk '{ n = ($2 == "") ? 1 : $2; if (n > 0) print $1 ":" $1 + n - 1 }'
  else
    # git blame's groups "SHA ORIGINAL FINAL COUNT" whose commit is held.
    git blame --incremental -- "$file" | awk -v held="$scratch/held" '
      BEGIN { while ((getline sha < held) > 0) keep[sha] = 1 }
      NF == 4 && length($1) == 40 && ($1 in keep) { print $3 ":" $3 + $4 - 1 }'
  fi
}

failed=0
checked=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  ranges=()
  while IFS= read -r range; do ranges+=("--lines=$range"); done < <(line_ranges)
  ((${#ranges[@]})) || continue
  checked=$((checked + 1))
  clang-format --dry-run -Werror "${ranges[@]}" "$file" || failed=1
done < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')

echo "format-check: $checked files with lines to check since ${base:0:12}"
exit "$failed"
