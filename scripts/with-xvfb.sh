#!/usr/bin/env bash
# Runs a command under a virtual X server of its own (1024 x 768, 24 bits, or the screen that
# ZARVEN_XVFB_SCREEN gives, such as 1920x1080x24) and stops the server afterwards. Xvfb picks a
# free display number itself and reports it (-displayfd), so runs side by side never pick the
# same one, as guessing a free number (xvfb-run -a) can. The command sees only that server.
# Usage: scripts/with-xvfb.sh COMMAND [ARGUMENTS...]; exits with the command's status.
set -euo pipefail
[[ $# -gt 0 ]] || { echo "usage: $0 COMMAND [ARGUMENTS...]" >&2; exit 2; }
work="$(mktemp -d)"
xvfb=""
stop() {
  if [[ -n "$xvfb" ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap stop EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${ZARVEN_XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
# The number arrives once the server accepts clients; end of file means it did not start.
read -r number <"$work/display" || true
[[ -n "${number:-}" ]] || { echo "$0: Xvfb did not start" >&2; exit 1; }
status=0
# On that server, whatever desktop session the caller is in: SDL would otherwise follow a
# Wayland session's variables to the compositor.
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$number" "$@" || status=$?
exit "$status"
