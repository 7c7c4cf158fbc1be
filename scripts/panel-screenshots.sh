#!/usr/bin/env bash
# Saves the tray panel in its main states (before a scan, empty scan, results, scanning,
# recorded run) as PNGs into docs/screenshots/, from the interface tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/dev}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target dustoria_quicktest
mkdir -p docs/screenshots
DUSTORIA_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QUICK_CONTROLS_STYLE=Basic \
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/ui/dustoria_quicktest" -input tests/ui/tst_menubarview.qml
ls docs/screenshots/panel-*.png
