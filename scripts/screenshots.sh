#!/usr/bin/env bash
# Renders the README's screenshots into docs/screenshots/: the interface test
# tests/ui/tst_screenshots.qml shows the main window on each screen and the tray panel in each
# state over a synthetic home (sparse files, so it costs no disk), under Xvfb, and saves each at
# its size.
#   bash scripts/screenshots.sh [build-dir]   (default build/dev, configured if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target dustoria_quicktest >/dev/null
mkdir -p docs/screenshots
DUSTORIA_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QUICK_CONTROLS_STYLE=Basic \
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/ui/dustoria_quicktest" -input tests/ui/tst_screenshots.qml
