#!/usr/bin/env bash
# Installs the missing Debian 12 packages of the given lists: run, build, test
# (scripts/packages-<list>.txt). As root it runs apt-get itself; as another user it runs
# apt-get through sudo, and says so first.
# Usage: bash scripts/install-packages.sh run build [test]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
packages=()
for list in "$@"; do
  mapfile -t -O "${#packages[@]}" packages < <(grep -v -e '^\s*#' -e '^\s*$' "$here/packages-$list.txt")
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0

if [[ "$(id -u)" -eq 0 ]]; then
  as=()
elif command -v sudo >/dev/null 2>&1; then
  echo "Installing the missing Debian packages with sudo: ${missing[*]}"
  as=(sudo)
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Installing them needs root: run this again as root, or install sudo, or install them yourself." >&2
  exit 1
fi
"${as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
