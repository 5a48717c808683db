#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds a portable Linux folder and its one-file package with its tests
# (scripts/build-linux.sh) and tests them: in the Debian 11 room they are built in, the
# project's tests, linked as the program is, with Qt static (arm64 ones emulated,
# scripts/arm64-emulator.sh), but those of the installed layout and of Wayland, which the
# folder does not have, and the menu entry's, which runs on the test command's own system;
# the check of what the one program file needs of the system and of the package's Depends
# (scripts/linux-libraries.py), and for x86_64 that check against faults; the package's own
# checks (scripts/check-package.sh). Then, in minimal Debian 11, 12 and 13 rooms of its
# processor, the package installed with what it pulls in, which is what the program leaves
# to the system, upgraded, started, removed and purged, and the archive unpacked and started
# (tests/portable/run.sh; in arm64 rooms everything runs emulated); and for x86_64 what Orca
# says of its draws on Debian 13, where the Debian 13 tests have set Orca up (in their clean
# room on an older Debian). The test command tests both processors.
# With --rooms it makes those rooms and installs what the test needs in them, and nothing
# else: the test command does so for arm64 beside its builds, as the rooms' work is emulated.
#   scripts/test-portable.sh [--rooms] [x86_64 | arm64]     (x86_64 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

rooms_only=false
[ "${1:-}" != --rooms ] || { rooms_only=true; shift; }
processor=${1:-x86_64}
case $processor in
    x86_64) room=bullseye-linux architecture=amd64 ;;
    arm64) room=bullseye-cross architecture=arm64 ;;
    *) echo "usage: test-portable.sh [--rooms] [x86_64 | arm64]" >&2; exit 2 ;;
esac
[ "$processor" = x86_64 ] || scripts/arm64-emulator.sh

# in_each_room COMMAND...: COMMAND in the minimal Debian 11, 12 and 13 rooms of the
# processor. The arm64 rooms run at once, each its output kept until it ends: their work is
# emulated, mostly one process at a time, and in turn would leave a processor idle.
in_each_room() {
    local suite options status=0 outputs jobs=()
    if [ "$processor" = x86_64 ]; then
        for suite in bullseye bookworm trixie; do
            scripts/clean-room.sh --name "$suite-onefile" "$suite" "$@"
        done
        return
    fi
    outputs=$(mktemp -d)
    for suite in bullseye bookworm trixie; do
        # Debian 11's security updates are not at the archive for arm64.
        options=(--arch arm64)
        [ "$suite" != bullseye ] || options+=(--no-security)
        scripts/clean-room.sh --name "$suite-arm64-onefile" "${options[@]}" "$suite" "$@" \
            >"$outputs/$suite" 2>&1 &
        jobs+=($!)
    done
    for suite in bullseye bookworm trixie; do
        wait "${jobs[0]}" || status=$?
        jobs=("${jobs[@]:1}")
        cat "$outputs/$suite"
    done
    rm -rf "$outputs"
    return "$status"
}
if $rooms_only; then
    in_each_room tests/portable/run.sh --setup
    exit 0
fi
scripts/build-linux.sh "$processor"
echo "test-portable.sh: the tests leave out install, acceptance, screen_reader and wayland" \
    "(the installed layout and Wayland, which a folder does not have), portable_menu_entry" \
    "(run on this system by the developer build) and the long runs fuzz_namelist and" \
    "soak_spin (run by the developer build)" >&2
room_options=()
[ "$processor" = x86_64 ] || room_options=(--no-security)
# shellcheck disable=SC2016  # the room's shell expands them
scripts/clean-room.sh --name "$room" "${room_options[@]}" bullseye bash -c '
    set -e
    scripts/apt-install.sh --no-recommends xvfb xauth openbox xdotool x11-utils dbus \
        at-spi2-core python3-pyatspi fonts-dejavu-core fonts-arphic-ukai \
        fonts-arphic-gkai00mp >/dev/null
    (cd "build/linux/$1/cmake" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure \
        -LE long -E "^(install|portable_menu_entry|acceptance|screen_reader|wayland)$")
    python3 scripts/linux-libraries.py check "build/linux/$1/kestrune" "$1"
    python3 scripts/linux-libraries.py check-deb build/linux/kestrune_*_"$2".deb "$1"
    # The check of the package against faults, once: it is the same for either processor.
    [ "$1" != x86_64 ] || tests/portable/package-faults.sh build/linux/kestrune_*_"$2".deb "$1"
    ' tests "$processor" "$architecture"
deb=$(echo build/linux/kestrune_*_"$architecture".deb)
scripts/check-package.sh "$deb"

# The package's previous version, for the upgrade in each room: the same files, an older
# version.
previous=build/linux/$processor/previous
rm -rf "$previous" && mkdir -p "$previous"
dpkg-deb -R "$deb" "$previous/files"
sed -i 's/^Version: .*/Version: 0.9-1+onefile/' "$previous/files/DEBIAN/control"
dpkg-deb -Zgzip -z1 -b "$previous/files" "$previous/kestrune.deb" >/dev/null
in_each_room tests/portable/run.sh "build/linux/kestrune-linux-$processor.tar.xz" "$deb" \
    "$previous/kestrune.deb"
[ "$processor" = x86_64 ] || exit 0
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = trixie ]; then
    tests/acceptance/screen-reader.sh --folder build/linux/x86_64/kestrune
else
    scripts/clean-room.sh trixie tests/acceptance/screen-reader.sh --folder build/linux/x86_64/kestrune
fi
