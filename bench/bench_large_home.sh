#!/usr/bin/env bash
# Times the scan on a generated home of ten million files, against the same scan on a home of
# one million, in a file system made for it: a loop-mounted ext4 image with enough inodes.
#
#     sudo bash bench/bench_large_home.sh [files=10000000] [runs=3] [keep]
#
# Needs root (loop mount), about 11 GB free where the image goes (DUSTORIA_BENCH_IMAGE_DIR,
# default /var/tmp) and about 25 minutes on two cores. The image is removed at the end unless
# a third argument `keep` is given. Prints bench_scan.py's table (dustoria, du -sb, the floor
# walker) with the scan's peak memory.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-10000000}
runs=${2:-3}
keep=${3:-}
dir=${DUSTORIA_BENCH_IMAGE_DIR:-/var/tmp}

# The generator makes about 0.55 folders and a few links per file; every entry takes an inode,
# and every folder at least one block (1 KiB blocks keep the image small). With 1 KiB blocks a
# file system holds at most one inode per KiB, which sets the image's (sparse) size; what it
# really takes is the inode tables and the folders' blocks.
inodes=$(( files * 17 / 10 ))
image="$dir/dustoria-large-home.img"
size_kib=$(( inodes + 1048576 ))
need_kib=$(( inodes / 4 + files * 6 / 10 + 1048576 ))
avail_kib=$(df -k --output=avail "$dir" | tail -1)
if [ ! -f "$image" ] && [ "$avail_kib" -lt "$need_kib" ]; then
    echo "bench_large_home: $dir has $((avail_kib / 1024)) MiB free, needs $((need_kib / 1024)) MiB" >&2
    exit 1
fi
mnt=$(mktemp -d /tmp/dustoria-large-home-XXXXXX)
device=
cleanup() {
    mountpoint -q "$mnt" && umount "$mnt"
    [ -n "$device" ] && losetup -d "$device"
    rmdir "$mnt"
    [ "$keep" = keep ] || rm -f "$image"
}
trap cleanup EXIT

if [ ! -f "$image" ]; then
    truncate -s "${size_kib}K" "$image"
    mkfs.ext4 -q -F -b 1024 -N "$inodes" -O ^has_journal -E lazy_itable_init=1 "$image"
    fresh=1
fi
# Direct I/O to the image: otherwise the page cache holds every block twice (the image file's
# and the loop device's), and a home that would stay in memory is read again on every run.
device=$(losetup -f --show --direct-io=on "$image")
mount -o noatime "$device" "$mnt"
df -i "$mnt" | tail -1 | awk '{ printf "inodes: %s in all, %s free\n", $2, $4 }'
if [ "${fresh:-}" = 1 ]; then
    /usr/bin/time -f "generated in %e s" python3 bench/make_home.py "$mnt/home" --files "$files"
fi
python3 bench/bench_scan.py "$mnt/home" --runs "$runs" --walker-threads 2 \
    --without gdu --without one-core ${DUSTORIA:+--dustoria "$DUSTORIA"} ${WALKER:+--walker "$WALKER"}
