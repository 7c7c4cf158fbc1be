#!/usr/bin/env bash
# Runs one interface test on an X server and session bus of its own and ends both afterwards, so
# interface tests run side by side without taking each other's focus, windows or bus names.
#
# Usage: on-own-display.sh COMMAND [ARGUMENT...]
. "$(dirname "$0")/session.sh"

start_xvfb
start_session_bus
status=0
"$@" || status=$?
exit "$status"
