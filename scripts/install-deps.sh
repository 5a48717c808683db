#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages Kestrune needs to build and run, on Debian 12 and 13; with
# --package, also those that making its Debian package needs; with --tests, also those its
# tests and checks need. Nothing is downloaded from anywhere but Debian's archive. With
# --list, it installs nothing and prints the packages it would install with the other
# options given, one a line (those already there too), so that they can be removed again:
#   scripts/install-deps.sh [--list] [--package | --tests]
#   sudo apt remove $(scripts/install-deps.sh --list --tests)
set -euo pipefail

packages=(
    # build (the developer preset also configures the tests, some of which use Qt's private
    # headers)
    cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-base-private-dev
    # Debian's build flags, hardening included (dpkg-buildflags)
    dpkg-dev
    # the name display's Kai faces, and a CJK face for everything else
    fonts-arphic-gkai00mp fonts-arphic-ukai fonts-noto-cjk
    # the home-page link opens the browser through xdg-open
    xdg-utils
)
package_packages=(
    # the Debian package's library dependencies need file; its time stamps are the commit's,
    # which git tells
    file git
)
test_packages=(
    "${package_packages[@]}"
    # the fuzz target: clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-dev
    # real-window tests: X server, window manager, input, accessibility bus
    xvfb xauth openbox xdotool x11-utils imagemagick
    at-spi2-core dbus-x11 python3-pyatspi python3-gi
    # Wayland sessions: a compositor with XWayland, and Qt's Wayland platform
    weston xwayland qt6-wayland
    # the screen reader, the settings store it reads, and a sound output that needs no device
    orca dconf-gsettings-backend speech-dispatcher-audio-plugins
    # desktop integration and software-centre checks
    desktop-file-utils appstream
)

list=0
if [ "${1:-}" = --list ]; then
    list=1
    shift
fi
case ${1:-} in
"") ;;
--package) packages+=("${package_packages[@]}") ;;
--tests) packages+=("${test_packages[@]}") ;;
*) echo "usage: install-deps.sh [--list] [--package | --tests]" >&2; exit 2 ;;
esac

if [ "$list" -eq 1 ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi
"$(dirname "$0")/apt-install.sh" "${packages[@]}"
