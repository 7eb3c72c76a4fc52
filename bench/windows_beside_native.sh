#!/usr/bin/env bash
# The game benchmark built for Windows, run under wine, beside the same benchmark built for
# Linux, on one machine in one run: by turns (Linux, Windows, Linux, Windows), each under a
# virtual X server of its own, so that a busy spell of the machine falls on both. Prints each
# run's game-frame median and fails when the Windows build's best median is over 1.2 times the
# Linux build's best.
# Usage: bash bench/windows_beside_native.sh LINUX_BENCH WINDOWS_BENCH_EXE
set -euo pipefail
shopt -s inherit_errexit
root="$(cd "$(dirname "$0")/.." && pwd)"
native="$1" windows="$2"
export SDL_AUDIODRIVER=dummy
# The game-frame median of one run, in milliseconds.
game_frame() {  # COMMAND...
  local output
  output="$("$@" 2>/dev/null)"
  awk '/^frame during a game/ { for (i = 1; i < NF; ++i) if ($i == "median") { print $(i + 1); found = 1; exit } }
    END { exit !found }' <<<"$output"
}
best_native="" best_windows=""
for round in 1 2; do
  n="$(game_frame bash "$root/scripts/with-xvfb.sh" "$native")"
  w="$(cd "$(dirname "$windows")" && game_frame bash "$root/scripts/with-xvfb.sh" bash "$root/scripts/wine-run.sh" \
    "$(basename "$windows")")"
  echo "round $round: game frame median $n ms on Linux, $w ms on Windows under wine"
  best_native="$(awk -v a="$n" -v b="$best_native" 'BEGIN { print (b == "" || a < b) ? a : b }')"
  best_windows="$(awk -v a="$w" -v b="$best_windows" 'BEGIN { print (b == "" || a < b) ? a : b }')"
done
ratio="$(awk -v w="$best_windows" -v n="$best_native" 'BEGIN { printf "%.2f", w / n }')"
echo "best game frame median: $best_native ms on Linux, $best_windows ms under wine: $ratio times"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.2) }' || { echo "the Windows build is over 1.2 times slower" >&2; exit 1; }
