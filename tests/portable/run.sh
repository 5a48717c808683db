#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The portable Linux folder on a system that has only what the program leaves to it
# (scripts/linux-libraries.py) and the test's own tools, none of which brings a library the
# program links in: unpacks ARCHIVE and runs tests/portable/portable.py on it. scripts/test.sh
# runs it in minimal Debian 11, 12 and 13 rooms. With --setup it installs what the test needs
# and does nothing else.
#   tests/portable/run.sh ARCHIVE | --setup
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

# What the program needs of the system: glibc comes with every Debian;
# X11 and xcb with the extensions Qt's xcb plugin uses, xkbcommon, fontconfig and freetype
# (with one font), D-Bus.
system=(libx11-6 libx11-xcb1 libxcb1 libxcb-randr0 libxcb-render0 libxcb-shape0 libxcb-shm0
    libxcb-sync1 libxcb-xfixes0 libxcb-xkb1 libxkbcommon0 libxkbcommon-x11-0 libfontconfig1
    libfreetype6 fonts-dejavu-core libdbus-1-3)
# The test's: an X server, keys, the pointer's image (XFixes) and a cursor theme, which
# becomes the desktop's default, an accessibility bus and its Python bindings, the
# archive's tools.
tools=(xvfb xauth xdotool libxfixes3 dmz-cursor-theme dbus at-spi2-core python3-pyatspi
    xz-utils)
"$root/scripts/apt-install.sh" --no-recommends "${system[@]}" "${tools[@]}" >/dev/null
[ "$1" != --setup ] || exit 0
archive=$(realpath "$1")

# Nothing here may stand in for what the program links in.
for library in libQt6Core.so.6 libxcb-cursor.so.0 libxcb-icccm.so.4 libxcb-image.so.0 \
    libxcb-keysyms.so.1 libxcb-render-util.so.0 libxcb-util.so.1; do
    ! ldconfig -p | grep -q "^\s*$library " || fail "the system has $library"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xf "$archive" -C "$work"
echo "$(. /etc/os-release && echo "$PRETTY_NAME"), glibc $(ldd --version | sed -n '1s/.* //p')"
"$root/tests/xvfb-run.sh" --no-window-manager dbus-run-session -- \
    /usr/bin/python3 "$root/tests/portable/portable.py" "$work/kestrune"
