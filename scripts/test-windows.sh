#!/usr/bin/env bash
# Builds the Windows program and its tests (scripts/build-windows.sh), then runs them under
# Wine: the test suites on Qt's offscreen platform, and the program's real window from the
# zip on a private X server with a window manager, with the UI Automation tools built beside
# the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(wine64 locales unzip python3 xvfb xauth openbox xdotool x11-utils imagemagick
    # the Chinese fonts the program asks for, and DejaVu for the offscreen tests
    fonts-arphic-gkai00mp fonts-arphic-ukai fonts-dejavu-core)
scripts/apt-install.sh "${packages[@]}"
# Wine takes file names in the locale's character set: the tests' Chinese Windows needs the
# Chinese UTF-8 locale, or no file named 名单.txt could be made.
if ! locale -a | grep -qx 'zh_CN.utf8'; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

scripts/build-windows.sh
ctest --test-dir build/windows/cmake --output-on-failure
tests/windows/window-test.sh build/windows/kestrune-windows-x86_64.zip \
    build/windows/cmake/tests/windows/uia
