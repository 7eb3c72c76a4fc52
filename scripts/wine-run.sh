#!/usr/bin/env bash
# Runs a Windows program under wine, quietly, in a wine prefix kept beside the build
# ($ZARVEN_WINEPREFIX, else ~/.cache/zarven3d-windows/wine): made once (the first start takes
# some seconds), then shared by every run. Its exit status is the program's.
# Usage: bash scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
export WINEPREFIX="${ZARVEN_WINEPREFIX:-${ZARVEN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarven3d-windows}/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No prompts to install .NET or Gecko into a new prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
