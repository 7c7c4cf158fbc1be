#!/usr/bin/env bash
# Saves screenshots of the main window into docs/screenshots/: Dustoria runs under Xvfb on a
# small synthetic home (sparse files, so it costs no disk), scans it, visits the dashboard, a
# category, the permissions screen and the completion report (DUSTORIA_SCREENSHOTS).
# Usage: bash scripts/screenshots.sh [build-dir]   (default build/dev, built if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
if [ ! -x "$build/bin/dustoria" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target dustoria
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
make_file() { # path size
    mkdir -p "$(dirname "$home/$1")"
    truncate -s "$2" "$home/$1"
}
# User Caches: a few apps, one with a very long name.
make_file .cache/thumbnails/large/a.png 412000000
make_file .cache/mozilla/firefox/cache2/entries/0 1830000000
make_file .cache/fontconfig/cache-1 2400000
make_file .cache/mesa_shader_cache/index 96000000
make_file ".cache/com.example.a-very-long-application-identifier-that-goes-on-and-on.helper/blob" 23000000
make_file .cache/yarn-offline-mirror.tgz 310000000
for i in $(seq 1 40); do make_file ".cache/session-$i/data" $((i * 1700000)); done
make_file "$(printf '.cache/caf\xe9-latin1-name')" 5100000
# Developer caches.
make_file .cache/pip/http/0/1/wheel 820000000
make_file .cache/pip/selfcheck.json 4000
make_file .cache/huggingface/hub/models--bert-base/blobs/x 2600000000
make_file .cache/JetBrains/IntelliJIdea2024.1/caches/content.dat 1400000000
make_file .config/Code/CachedData/abc/chrome/js 180000000
make_file .ollama/models/blobs/sha256-1 4100000000
# The Trash.
make_file .local/share/Trash/files/old-project.zip 740000000
make_file .local/share/Trash/files/notes.txt 12000
mkdir -p "$home/.local/share/Trash/info"
# Old downloads.
make_file Downloads/installer-2023.iso 3200000000
touch -d '90 days ago' "$home/Downloads/installer-2023.iso"

mkdir -p docs/screenshots
out=$(pwd)/docs/screenshots
HOME="$home" XDG_CACHE_HOME= XDG_CONFIG_HOME= XDG_DATA_HOME= DUSTORIA_SCREENSHOTS="$out" \
    dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/dustoria" 2>&1 |
    grep -v -e XDG_RUNTIME_DIR -e 'Failed to set fd limit' || true
ls -1 "$out"
