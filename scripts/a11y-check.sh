#!/usr/bin/env bash
# Checks the accessibility tree (AT-SPI) of the schedule and developer tools screens: starts
# Dustoria under Xvfb on a private session bus with the accessibility bus running, in a
# temporary home with stand-in docker and brew programs, then walks the tree with
# scripts/a11y-check.py (python3-pyatspi).
#   bash scripts/a11y-check.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
app=$PWD/$build/bin/dustoria
[ -x "$app" ] || { echo "build $app first" >&2; exit 2; }

if [ -z "${DUSTORIA_A11Y_INNER:-}" ]; then
    export DUSTORIA_A11Y_INNER=1
    exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

home=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -p "$home/fakebin"
printf '#!/bin/sh\necho "Total reclaimable space: 1.2GB"\n' >"$home/fakebin/docker"
printf '#!/bin/sh\necho "==> This operation would free approximately 80MB of disk space."\n' >"$home/fakebin/brew"
chmod +x "$home/fakebin/docker" "$home/fakebin/brew"
# Shell functions win over the runner's search-path prefix, whatever the machine has installed.
cat >"$home/.profile" <<'PROFILE'
PATH="$HOME/fakebin:$PATH"; export PATH
docker() { "$HOME/fakebin/docker" "$@"; }
brew() { "$HOME/fakebin/brew" "$@"; }
PROFILE
cp "$home/.profile" "$home/.bash_profile"
cp "$home/.profile" "$home/.zprofile"

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 1
HOME=$home QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QUICK_CONTROLS_STYLE=Basic "$app" >/dev/null 2>&1 &
/usr/bin/python3 scripts/a11y-check.py dustoria
