#!/usr/bin/env bash
# Checks the accessibility tree (AT-SPI) of the schedule and developer tools screens: shows the
# main window on them under Xvfb, on a private session bus with the accessibility bus running,
# in a temporary home with stand-in docker and brew programs, and walks the tree with
# scripts/a11y-check.py (python3-pyatspi).
#   bash scripts/a11y-check.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
runner=$PWD/$build/tests/ui/dustoria_quicktest
[ -x "$runner" ] || { echo "build $runner first" >&2; exit 2; }

if [ -z "${DUSTORIA_A11Y_INNER:-}" ]; then
    export DUSTORIA_A11Y_INNER=1
    exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$@"
fi

trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QUICK_CONTROLS_STYLE=Basic \
    "$runner" -input tests/ui/shots/a11y_host.qml >/dev/null 2>&1 &
/usr/bin/python3 scripts/a11y-check.py Dustoria
