#!/usr/bin/env bash
# A scheduled run's notification reaches a real notification server: dunst on a private X
# server and session bus receives what `dustoria schedule run` posts, and its history (read
# back with dunstctl) holds the right summary and body, for a clean run and for a run that
# skipped an item.
#
# Usage: check-notification.sh DUSTORIA
dustoria=$(realpath "$1")
. "$(dirname "$0")/../common/session.sh"

make_home
start_xvfb
start_session_bus
printf '[global]\n' >"$work/dunstrc" # dunst's defaults, whatever the machine's config says
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
started_pids+=($!)
wait_for "dunstctl count >/dev/null 2>&1" 30 || fail "dunst did not start: $(cat "$work/dunst.log")"

"$dustoria" schedule set --categories "User Caches" >/dev/null

# Runs the schedule once and prints the body of the notification dunst received for it.
run_and_read_back() {
    local status=0
    "$dustoria" schedule run >"$work/run.out" 2>&1 || status=$?
    echo "schedule run: exit $status: $(cat "$work/run.out")" >&2
    dunstctl close-all # dunst keeps a notification in its history once it is closed
    wait_for "[ \$(dunstctl count history) -ge $1 ]" 10 || fail "dunst received no notification"
    dunstctl history | python3 -c '
import json, sys
newest = json.load(sys.stdin)["data"][0][0]
summary, app = newest["summary"]["data"], newest["appname"]["data"]
assert summary == "Dustoria" and app == "Dustoria", (summary, app)
sys.stdout.write(newest["body"]["data"])'
}

mkdir -p "$HOME/.cache/example-app"
head -c 40960 /dev/urandom >"$HOME/.cache/example-app/blob"
body=$(run_and_read_back 1)
[ "$body" = "Moved 41 kB to the Trash • 1 item" ] || fail "clean run: dunst got body '$body'"
echo "ok: clean run: '$body'"

# An item that cannot be moved (immutable: not even root may rename it) is skipped and said so
# on the body's second line. File systems without the attribute (tmpfs) cannot show this.
mkdir -p "$HOME/.cache/example-app" "$HOME/.cache/stuck-app"
head -c 40960 /dev/urandom >"$HOME/.cache/example-app/blob"
head -c 4096 /dev/urandom >"$HOME/.cache/stuck-app/blob"
if ! chattr +i "$HOME/.cache/stuck-app" 2>/dev/null; then
    echo "skip: the skipped-item case needs a file system with the immutable attribute"
    exit 0
fi
trap 'chattr -i "$HOME/.cache/stuck-app"; cleanup' EXIT
body=$(run_and_read_back 2)
[ "$body" = $'Moved 41 kB to the Trash • 1 item\n1 skipped' ] ||
    fail "run with a skipped item: dunst got body '$body'"
echo "ok: run with a skipped item: '${body/$'\n'/\\n}'"
