#!/usr/bin/env bash
# What the window costs while nobody uses it: the process's CPU time and the frames it renders
# over a stretch of time on each screen, once it was left alone. See bench/README.md ("An idle
# window").
#
#   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
#       bash bench/bench_idle.sh [--build build/rel] [--wait 25] [--seconds 10] HOME_DIR
#
# --wait must be longer than the window's ambient motion plays after an input (Motion's
# restAfter, 15 s) and a pulse's last round. With BENCH_SHOTS=DIR set, the screen is saved as
# DIR/<n>.png after each reading (ImageMagick's import).
set -euo pipefail

build=build/rel
wait_s=25
seconds=10
home=
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --wait) wait_s=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    -h | --help) sed -n 2,12p "$0"; exit 0 ;;
    *) home=$1; shift ;;
    esac
done
[ -n "$home" ] && [ -d "$home" ] || { echo "usage: $0 [--build DIR] [--wait S] [--seconds S] HOME_DIR" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "needs a display and a session bus (see the top of $0)" >&2; exit 2; }
command -v xdotool > /dev/null || { echo "needs xdotool" >&2; exit 2; }
exe=$(readlink -f "$build/bin/dustoria")
[ -x "$exe" ] || { echo "no $build/bin/dustoria: build it first" >&2; exit 2; }

# The generated home is scanned as the user's; the program's own settings and state go aside.
work=$(mktemp -d)
pid=
trap 'kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; rm -rf "$work"' EXIT
export HOME=$(readlink -f "$home") XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
unset XDG_CACHE_HOME XDG_DATA_HOME
# One line per frame the render loop swaps, and one per category the scan measured.
export QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true;dustoria.scan.debug=true"
export DUSTORIA_FIRST_FRAME=1
log=$work/log
mkdir -p "$work/empty"
categories=$(HOME=$work/empty "$exe" scan 2>&1 | grep -c ' found ' || true)

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
frames() { grep -c 'frame rendered' "$log" || true; }
shots=0
# Leaves the window alone for --wait seconds (or the given number), then reads its CPU time and
# frames over --seconds more.
measure() {
    local t0 t1 f0 f1
    sleep "${2:-$wait_s}"
    t0=$(cpu_ticks)
    f0=$(frames)
    sleep "$seconds"
    t1=$(cpu_ticks)
    f1=$(frames)
    awk -v name="$1" -v ticks=$((t1 - t0)) -v hz="$hz" -v s="$seconds" -v f=$((f1 - f0)) \
        'BEGIN { printf "%-36s CPU %5.1f%% of a core   %4d frames in %d s\n", name, 100 * ticks / hz / s, f, s }'
    if [ -n "${BENCH_SHOTS:-}" ]; then
        shots=$((shots + 1))
        import -window root "$BENCH_SHOTS/$shots.png"
    fi
}
# The window is 1100 x 720 at the top-left corner (no window manager under Xvfb); the sidebar
# scrolls, so rows are clicked with its list at the top or at the bottom.
sidebar() {
    xdotool mousemove 130 400
    local button=4
    [ "$1" = bottom ] && button=5
    for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool click "$button"; done
    sleep 0.5
}
click() { xdotool mousemove "$1" "$2" click 1; }

"$exe" > "$log" 2>&1 &
pid=$!
until grep -q '^first frame' "$log"; do
    kill -0 "$pid" 2> /dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.1
done
echo "left alone ${wait_s} s before each reading; home: $HOME"
# Right after the pointer moved (somewhere new: Qt drops a move that ends where the pointer
# was), as while someone uses the window.
xdotool mousemove 600 40
measure "overview, in use, before a scan" 1
measure "overview, before a scan"

# The window has the keyboard (no window manager): F5 scans.
xdotool key F5
until [ "$(grep -c ' found ' "$log" || true)" -ge "$categories" ]; do sleep 0.2; done
xdotool mousemove 640 80
measure "overview, in use, after a scan" 1
measure "overview, after a scan"

sidebar top
click 88 171
measure "category (User Caches)"

sidebar bottom
click 78 380
measure "schedule"
click 100 300
measure "developer tools"
click 86 426
measure "permissions"

# Without a tray the status panel opens from the chevron at the top of the sidebar.
click 232 29
measure "permissions, status panel open"
