#!/usr/bin/env bash
# Builds the Debian package dustoria_VERSION_ARCH.deb into the current folder: a Release build
# with Debian's hardening flags, then `cpack -G DEB`. Install it with
#   sudo apt install ./dustoria_*.deb
set -euo pipefail
out=$PWD
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build/package
# Debian's compiler and linker flags with every hardening feature (bindnow included); given on
# the command line so that a later run with other flags reconfigures.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUSTORIA_BUILD_TESTS=OFF \
    -DDUSTORIA_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/dustoria_*.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build" >/dev/null
deb=$(ls "$build"/dustoria_*.deb)
cp "$deb" "$out/"
echo "Built $out/$(basename "$deb")"
