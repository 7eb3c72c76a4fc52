#!/usr/bin/env bash
# Process start -> name dialog mapped, measured RUNS times under a virtual X server, with SDL's
# dummy sound driver. Prints the median and the largest time.
# Usage: bench/startup_to_dialog.sh [RUN_DIR=build/run] [RUNS=10]
#
# The end is the X server's MapNotify for the dialog, read from `xev` watching the root window:
# the moment the dialog is on screen, just before the program paints it for the first time. No
# polling, so nothing else competes with the starting program for the two cores (a loop
# starting `xdotool` every few milliseconds added about 100 ms), but also no sight of the paint.
set -euo pipefail
run_dir="$(cd "${1:-build/run}" && pwd)"
runs="${2:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"; [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true' EXIT
cp "$run_dir"/{terrain.bmp,snow512.jpg,detailmap.jpg,darkgold_font.bmp,killer.3ds,DB2.mid,launch.wav} "$work"
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r display <&3
export DISPLAY=":$display" SDL_AUDIODRIVER=dummy
python3 - "$run_dir/zarven3d" "$work" "$runs" <<'PY'
import queue, subprocess, sys, threading, time

program, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])


def watch_root():
    """xev on the root window, its lines in a queue with the time each arrived."""
    for _ in range(50):
        xev = subprocess.Popen(["xev", "-root", "-event", "substructure", "-event", "property"],
                               stdout=subprocess.PIPE, text=True)
        lines = queue.Queue()

        def read(xev=xev, lines=lines):
            for line in xev.stdout:
                lines.put((time.monotonic(), line))

        threading.Thread(target=read, daemon=True).start()
        # xev is listening once it reports a property set on the root window.
        while xev.poll() is None:
            subprocess.run(["xprop", "-root", "-f", "ZARVEN_BENCH", "8s", "-set", "ZARVEN_BENCH", "ready"],
                           check=True)
            try:
                while not lines.get(timeout=0.2)[1].startswith("PropertyNotify"):
                    pass
                return xev, lines
            except queue.Empty:
                continue
        time.sleep(0.2)  # xev could not connect (a busy server): start it again
    sys.exit("xev could not watch the display")


times = []
for _ in range(runs):
    xev, lines = watch_root()
    while not lines.empty():
        lines.get()
    start = time.monotonic()
    game = subprocess.Popen([program], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while True:
        mapped, line = lines.get(timeout=30)
        if line.startswith("MapNotify"):
            window = lines.get(timeout=5)[1].split("window ")[1].split(",")[0]
            break
    name = subprocess.run(["xdotool", "getwindowname", str(int(window, 16))],
                          capture_output=True, text=True).stdout.strip()
    game.terminate()
    game.wait()
    xev.terminate()
    xev.wait()
    if name != "Namen eingeben":
        sys.exit(f"the first window on screen was {name!r}, not the name dialog")
    times.append((mapped - start) * 1000)
times.sort()
print("process start -> name dialog mapped (before its first paint; dummy sound driver): "
      "median %d ms, max %d ms (%d runs)" % (times[(len(times) - 1) // 2], times[-1], len(times)))
PY
