#!/usr/bin/env bash
# Runs the static analysis of .clang-tidy (Debian 12's clang-tidy 14) over the sources of the
# program and of the data generator, with the compile commands of the test build, and fails on
# any finding. Configure build-test first (source scripts/builds.sh && configure_test "$PWD").
# It runs niced, two files at a time: the machine is shared.
# Usage: bash scripts/check-tidy.sh [FILE-REGEX]   (default: every file of the folders below)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="${ZARVEN_TIDY_BUILD:-$root/build-test}"
jobs="${ZARVEN_TIDY_JOBS:-2}"
[[ -f "$build/compile_commands.json" ]] || {
  echo "no $build/compile_commands.json: configure build-test first" >&2
  exit 2
}
# The program and the generator; not the tests nor the benchmarks.
folders='(app|dialogs|formats|game|lang|platform|render|scene|scores|sound|tools)'
pattern="${1:-^$root/$folders/}"
if command -v run-clang-tidy-14 >/dev/null; then
  nice -n 19 run-clang-tidy-14 -clang-tidy-binary "$(command -v clang-tidy-14)" -p "$build" -j "$jobs" -quiet "$pattern"
else
  command -v clang-tidy-14 >/dev/null || { echo "clang-tidy-14 is missing (Debian package clang-tidy-14)" >&2; exit 2; }
  python3 - "$build/compile_commands.json" "$pattern" <<'PY' | nice -n 19 xargs -0 -r -n 1 -P "$jobs" clang-tidy-14 -p "$build" --quiet
import json, re, sys
for entry in json.load(open(sys.argv[1])):
    if re.search(sys.argv[2], entry["file"]):
        sys.stdout.write(entry["file"] + "\0")
PY
fi
