#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the portable Linux folders with their tests (scripts/build-linux.sh) and tests them,
# x86_64 and arm64 alike: in the Debian 11 room each is built in, the project's tests, linked
# as the program is, with Qt static (the arm64 ones emulated, scripts/arm64-emulator.sh),
# but those of the installed layout and of Wayland, which the folder does not have, and the
# menu entry's, which runs on the test command's own system; and the check of what the one
# program file needs of the system (scripts/linux-libraries.py). Then each archive unpacked
# and started in minimal Debian 11, 12 and 13 rooms of its processor that have only what the
# program leaves to the system (tests/portable/run.sh; in the arm64 rooms everything runs
# emulated); and what Orca says of the x86_64 program's draws on Debian 13, where the Debian
# 13 tests have set Orca up (in their clean room on an older Debian).
#   scripts/test-portable.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/arm64-emulator.sh
scripts/build-linux.sh
# tests_in ROOM PROCESSOR [ROOM OPTIONS]: the tests and the check, in the room the folder was
# built in.
# shellcheck disable=SC2016  # the room's shell expands them
tests_in() {
    local room=$1 processor=$2
    shift 2
    echo "test-portable.sh: the $processor tests leave out install, acceptance, screen_reader" \
        "and wayland (the installed layout and Wayland, which a folder does not have)," \
        "portable_menu_entry (run on this system by the developer build) and the long runs" \
        "fuzz_namelist and soak_spin (run by the developer build)" >&2
    scripts/clean-room.sh --name "$room" "$@" bullseye bash -c '
        set -e
        scripts/apt-install.sh --no-recommends xvfb xauth openbox xdotool x11-utils dbus \
            at-spi2-core python3-pyatspi fonts-dejavu-core fonts-arphic-ukai \
            fonts-arphic-gkai00mp >/dev/null
        (cd "build/linux/$1/cmake" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure \
            -LE long -E "^(install|portable_menu_entry|acceptance|screen_reader|wayland)$")
        python3 scripts/linux-libraries.py check "build/linux/$1/kestrune" "$1"' tests "$processor"
}
tests_in bullseye-linux x86_64
tests_in bullseye-cross arm64 --no-security

for suite in bullseye bookworm trixie; do
    scripts/clean-room.sh --name "$suite-portable" "$suite" tests/portable/run.sh \
        build/linux/kestrune-linux-x86_64.tar.xz
    # Debian 11's security updates are not at the archive for arm64.
    security=()
    [ "$suite" != bullseye ] || security=(--no-security)
    scripts/clean-room.sh --name "$suite-arm64-portable" --arch arm64 "${security[@]}" \
        "$suite" tests/portable/run.sh build/linux/kestrune-linux-arm64.tar.xz
done
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = trixie ]; then
    tests/acceptance/screen-reader.sh --folder build/linux/x86_64/kestrune
else
    scripts/clean-room.sh trixie tests/acceptance/screen-reader.sh --folder build/linux/x86_64/kestrune
fi
