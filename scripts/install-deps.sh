#!/usr/bin/env bash
# Installs what Dustoria needs to build, run and test on Debian 12, skipping what is present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-tools-dev-tools
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript qml6-module-qtquick
    qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtquick-controls
    qml6-module-qtquick-templates qml6-module-qtquick-shapes qml6-module-qt5compat-graphicaleffects
    qml6-module-qttest qml6-module-qtquick-dialogs fonts-material-design-icons-iconfont
    xvfb xauth dbus dbus-x11 libgl1-mesa-dri imagemagick x11-utils
    libglib2.0-bin gvfs at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
    tzdata
    dpkg-dev fakeroot file lintian desktop-file-utils appstream groff-base e2fsprogs
    dunst weston qt6-wayland trayer xdotool
    clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
