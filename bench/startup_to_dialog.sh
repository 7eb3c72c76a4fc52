#!/usr/bin/env bash
# Process start -> name dialog on screen, measured RUNS times under a virtual X server.
# Usage: bench/startup_to_dialog.sh [RUN_DIR=build/run] [RUNS=10]
set -euo pipefail
run_dir="$(cd "${1:-build/run}" && pwd)"
runs="${2:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
cp "$run_dir"/{terrain.bmp,snow512.jpg,detailmap.jpg,darkgold_font.bmp,killer.3ds,DB2.mid,launch.wav} "$work"
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r display <&3
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  (cd "$work" && exec "$run_dir/zarven3d") >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Namen eingeben$' >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  kill "$pid"; wait "$pid" 2>/dev/null || true
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {p=int(NR*0.99+0.999); if (p<1) p=1; printf "process start -> name dialog on screen: median %d ms, 99th percentile %d ms (%d runs)\n", a[int((NR+1)/2)], a[p], NR}'
