#!/usr/bin/env bash
# The Windows build, cross-compiled on Debian 12 with MinGW-w64: the libraries the game links,
# each built from Debian's own source package (the version and checksums Debian's source index
# gives), statically, once per version into a cache outside the checkout
# ($ZARVEN_WINDOWS_CACHE, by default ~/.cache/zarven3d-windows), so that a second run builds
# only the game; then the game in build-windows/game, and from it the portable zip and the
# installer in build-windows/game/windows-packages, whose paths it prints last.
# ZARVEN_WINDOWS_TESTS=ON builds the tests and the benchmarks too.
# Usage: bash scripts/windows.sh
set -euo pipefail
shopt -s inherit_errexit
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/install-packages.sh" windows

cache="${ZARVEN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarven3d-windows}"
prefix="$cache/prefix"
export ZARVEN_WINDOWS_PREFIX="$prefix"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial" "$cache/sources" "$cache/build" "$cache/done" \
  "$prefix"

# Debian's source index, read with a source list of its own: the system's apt configuration and
# its lists stay as they are. The same mirror and keyring as the system's binary entry. Where
# the mirror no longer serves a bookworm source's files, the next release's source of the same
# library is used (named below where it is).
list="$cache/apt/sources.list"
for suite in bookworm trixie; do
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main"
done >"$list"
apt_options=(-o "Dir::Etc::sourcelist=$list" -o "Dir::Etc::sourceparts=-" -o "Dir::State::Lists=$cache/apt/lists"
  -o "Dir::Cache=$cache/apt/cache")
# As root apt would fetch as its own user, who cannot write into this cache.
[[ "$(id -u)" -ne 0 ]] || apt_options+=(-o "APT::Sandbox::User=root")
echo "== Debian's source index"
apt-get "${apt_options[@]}" -q update >/dev/null

# The source package's version in the index: bookworm's, or with SUITE that release's.
source_version() {  # PACKAGE [SUITE]
  apt-cache "${apt_options[@]}" madison "$1" \
    | awk -F' [|] ' -v suite="${2:-bookworm}/main Sources" '$3 ~ suite { gsub(/ /, "", $2); print $2; exit }'
}

