# Shared by the shell tests (packaging, desktop): a temporary folder, a home in it, a private X
# server and session bus of their own (so tests can run side by side with the interface tests),
# a window check, and clean-up of everything started.
set -euo pipefail

started_pids=()
work=$(mktemp -d "${TMPDIR:-/tmp}/dustoria-test.XXXXXX")

cleanup() {
    local pid
    for pid in "${started_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A fresh home with its XDG folders inside it; exported for everything started after.
make_home() {
    export HOME=$work/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
    export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
}

# Waits up to $2 seconds for the command $1 (a string for eval) to succeed.
wait_for() {
    local deadline=$((SECONDS + $2))
    until eval "$1"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# An X server of this test's own; exports DISPLAY.
start_xvfb() {
    local fifo=$work/xvfb.display
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$fifo" 2>"$work/xvfb.log" &
    started_pids+=($!)
    wait_for "[ -s '$fifo' ]" 30 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(head -n1 "$fifo")
}

# A session bus of this test's own; exports DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
    local file=$work/bus.address
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$file" 2>"$work/bus.log" &
    started_pids+=($!)
    wait_for "[ -s '$file' ]" 30 || fail "dbus-daemon did not start"
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$file")
}

# Starts the window of the program $1 on $DISPLAY, waits for it to be mapped and checks that a
# screenshot of the screen shows more than a blank background. $2 names the screenshot.
check_window() {
    local program=$1 shot=$work/$2.png
    QT_QUICK_CONTROLS_STYLE=Basic "$program" >"$work/$2.log" 2>&1 &
    local pid=$!
    started_pids+=($pid)
    wait_for "xwininfo -root -tree 2>/dev/null | grep -q '\"Dustoria\"'" 60 ||
        fail "$program: no Dustoria window appeared: $(cat "$work/$2.log")"
    # The first frames come after the window is mapped: wait until the picture stops being one
    # colour (a blank screen) or the time runs out.
    local colours=0 deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ]; do
        import -window root "$shot"
        colours=$(convert "$shot" -format '%k' info:)
        [ "$colours" -lt 200 ] || break
        sleep 0.5
    done
    [ "$colours" -ge 200 ] || fail "$program: the window looks blank ($colours colours in $shot)"
    kill -0 "$pid" 2>/dev/null || fail "$program: the window closed by itself"
    [ -z "${DUSTORIA_TEST_SHOTS:-}" ] || cp "$shot" "$DUSTORIA_TEST_SHOTS/"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "ok: $program opened its window ($colours colours on screen)"
}
