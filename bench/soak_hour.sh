#!/usr/bin/env bash
# Long play with the real program: starts it under its own virtual X server, answers the name
# dialog, then plays (pointer moves and clicks at random: games start, shots fly, each game
# ends on its timeout and the next click starts another) for the given number of minutes,
# sampling the process's resident memory every 10 seconds. Flat memory over an hour of play
# means nothing piles up from frame to frame or game to game.
#
# Usage: bench/soak_hour.sh [MINUTES] [RUN_DIR] [CSV]
#   MINUTES  how long to play (default 60)
#   RUN_DIR  folder with zarven3d and its data files (default build/run)
#   CSV      where the samples go: seconds,rss_kb (default soak_hour.csv in the current folder)
# Prints the first, last, lowest and highest sample. The program plays from a copy of the
# data files, so the high-score file of the run folder is never touched.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:-60}"
run_dir="$(cd "${2:-$root/build/run}" && pwd)"
csv="${3:-$PWD/soak_hour.csv}"
sample_every=10

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "soak_hour: $tool is needed" >&2; exit 2; }
done
[[ -x "$run_dir/zarven3d" ]] || { echo "soak_hour: no zarven3d in $run_dir (build it first)" >&2; exit 2; }

work="$(mktemp -d /tmp/zarven-soak-XXXXXX)"
xvfb_pid=""
game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for f in terrain.bmp snow512.jpg detailmap.jpg darkgold_font.bmp killer.3ds DB2.mid launch.wav; do
  cp "$run_dir/$f" "$work/"
done

# A virtual X server on a free display number.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "soak_hour: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' < "$work/display")"

(cd "$work" && SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" exec "$run_dir/zarven3d" >/dev/null 2>"$work/stderr.txt") &
game_pid=$!

wait_window() {  # name pattern; prints the first visible window
  local w
  for _ in $(seq 600); do
    kill -0 "$game_pid" 2>/dev/null || { echo "soak_hour: the program ended during start-up" >&2; cat "$work/stderr.txt" >&2; exit 1; }
    w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)"
    [[ -n "$w" ]] && { echo "$w"; return; }
    sleep 0.1
  done
  echo "soak_hour: no window named $1" >&2
  exit 1
}

dialog="$(wait_window '^Namen eingeben$')"
xdotool windowfocus --sync "$dialog" key Return
main="$(wait_window '^Zarven 3D$')"
xdotool windowfocus --sync "$main" 2>/dev/null || true

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status"; }

echo "seconds,rss_kb" > "$csv"
start=$SECONDS
end=$((start + minutes * 60))
next_sample=$start
clicks=0
echo "soak_hour: playing for $minutes min, pid $game_pid, samples to $csv"
while ((SECONDS < end)); do
  kill -0 "$game_pid" 2>/dev/null || { echo "soak_hour: the program ended during play" >&2; cat "$work/stderr.txt" >&2; exit 1; }
  if ((SECONDS >= next_sample)); then
    echo "$((SECONDS - start)),$(rss_kb)" >> "$csv"
    next_sample=$((next_sample + sample_every))
  fi
  # Rest the pointer somewhere (now and then in a steering strip at either edge), then click.
  x=$((RANDOM % 1024)); y=$((RANDOM % 768))
  xdotool mousemove "$x" "$y"
  sleep 0.$((2 + RANDOM % 5))
  xdotool click $((1 + RANDOM % 3))
  clicks=$((clicks + 1))
  sleep 0.$((1 + RANDOM % 4))
done
echo "$((SECONDS - start)),$(rss_kb)" >> "$csv"

# Quit: Escape ends a running game (and latches), the next one, after its release, quits.
xdotool key Escape; sleep 1; xdotool key Escape
status=0
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "soak_hour: the program did not end on Escape" >&2
  status=1
else
  wait "$game_pid" || status=$?
  game_pid=""
fi

awk -F, -v clicks="$clicks" -v status="$status" 'NR > 1 {
    n++; if (n == 1) first = $2; last = $2
    if (n == 1 || $2 < min) min = $2; if ($2 > max) max = $2
  } END {
    printf "samples %d, clicks %d, exit status %d\n", n, clicks, status
    printf "rss_kb first %d, last %d, min %d, max %d, last - first %+d\n", first, last, min, max, last - first
  }' "$csv"
exit "$status"
