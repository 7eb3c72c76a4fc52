#!/usr/bin/env bash
# Builds and runs every benchmark against the figures of the design (1024 x 768, under a
# virtual X server of its own). Usage: bash bench/run_all.sh [BUILD_DIR=build-bench]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-bench}"   # a folder of its own: never play.sh's or test.sh's
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DZARVEN_WERROR=OFF \
  -DZARVEN_SANITIZE=OFF -DZARVEN_FUZZ=OFF -DZARVEN_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarven3d zarven_data zarven_bench_game zarven_bench_terrain \
  zarven_bench_squadron zarven_bench_variants
export SDL_AUDIODRIVER=dummy
for bench in zarven_bench_game zarven_bench_terrain zarven_bench_squadron zarven_bench_variants; do
  echo "== $bench"
  bash "$root/scripts/with-xvfb.sh" "$build/bench/$bench"
done
echo "== start-up"
bash "$root/bench/startup_to_dialog.sh" "$build/run" 10
