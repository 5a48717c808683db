#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages Kestrune needs to build and run, on Debian 12 and 13; with
# --tests, also those its tests and checks need. Nothing is downloaded from anywhere but
# Debian's archive.
#   scripts/install-deps.sh [--tests]
set -euo pipefail

packages=(
    # build (the developer preset also configures the tests, some of which use Qt's private
    # headers)
    cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev
    # the name display's Kai faces, and a CJK face for everything else
    fonts-arphic-gkai00mp fonts-arphic-ukai fonts-noto-cjk
    # the home-page link opens the browser through xdg-open
    xdg-utils
)
test_packages=(
    # the fuzz target: clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-dev
    # real-window tests: X server, window manager, input, accessibility bus
    xvfb xauth openbox xdotool x11-utils imagemagick
    at-spi2-core dbus-x11 python3-pyatspi python3-gi
    # Wayland sessions: a compositor with XWayland, and Qt's Wayland platform
    weston xwayland qt6-wayland
    # the screen reader, the settings store it reads, and a sound output that needs no device
    orca dconf-gsettings-backend speech-dispatcher-audio-plugins
    # desktop integration checks, and the Debian package (its library dependencies need file;
    # its time stamps are the commit's, which git tells)
    desktop-file-utils dpkg-dev file git
)

case ${1:-} in
"") ;;
--tests) packages+=("${test_packages[@]}") ;;
*) echo "usage: install-deps.sh [--tests]" >&2; exit 2 ;;
esac

"$(dirname "$0")/apt-install.sh" "${packages[@]}"
