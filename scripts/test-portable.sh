#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds a portable Linux folder with its tests (scripts/build-linux.sh) and tests it: in the
# Debian 11 room it is built in, the project's tests, linked as the program is, with Qt static
# (arm64 ones emulated, scripts/arm64-emulator.sh), but those of the installed layout and of
# Wayland, which the folder does not have, and the menu entry's, which runs on the test
# command's own system; and the check of what the one program file needs of the system
# (scripts/linux-libraries.py). Then the archive unpacked and started in minimal Debian 11,
# 12 and 13 rooms of its processor that have only what the program leaves to the system
# (tests/portable/run.sh; in arm64 rooms everything runs emulated); and for x86_64 what Orca
# says of its draws on Debian 13, where the Debian 13 tests have set Orca up (in their clean
# room on an older Debian). The test command tests both folders.
# With --rooms it makes those rooms and installs what the test needs in them, and nothing
# else: the test command does so for arm64 beside its builds, as the rooms' work is emulated.
#   scripts/test-portable.sh [--rooms] [x86_64 | arm64]     (x86_64 by default)
set -euo pipefail
cd "$(dirname "$0")/.."

rooms_only=false
[ "${1:-}" != --rooms ] || { rooms_only=true; shift; }
processor=${1:-x86_64}
case $processor in
    x86_64) room=bullseye-linux ;;
    arm64) room=bullseye-cross ;;
    *) echo "usage: test-portable.sh [--rooms] [x86_64 | arm64]" >&2; exit 2 ;;
esac
[ "$processor" = x86_64 ] || scripts/arm64-emulator.sh

# in_each_room COMMAND...: COMMAND in the minimal Debian 11, 12 and 13 rooms of the processor.
in_each_room() {
    local suite options
    for suite in bullseye bookworm trixie; do
        if [ "$processor" = x86_64 ]; then
            scripts/clean-room.sh --name "$suite-portable" "$suite" "$@"
            continue
        fi
        # Debian 11's security updates are not at the archive for arm64.
        options=(--arch arm64)
        [ "$suite" != bullseye ] || options+=(--no-security)
        scripts/clean-room.sh --name "$suite-arm64-portable" "${options[@]}" "$suite" "$@"
    done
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
    python3 scripts/linux-libraries.py check "build/linux/$1/kestrune" "$1"' tests "$processor"

in_each_room tests/portable/run.sh "build/linux/kestrune-linux-$processor.tar.xz"
[ "$processor" = x86_64 ] || exit 0
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = trixie ]; then
    tests/acceptance/screen-reader.sh --folder build/linux/x86_64/kestrune
else
    scripts/clean-room.sh trixie tests/acceptance/screen-reader.sh --folder build/linux/x86_64/kestrune
fi
