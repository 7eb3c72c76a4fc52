#!/usr/bin/env bash
# Sets everything up and runs every test: the house style and the static analysis of every
# source, the full build with warnings as errors, all tests
# (unit, GL, end-to-end and install tests under their own virtual X servers), the unit tests
# again under AddressSanitizer and UBSan, the fuzz targets for a bounded time, and, as root,
# the Windows build (scripts/windows.sh: cross-built with MinGW-w64; its unit and GL tests, its
# installer, the installed game played, and its game benchmark beside the Linux one, under
# wine), and, as root, the Debian package built, installed, played and
# purged (skipped as another user). It builds
# in folders of its own (see builds.sh), never in play.sh's build/. The tests run two at a
# time, as packagers run them, so that a test that holds only when run alone fails here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/builds.sh"
jobs="$(nproc)"
bash "$root/scripts/install-packages.sh" run build test

echo "== house style"
bash "$root/scripts/check-style.sh"

echo "== build and all tests"
configure_test "$root"
cmake --build "$root/build-test" -j"$jobs"
# (The installer's check with a stand-in program, label windows, gives way to the Windows
# stage's check of the real one below.)
(cd "$root/build-test" && ctest --output-on-failure --no-tests=error -j2 -LE 'fuzz|package|windows')

echo "== static analysis"
ZARVEN_TIDY_JOBS="$jobs" bash "$root/scripts/check-tidy.sh"

echo "== unit tests under AddressSanitizer and UBSan"
configure_asan "$root"
cmake --build "$root/build-asan" -j"$jobs" --target zarven_unit_tests
# The tests carry the sanitizers' options: every finding, a leak included, fails its test.
(cd "$root/build-asan" && ctest --output-on-failure --no-tests=error -j2 -L unit)

echo "== fuzz targets (bounded time each)"
configure_fuzz "$root"
cmake --build "$root/build-fuzz" -j"$jobs" --target zarven_fuzz_tests
(cd "$root/build-fuzz" && ctest --output-on-failure --no-tests=error -j2 -L fuzz)

echo "== the Windows build: cross-built with its tests, packaged; tested under wine"
ZARVEN_WINDOWS_TESTS=ON bash "$root/scripts/windows.sh"
# One at a time: wine's desktop process keeps to the display of the program that started it.
(cd "$root/build-windows/game" && ctest --output-on-failure --no-tests=error -j1)
version="$(sed -n 's/^project(Zarven3D VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
bash "$root/tests/windows/installer_check.sh" "$root/build-windows/game/windows-packages/zarven3d-$version-setup.exe" \
  "$root/build-windows/game/windows-stage" "$version"
# The installed game and the portable copy played under wine (timeouts leave screenshots in
# build-windows/e2e-artifacts).
(cd "$root/tests/windows" && PYTHONDONTWRITEBYTECODE=1 ZARVEN_DATA_DIR="$root/build-windows/game/windows-stage" \
  ZARVEN_ARTIFACTS="$root/build-windows/e2e-artifacts" \
  ZARVEN_SETUP="$root/build-windows/game/windows-packages/zarven3d-$version-setup.exe" \
  python3 -m unittest -v test_installed_game test_game_under_wine)
bash "$root/bench/windows_beside_native.sh" "$root/build-test/bench/zarven_bench_game" \
  "$root/build-windows/game/bench/zarven_bench_game.exe"

echo "== the Debian package: built, installed, played and purged (as root; skipped otherwise)"
(cd "$root/build-test" && ctest --output-on-failure --no-tests=error -L package)
