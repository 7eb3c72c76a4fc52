#!/usr/bin/env bash
# Runs a Windows program under wine, quietly, in a wine prefix kept beside the build
# ($ZARVEN_WINEPREFIX, else ~/.cache/zarven3d-windows/wine): made once (the first start takes
# some seconds), then shared by every run. Its exit status is the program's. It returns only
# when the prefix's wine server has ended too: wine's desktop process stays bound to the X
# display of the program that started it, and the next run may have a display of its own.
# Usage: bash scripts/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
export WINEPREFIX="${ZARVEN_WINEPREFIX:-${ZARVEN_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarven3d-windows}/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine turns Windows' file names into this machine's through the locale's character set: UTF-8,
# whatever the caller's locale, so that a name beyond ASCII can be made.
export LC_ALL=C.UTF-8
# No prompts to install .NET or Gecko into a new prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
status=0
wine "$@" || status=$?
wineserver -w
exit "$status"
