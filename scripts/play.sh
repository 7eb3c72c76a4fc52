#!/usr/bin/env bash
# Sets everything up, builds the game and its data files, and starts it from build/run.
# Options are passed on to the game (for instance --window 1280x720).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/builds.sh"
bash "$root/scripts/install-packages.sh" run build
configure_play "$root"
cmake --build "$(play_build_dir "$root")" -j"$(nproc)" --target zarven3d zarven_data
cd "$(play_build_dir "$root")/run"   # the game reads its data files from its working folder
exec ./zarven3d "$@"
