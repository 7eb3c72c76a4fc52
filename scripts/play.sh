#!/usr/bin/env bash
# Sets everything up, builds the game and its data files, and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-packages.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$root/build" -j"$(nproc)" --target zarven3d zarven_data
cd "$root/build/run"   # the game reads its data files from its working folder
exec ./zarven3d
