#!/usr/bin/env bash
# Checks that every tracked C and C++ source follows the house style (.clang-format), with
# Debian 12's clang-format 14. Prints each file that differs and fails if there is one; prints
# nothing and succeeds when all conform. Fix a file with: clang-format-14 -i FILE
# Usage: bash scripts/check-style.sh [FILE...]   (default: every tracked .c, .cpp and .h)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
format="${CLANG_FORMAT:-clang-format-14}"
command -v "$format" >/dev/null || { echo "$format is missing (Debian package clang-format-14)" >&2; exit 2; }
if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
fi
differing=()
for f in "${files[@]}"; do
  "$format" --dry-run --Werror --style=file "$f" >/dev/null 2>&1 || differing+=("$f")
done
if ((${#differing[@]})); then
  printf 'not in the house style (clang-format-14 -i FILE mends it): %s\n' "${differing[@]}" >&2
  exit 1
fi
