#!/usr/bin/env bash
# Starts Dustoria under Xvfb with the accessibility bus, opens the panel from the sidebar (there
# is no tray under Xvfb) and prints the panel's AT-SPI tree; fails when a control has no name.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/dev}
cmake --build "$build" --target dustoria >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    sleep 1
    "$0/bin/dustoria" &
    app=$!
    status=0
    /usr/bin/python3 scripts/a11y-tree.py --press "Show status panel" --window "Dustoria panel" || status=$?
    kill $app
    exit $status
' "$build"
