#!/usr/bin/env bash
# Screenshots of the schedule and developer tools screens into docs/screenshots, taken in the
# main window under Xvfb with stand-in tools in a temporary home.
#   bash scripts/screenshots-screens.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
cmake --build "$build" --target dustoria_quicktest >/dev/null
out=docs/screenshots
mkdir -p "$out"
src=$PWD/tests/ui/shots/shots_screens.qml
runner=$PWD/$build/tests/ui/dustoria_quicktest
cd "$out"
QT_QUICK_CONTROLS_STYLE=Basic dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
    "$runner" -input "$src" >/dev/null
ls -1 schedule-*.png devtools-*.png