# Unpacks PACKAGE's source (checked against the index's checksums) and prints its folder.
unpacked_source() {  # PACKAGE VERSION
  local into="$cache/sources/$1_$2"
  if [[ ! -f "$into/.unpacked" ]]; then
    rm -rf "$into" && mkdir -p "$into"
    (cd "$into" && apt-get "${apt_options[@]}" -q source --only-source "$1=$2" >/dev/null)
    touch "$into/.unpacked"
  fi
  find "$into" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Unpacks only the upstream tarball of PACKAGE's source, checked against the checksum in the
# index, and prints its folder: for a source whose Debian tarball the mirror no longer serves
# (building for Windows needs none of Debian's packaging).
upstream_source() {  # PACKAGE VERSION
  local into="$cache/sources/$1_$2"
  if [[ ! -f "$into/.unpacked" ]]; then
    rm -rf "$into" && mkdir -p "$into"
    local entry url name sum
    entry="$(apt-get "${apt_options[@]}" -q --print-uris source --only-source "$1=$2" | grep "^'.*\.orig\.tar\.")"
    read -r url name _ sum <<<"$entry"
    url="${url//\'/}"
    curl -fsS -o "$into/$name" "$url"
    echo "${sum#SHA256:}  $into/$name" | sha256sum --check --quiet
    tar -xf "$into/$name" -C "$into"
    rm "$into/$name"
    touch "$into/.unpacked"
  fi
  find "$into" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Builds PACKAGE unless its version is built already: BUILD_COMMAND runs with the source folder,
# the build folder and PACKAGE's options, and installs into the prefix; its output goes to a log
# whose end is shown when it fails. (It runs where errexit does not hold: each step goes on
# only after the one before it succeeded.) In the environment, SUITE=trixie takes the next release's
# source, and UPSTREAM_ONLY=1 only its upstream tarball (upstream_source).
library() {  # BUILD_COMMAND PACKAGE OPTION...
  local command="$1" package="$2"
  shift 2
  local version
  version="$(source_version "$package" "${SUITE:-}")"
  [[ -n "$version" ]] || { echo "no source package $package in Debian's index" >&2; exit 1; }
  local stamp="$cache/done/$package-$version"
  if [[ -f "$stamp" ]]; then
    echo "== $package $version: built already"
    return
  fi
  echo "== $package $version"
  local source build="$cache/build/$package-$version"
  if [[ -n "${UPSTREAM_ONLY:-}" ]]; then
    source="$(upstream_source "$package" "$version")"
  else
    source="$(unpacked_source "$package" "$version")"
  fi
  rm -rf "$build"
  "$command" "$source" "$build" "$@" >"$build.log" 2>&1 || { tail -n 30 "$build.log" >&2; exit 1; }
  rm -rf "$build"
  touch "$stamp"
}

with_cmake() {  # SOURCE BUILD OPTION...
  local source="$1" build="$2"
  shift 2
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" \
    && cmake --build "$build" -j"$jobs" && cmake --install "$build"
}

with_meson() {  # SOURCE BUILD OPTION...
  local source="$1" build="$2"
  shift 2
  meson setup "$build" "$source" --cross-file "$cache/meson-cross.ini" --prefix "$prefix" --libdir lib \
    --buildtype release --default-library static "$@" \
    && meson compile -C "$build" -j "$jobs" && meson install -C "$build"
}

cat >"$cache/meson-cross.ini" <<INI
[binaries]
c = 'x86_64-w64-mingw32-gcc-posix'
cpp = 'x86_64-w64-mingw32-g++-posix'
ar = 'x86_64-w64-mingw32-ar'
strip = 'x86_64-w64-mingw32-strip'
windres = 'x86_64-w64-mingw32-windres'
pkgconfig = 'x86_64-w64-mingw32-pkg-config'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
INI

# zlib is Debian's own MinGW build (libz-mingw-w64-dev).
zlib=/usr/x86_64-w64-mingw32/lib/libz.a
library with_cmake libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
library with_cmake libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF
# OpenGL through WGL only. The mirror no longer serves the Debian tarball of bookworm's
# libepoxy 1.5.10-1: its upstream tarball alone.
UPSTREAM_ONLY=1 library with_meson libepoxy -Dglx=no -Degl=no -Dx11=false -Dtests=false -Ddocs=false
# The window, input and sound; a static SDL, so that the game ships no SDL2.dll.
library with_cmake libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# Music through Windows' own MIDI synthesizer; only the formats the game plays (MIDI, WAV).
library with_cmake libsdl2-mixer -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_MIDI_NATIVE=ON -DSDL2MIXER_MIDI_FLUIDSYNTH=OFF -DSDL2MIXER_MIDI_TIMIDITY=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF
# The dialogs. The mirror no longer serves bookworm's fltk1.3 1.3.8 source, nor trixie's Debian
# files of 1.3.11: trixie's upstream tarball of 1.3.11 alone.
SUITE=trixie UPSTREAM_ONLY=1 library with_cmake fltk1.3 -DOPTION_BUILD_SHARED_LIBS=OFF -DFLTK_BUILD_TEST=OFF -DFLTK_BUILD_EXAMPLES=OFF \
  -DOPTION_USE_SYSTEM_ZLIB=ON -DOPTION_USE_SYSTEM_LIBPNG=ON -DOPTION_USE_SYSTEM_LIBJPEG=ON \
  -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
# glm is headers only: Debian's own (libglm-dev), seen through a folder of its own so that no
# other header of the build machine is.
mkdir -p "$prefix/include/glm-headers"
ln -sfn /usr/include/glm "$prefix/include/glm-headers/glm"
# GoogleTest for the tests, from Debian's googletest package's sources.
gtest_version="$(dpkg-query -W -f '${Version}' googletest)"
if [[ ! -f "$cache/done/googletest-$gtest_version" ]]; then
  echo "== googletest $gtest_version"
  rm -rf "$cache/build/googletest"
  with_cmake /usr/src/googletest "$cache/build/googletest" -Dgtest_disable_pthreads=OFF >"$cache/build/googletest.log" 2>&1 \
    || { tail -n 30 "$cache/build/googletest.log" >&2; exit 1; }
  rm -rf "$cache/build/googletest"
  touch "$cache/done/googletest-$gtest_version"
fi
echo "libraries in $prefix"

# The game. The data files are the same bytes on every system: they come from the generator
# built for this machine.
echo "== the data generator, for this machine"
host="$root/build-windows/host"
cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZARVEN_BENCH=OFF >/dev/null
cmake --build "$host" -j"$jobs" --target zarven_datagen >/dev/null
echo "== the game for Windows"
game="$root/build-windows/game"
cmake -S "$root" -B "$game" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DZARVEN_HOST_DATAGEN="$host/tools/zarven_datagen" -DBUILD_TESTING="${ZARVEN_WINDOWS_TESTS:-OFF}" \
  -DZARVEN_BENCH="${ZARVEN_WINDOWS_TESTS:-OFF}" -DZARVEN_WERROR=ON >/dev/null
cmake --build "$game" -j"$jobs"
echo "== the portable zip and the installer"
cmake --build "$game" --target zarven_windows_package
