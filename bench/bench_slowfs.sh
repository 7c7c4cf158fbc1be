#!/usr/bin/env bash
# Times the scan on a home where every metadata request waits like a round trip to a file
# server: a FUSE view (bench/slowfs.c) of a generated home, in a private mount namespace.
#
#     sudo bash bench/bench_slowfs.sh [files=20000] [delay_us=500] [runs=3]
#
# Installs fuse3 and libfuse3-dev when missing, builds slowfs and the Release program (through
# bench_scan.py), and prints bench_scan.py's table for the slow view: dustoria, du -sb and the
# floor walker with 2, 8 and 32 threads. Needs root for the mount.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-20000}
delay=${2:-500}
runs=${3:-3}

missing=()
command -v fusermount3 >/dev/null || missing+=(fuse3)
pkg-config --exists fuse3 2>/dev/null || missing+=(libfuse3-dev)
command -v pkg-config >/dev/null || missing+=(pkg-config)
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
fi

mkdir -p build/release
gcc -O2 -Wall -Wextra bench/slowfs.c $(pkg-config fuse3 --cflags --libs) -o build/release/slowfs

home=/tmp/dustoria-slowfs-home-$files
[ -d "$home" ] || python3 bench/make_home.py "$home" --files "$files"
mountpoint=$(mktemp -d /tmp/dustoria-slowfs-XXXXXX)

# The mount lives only in this namespace: nothing is left mounted if the run is interrupted.
unshare -m --propagation private bash -euc '
    build/release/slowfs "$1" "$2" -o delay_us="$3",max_threads=64,allow_other -f &
    for _ in $(seq 50); do mountpoint -q "$2" && break; sleep 0.1; done
    mountpoint -q "$2"
    echo "slowfs: $1 through $2, ${3} us per request"
    python3 bench/bench_scan.py "$2" --runs "$4" --without gdu --without one-core \
        --walker-threads 2,8,32
    fusermount3 -u "$2"
' slowfs "$home" "$mountpoint" "$delay" "$runs"
rmdir "$mountpoint"
