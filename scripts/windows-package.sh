#!/usr/bin/env bash
# Makes the Windows packages from a staged folder (what `cmake --install` of the Windows build
# puts into a folder: zarven3d.exe, its DLLs, the seven data files, locale\, README-Windows.txt
# and LICENSE.txt):
#   OUTDIR/zarven3d-VERSION-windows-x64.zip   the portable copy, in a folder zarven3d-VERSION
#   OUTDIR/zarven3d-VERSION-setup.exe         the installer (dist/windows/zarven3d.nsi)
# ICON is the installer's own icon (the build's zarven3d.ico); without it, NSIS's own.
# The zip's file times are SOURCE_DATE_EPOCH's, else the last commit's when this is a git
# checkout; the same folder then gives the same zip, byte for byte. Prints both paths.
# Usage: bash scripts/windows-package.sh STAGE_DIR OUTDIR VERSION [ICON]
set -euo pipefail
shopt -s inherit_errexit
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ $# -lt 3 || $# -gt 4 ]]; then
  echo "usage: $0 STAGE_DIR OUTDIR VERSION [ICON]" >&2
  exit 2
fi
stage="$1" out="$2" version="$3" icon="${4:-}"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "$0: version $version is not three numbers (1.2.3)" >&2; exit 2; }
[[ -d "$stage" ]] || { echo "$0: $stage: no such folder" >&2; exit 1; }
[[ -z "$icon" || -f "$icon" ]] || { echo "$0: $icon: no such file" >&2; exit 1; }
for tool in makensis python3; do
  command -v "$tool" >/dev/null || {
    echo "$0: $tool is missing: bash scripts/install-packages.sh windows installs it" >&2
    exit 1
  }
done
stage="$(cd "$stage" && pwd)"
# The installer's script names the staged files by this path inside its own quotes.
if [[ "$stage" == *[\"\'\`\*\?]* ]]; then
  echo "$0: $stage: the installer cannot be made from a folder whose path holds quotes, * or ?" >&2
  exit 1
fi
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]] && git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH="$(git -C "$root" -c safe.directory='*' log -1 --format=%ct)"
  export SOURCE_DATE_EPOCH
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"

zip="$out/zarven3d-$version-windows-x64.zip"
python3 "$root/dist/windows/staged.py" zip "$stage" "$zip" "zarven3d-$version"

setup="$out/zarven3d-$version-setup.exe"
# Written under another name first: a failed run leaves no installer that looks finished.
options=(-V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DSTAGE=$stage" "-DOUTFILE=$setup.partial")
[[ -z "$icon" ]] || options+=("-DICON=$(cd "$(dirname "$icon")" && pwd)/$(basename "$icon")")
rm -f "$setup"
makensis "${options[@]}" "$root/dist/windows/zarven3d.nsi"
mv "$setup.partial" "$setup"
echo "$zip"
echo "$setup"
