#!/usr/bin/env bash
# Sets everything up and runs every test: the full build with warnings as errors, all tests
# (unit, GL and end-to-end under their own virtual X servers), the unit tests again under
# AddressSanitizer and UBSan, and the fuzz targets for a bounded time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/install-packages.sh"

echo "== build and all tests"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEN_WERROR=ON
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -LE fuzz)

echo "== unit tests under AddressSanitizer and UBSan"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DZARVEN_WERROR=ON -DZARVEN_SANITIZE=ON
cmake --build "$root/build-asan" -j"$jobs"
# The tests carry the sanitizers' options: every finding, a leak included, fails its test.
(cd "$root/build-asan" && ctest --output-on-failure -L unit)

echo "== fuzz targets (bounded time each)"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEN_FUZZ=ON
cmake --build "$root/build-fuzz" -j"$jobs"
(cd "$root/build-fuzz" && ctest --output-on-failure -L fuzz)
