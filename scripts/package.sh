#!/usr/bin/env bash
# Builds the Debian package dustoria_VERSION_ARCH.deb into the current folder: a Release build
# with Debian's hardening flags, then `cpack -G DEB`. Install it with
#   sudo apt install ./dustoria_*.deb
set -euo pipefail
out=$PWD
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build/package
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSTORIA_BUILD_TESTS=OFF \
    -DDUSTORIA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/dustoria_*.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build" >/dev/null
deb=$(ls "$build"/dustoria_*.deb)
cp "$deb" "$out/"
echo "Built $out/$(basename "$deb")"
