#!/usr/bin/env bash
# Checks dist/windows without the game's Windows build: builds the stand-in (tests/windows/
# stand-in: resource_check.c linked with the game's icon, version information and manifest as
# zarven3d.exe, and data files of a few bytes) with MinGW-w64, makes the zip and the installer
# from its installed folder with the build's own target, reads the program's resources back
# under wine, and runs the installer's check (installer_check.sh) on what it made.
# Exits with 77 (a skipped test) when the Windows tools are missing.
# Usage: tests/windows/stand_in_check.sh ICON_DIR WORK_DIR
set -euo pipefail
shopt -s inherit_errexit
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
[[ $# -eq 2 ]] || { echo "usage: $0 ICON_DIR WORK_DIR" >&2; exit 2; }
icons="$1" work="$2"
for tool in x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-windres makensis wine wineserver ninja; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (bash scripts/install-packages.sh windows): skipped"; exit 77; }
done
if [[ -z "${DISPLAY:-}" ]]; then
  exec bash "$root/scripts/with-xvfb.sh" bash "$0" "$@"
fi
rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

echo "== the stand-in, cross-built"
cmake -S "$here/stand-in" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DZARVEN_ICON_DIR="$icons" >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j2
cmake --build "$work/build" --target zarven_windows_package

echo "== its resources, read by Windows' own calls"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stop() { wineserver -k 2>/dev/null || true; }
trap stop EXIT
wineboot --init
wineserver -w
status=0
wine "$work/build/zarven3d.exe" | tr -d '\r' | tee "$work/resources.txt" || status=$?
wineserver -w
stop
[[ "$status" -eq 0 ]] || { echo "FAIL: the program's resources (above)"; exit 1; }
version="$(sed -n 's/^project(Zarven3D VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
expected=("file version: $version.0" "FileVersion: $version" "ProductVersion: $version" "ProductName: Zarven 3D"
  "CompanyName: Zarven 3D" "LegalCopyright: $(grep -m1 '^Copyright ' "$root/LICENSE")"
  "icon 16: 16x16, 32 bits" "icon 32: 32x32, 32 bits" "icon 48: 48x48, 32 bits" "icon 256: 256x256, 32 bits")
for line in "${expected[@]}"; do
  grep -q -F -x "$line" "$work/resources.txt" || { echo "FAIL: the program's resources lack \"$line\""; exit 1; }
done
bash "$here/installer_check.sh" "$work/build/windows-packages/zarven3d-$version-setup.exe" \
  "$work/build/windows-stage" "$version"
