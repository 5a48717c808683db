#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, builds and starts Kestrune, with the sample name list beside the program
# when no 名单.txt is there yet. It is a desktop program: without a graphical session it
# says so and stops, before it installs anything.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: Kestrune is a desktop program and this shell has no graphical session" \
        "(neither DISPLAY nor WAYLAND_DISPLAY is set): run this command in a terminal on the" \
        "desktop (X11 or Wayland), or without a screen through Xvfb (Debian's xvfb package):" \
        "xvfb-run scripts/run.sh" >&2
    exit 1
fi
scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev --target kestrune
[ -e build/dev/名单.txt ] || cp data/名单.txt build/dev/名单.txt
exec build/dev/kestrune
