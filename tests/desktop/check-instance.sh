#!/usr/bin/env bash
# One window per session, with the real program on a private X server: started in the
# background (no tray under Xvfb, so no window), a second launch ends at once with status 0 and
# the first one shows its window; an instance killed with SIGKILL does not keep a new one out.
# The same without a session bus, where a second launch can only say that one runs.
#
# Usage: check-instance.sh DUSTORIA
dustoria=$(realpath "$1")
. "$(dirname "$0")/../common/session.sh"

make_home
start_xvfb
start_session_bus
export QT_QUICK_CONTROLS_STYLE=Basic QT_DISABLE_SHADER_DISK_CACHE=1

has_window() { xwininfo -root -tree 2>/dev/null | grep -q '"Dustoria"'; }
owns_name() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:io.github.dustoria.Dustoria 2>/dev/null |
        grep -q 'boolean true'
}

# Starts the program with the arguments given, in the background; its pid in $started.
start() {
    "$dustoria" "$@" >>"$work/app.log" 2>&1 &
    started=$!
    started_pids+=($started)
}

# A later launch: it must end by itself, with status 0; prints what it said.
second_launch() {
    local status=0 begin=$EPOCHREALTIME
    timeout 30 "$dustoria" >"$work/second.log" 2>&1 || status=$?
    [ $status -eq 0 ] || fail "a second launch ended with status $status: $(cat "$work/second.log")"
    echo "second launch: ended with 0 after $(awk "BEGIN { printf \"%.2f\", $EPOCHREALTIME - $begin }") s" >&2
    cat "$work/second.log"
}

# --- On the session bus -------------------------------------------------------------------
start --background
first=$started
wait_for owns_name 60 || fail "the background instance never took its name: $(cat "$work/app.log")"
sleep 2
has_window && fail "started with --background, a window appeared"
said=$(second_launch)
[ -z "$said" ] || fail "a handed-over launch said: $said"
wait_for has_window 60 || fail "the running instance did not show its window"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
echo "ok: a second launch hands over to the background instance, which shows its window"

kill -KILL "$first"
wait "$first" 2>/dev/null || true
wait_for '! has_window' 30 || fail "the killed instance's window stayed"
start
wait_for has_window 60 || fail "after SIGKILL, a new instance did not open its window: $(cat "$work/app.log")"
second_launch >/dev/null
kill -KILL "$started"
wait "$started" 2>/dev/null || true
echo "ok: a killed instance does not block a new one"

# --- Without a session bus ----------------------------------------------------------------
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
wait_for '! has_window' 30 || fail "a window stayed from before"
start
first=$started
wait_for has_window 60 || fail "without a bus, no window appeared: $(cat "$work/app.log")"
said=$(second_launch)
[ "$said" = "Dustoria is already running" ] || fail "without a bus, a second launch said: $said"
echo "ok: without a bus, a second launch says '$said'"

kill -KILL "$first"
wait "$first" 2>/dev/null || true
wait_for '! has_window' 30 || fail "the killed instance's window stayed"
start
wait_for has_window 60 || fail "without a bus, after SIGKILL, no new window: $(cat "$work/app.log")"
echo "ok: without a bus, a killed instance does not block a new one"
