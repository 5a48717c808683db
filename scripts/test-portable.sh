#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the portable Linux folder with its tests (scripts/build-linux.sh) and tests it: in
# the Debian 11 room it is built in, the project's tests, linked as the program is, with Qt
# static (but those of the installed layout and of Wayland, which the folder does not have,
# and the menu entry's, which runs on the test command's own system), and the check of what
# the one program file needs of the system (scripts/linux-libraries.py); then the archive
# unpacked and started in minimal Debian 11, 12 and 13 rooms that have only what the program
# leaves to the system (tests/portable/run.sh); and what Orca says of its draws on Debian 13,
# where the Debian 13 tests have set Orca up (in their clean room on an older Debian).
#   scripts/test-portable.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-linux.sh
scripts/clean-room.sh --name bullseye-linux bullseye bash -c '
    set -e
    scripts/apt-install.sh --no-recommends xvfb xauth openbox xdotool x11-utils dbus \
        at-spi2-core python3-pyatspi fonts-dejavu-core fonts-arphic-ukai \
        fonts-arphic-gkai00mp >/dev/null
    (cd build/linux/x86_64/cmake && QT_QPA_PLATFORM=offscreen ctest --output-on-failure \
        -LE long -E "^(install|portable_menu_entry|acceptance|screen_reader|wayland)$")
    python3 scripts/linux-libraries.py check build/linux/x86_64/kestrune x86_64'

archive=build/linux/kestrune-linux-x86_64.tar.xz
for suite in bullseye bookworm trixie; do
    scripts/clean-room.sh --name "$suite-portable" "$suite" tests/portable/run.sh "$archive"
done
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = trixie ]; then
    tests/acceptance/screen-reader.sh --folder build/linux/x86_64/kestrune
else
    scripts/clean-room.sh trixie tests/acceptance/screen-reader.sh --folder build/linux/x86_64/kestrune
fi
