#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the portable Linux folder with its tests (scripts/build-linux.sh) and tests it: in
# the Debian 11 room it is built in, the project's tests on the folder's Qt (but those of the
# installed layout and of Wayland, which the folder does not have, and the menu entry's,
# which runs on the test command's own system) and the check of what it carries
# (scripts/linux-libraries.py); then the archive unpacked and started in minimal
# Debian 11, 12 and 13 rooms that have only what the folder leaves to the system
# (tests/portable/run.sh); and what Orca says of its draws on Debian 13, where the Debian 13
# tests have set Orca up (in their clean room on an older Debian).
#   scripts/test-portable.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-linux.sh
# The tests link Qt where it was built (scripts/at-fixed-path.sh), which the build names.
# shellcheck disable=SC2016  # the room's shell expands them
scripts/clean-room.sh --name bullseye-linux bullseye bash -c '
    set -e
    scripts/apt-install.sh --no-recommends xvfb xauth openbox xdotool x11-utils dbus \
        at-spi2-core python3-pyatspi fonts-dejavu-core fonts-arphic-ukai \
        fonts-arphic-gkai00mp >/dev/null
    qt_at=$(sed -n "s/^CMAKE_PREFIX_PATH:[A-Z]*=//p" build/linux/cmake/CMakeCache.txt)
    qt=${KESTRUNE_CACHE:-/var/cache/kestrune}/${qt_at##*/}
    (cd build/linux/cmake && QT_QPA_PLATFORM=offscreen ../../../scripts/at-fixed-path.sh \
        "$qt" "$qt_at" ctest --output-on-failure -LE long \
        -E "^(install|portable_menu_entry|acceptance|screen_reader|wayland)$")
    python3 scripts/linux-libraries.py check build/linux/kestrune'

archive=build/linux/kestrune-linux-x86_64.tar.xz
for suite in bullseye bookworm trixie; do
    scripts/clean-room.sh --name "$suite-portable" "$suite" tests/portable/run.sh "$archive"
done
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = trixie ]; then
    tests/acceptance/screen-reader.sh --folder build/linux/kestrune
else
    scripts/clean-room.sh trixie tests/acceptance/screen-reader.sh --folder build/linux/kestrune
fi
