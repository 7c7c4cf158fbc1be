#!/usr/bin/env bash
# The window opens under Wayland: Debian's weston with its headless backend (desktop shell,
# pixman renderer) runs as the compositor, Dustoria connects with QT_QPA_PLATFORM=wayland, and
# weston's own screenshooter shows a drawn window covering a large part of the screen.
#
# Usage: check-wayland.sh DUSTORIA
dustoria=$(realpath "$1")
. "$(dirname "$0")/../common/session.sh"

make_home
start_session_bus
# --debug lets weston-screenshooter take pictures; nothing else uses the debug protocol.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=800 \
    --shell=desktop-shell.so --socket=wayland-dustoria --idle-time=0 --no-config --debug \
    --log="$work/weston.log" 2>/dev/null &
started_pids+=($!)
export WAYLAND_DISPLAY=wayland-dustoria
wait_for "[ -S '$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY' ]" 30 ||
    fail "weston did not start: $(cat "$work/weston.log")"

# Takes a screenshot into $work/$1.png and prints how many colours it has.
shot() {
    local dir=$work/shots-$1
    mkdir -p "$dir"
    (cd "$dir" && rm -f ./*.png && weston-screenshooter) || fail "weston-screenshooter failed"
    mv "$dir"/*.png "$work/$1.png"
    convert "$work/$1.png" -format '%k' info:
}

# The shell's background and panel first, as the picture to compare with.
wait_for "[ \$(shot before) -gt 1 ]" 30 || fail "the desktop shell drew nothing"

# Qt 6.4's Wayland input context dereferences the seat that a headless weston does not have
# (it has no input devices); the compose input context keeps away from it.
QT_IM_MODULE=compose QT_QPA_PLATFORM=wayland QT_QUICK_CONTROLS_STYLE=Basic \
    "$dustoria" >"$work/app.log" 2>&1 &
app=$!
started_pids+=($app)

# Software rendering of the first frame can take seconds on a loaded machine: wait until the
# window covers at least a quarter of the screen.
changed=0
deadline=$((SECONDS + 90))
while [ $SECONDS -lt $deadline ]; do
    kill -0 "$app" 2>/dev/null || fail "dustoria exited under Wayland: $(cat "$work/app.log")"
    shot after >/dev/null
    changed=$(compare -metric AE -fuzz 2% "$work/before.png" "$work/after.png" null: 2>&1 || true)
    changed=$(printf '%.0f' "$changed")
    [ "$changed" -lt $((1280 * 800 / 4)) ] || break
    sleep 1
done
[ -z "${DUSTORIA_TEST_SHOTS:-}" ] || cp "$work/after.png" "$DUSTORIA_TEST_SHOTS/wayland-window.png"
[ "$changed" -ge $((1280 * 800 / 4)) ] ||
    fail "no window drawn under Wayland ($changed pixels changed): $(cat "$work/app.log")"
echo "ok: the window is drawn under Wayland ($changed of $((1280 * 800)) pixels changed)"
