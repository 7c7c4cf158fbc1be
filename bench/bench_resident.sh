#!/usr/bin/env bash
# The window process's memory while it waits in the tray and while its window is up, and the
# time the window takes to be made again. See bench/README.md ("Resident memory").
#
#   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
#       bash bench/bench_resident.sh [--build build/rel] [--cycles 20] [--software|--opengl] [--panel] HOME_DIR
#
# With --panel an XEmbed tray (trayer) holds the icon, and the panel is opened from it and closed
# again at the end.
set -euo pipefail

build=build/rel
cycles=20
home=
panel=
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --cycles) cycles=$2; shift 2 ;;
    --software) export QT_QUICK_BACKEND=software; shift ;;
    --opengl) export QT_QUICK_BACKEND=rhi; shift ;;
    --panel) panel=1; shift ;;
    -h | --help) sed -n 2,10p "$0"; exit 0 ;;
    *) home=$1; shift ;;
    esac
done
[ -n "$home" ] && [ -d "$home" ] || { echo "usage: $0 [--build DIR] [--cycles N] [--software|--opengl] [--panel] HOME_DIR" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "needs a display and a session bus (see the top of $0)" >&2; exit 2; }
command -v xdotool > /dev/null || { echo "needs xdotool" >&2; exit 2; }
[ -z "$panel" ] || command -v trayer > /dev/null || { echo "--panel needs trayer" >&2; exit 2; }
exe=$(readlink -f "$build/bin/dustoria")
[ -x "$exe" ] || { echo "no $build/bin/dustoria: build it first" >&2; exit 2; }

# The generated home is scanned as the user's; the program's own settings and state go aside.
work=$(mktemp -d)
trayer_pid=
trap '[ -z "${BENCH_SHOW_LOG:-}" ] || cat "$log" >&2; kill "$pid" $trayer_pid 2> /dev/null || true; wait "$pid" 2> /dev/null || true; rm -rf "$work"' EXIT
export HOME=$(readlink -f "$home") XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
unset XDG_CACHE_HOME XDG_DATA_HOME
export QT_LOGGING_RULES="dustoria.window.debug=true;dustoria.memory.debug=true;dustoria.scan.debug=true"
log=$work/log
# The scan logs one line per category; an empty home tells how many categories there are.
mkdir -p "$work/empty"
categories=$(HOME=$work/empty "$exe" scan 2>&1 | grep -c ' found ' || true)

# Kilobytes from the kernel's sum over every mapping.
memory() {
    awk '/^Rss:/ { rss = $2 } /^Pss:/ { pss = $2 }
         END { printf "RSS %6.1f MiB   PSS %6.1f MiB", rss / 1024, pss / 1024 }' "/proc/$pid/smaps_rollup"
}
report() { printf '%-34s %s\n' "$1" "$(memory)"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
# Returns once the process used no CPU for `quiet` tenths of a second in a row.
settle() {
    local quiet=${1:-10} last now still=0
    last=$(cpu_ticks)
    while [ "$still" -lt "$quiet" ]; do
        sleep 0.1
        now=$(cpu_ticks)
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; fi
        last=$now
    done
}
frames() { grep -c 'first frame after' "$log" || true; }
# A second launch hands over to the running one, which makes its window and shows it.
open_window() {
    local before
    before=$(frames)
    "$exe" > /dev/null 2>&1
    until [ "$(frames)" -gt "$before" ]; do sleep 0.05; done
    # The window's ambient motion plays for 15 s after it opens (Motion), longer than the
    # opening itself: a fixed pause instead of waiting for it to rest.
    sleep 2
}
# The window has the focus after it opened (no window manager under Xvfb): Ctrl+W closes it.
close_window() {
    xdotool key ctrl+w
    settle 10
}

# The tray's bar, before the program starts, so that its icon docks there.
if [ -n "$panel" ]; then
    trayer --edge top --align right --height 28 --SetDockType true > /dev/null 2>&1 &
    trayer_pid=$!
    for _ in $(seq 300); do
        xwininfo -root -children | grep -q '("panel" "trayer")' && break
        sleep 0.1
    done
fi

# Without either flag the program chooses: software without a graphics device, else OpenGL.
echo "backend: ${QT_QUICK_BACKEND:-chosen by the program}   home: $HOME"
"$exe" --background > "$log" 2>&1 &
pid=$!
# Started in the background, it hands back what start-up ran once that has settled (a build
# before that never says so: 10 s at most).
for _ in $(seq 50); do
    grep -q 'code pages handed back' "$log" && break
    sleep 0.2
done
settle 20
report "idle, started in the background"

open_window
report "window open"
xdotool key F5
until [ "$(grep -c ' found ' "$log" || true)" -ge "$categories" ]; do sleep 0.2; done
sleep 2
report "after the scan, window open"
close_window
report "closed after the scan"

for _ in $(seq "$cycles"); do
    open_window
    close_window
done
report "closed after $cycles open/close"

if [ -n "$panel" ]; then
    bar=$(xwininfo -root -children | awk 'index($0, "(\"panel\" \"trayer\")") {print $1; exit}')
    icon=$(xwininfo -tree -id "$bar" | awk 'index($0, "(\"dustoria\"") {print $1; exit}')
    read -r ix iy iw ih < <(xwininfo -id "$icon" | awk '/Absolute upper-left X:/ {x=$4}
        /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
    for _ in $(seq 300); do
        xdotool search --onlyvisible --name "^Dustoria panel" > /dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 2
    settle 10
    report "panel open"
    xdotool key Escape
    settle 10
    report "panel closed"
fi

echo "open to first frame of the window (ms; the first is made at the first opening):"
sed -n 's/.*first frame after \([0-9]*\) ms.*/\1/p' "$log" > "$work/frames"
if [ -s "$work/frames" ]; then
    printf '  first %s   median %s   max %s   (%s openings)\n' "$(head -n1 "$work/frames")" \
        "$(sort -n "$work/frames" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')" \
        "$(sort -n "$work/frames" | tail -n1)" "$(wc -l < "$work/frames")"
    echo "  all: $(tr '\n' ' ' < "$work/frames")"
fi
echo "largest mappings while closed (RSS kB):"
awk '/^[0-9a-f]+-[0-9a-f]+ / { name = $6 == "" ? "[anon]" : $6 } /^Rss:/ { rss[name] += $2 }
     END { for (n in rss) printf "%8d  %s\n", rss[n], n }' "/proc/$pid/smaps" | sort -rn | head -12
