#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The one-file Debian package and the portable Linux folder on a system that has only what
# the package pulls in, which is what the program leaves to it (scripts/linux-libraries.py),
# and the test's own tools, none of which brings a library the program links in.
# scripts/test.sh runs it in minimal Debian 11, 12 and 13 rooms of the program's processor.
# It installs the package with apt, with what it depends on and without what it recommends:
# first PREVIOUS_DEB, the same package with an older version, then, with the name list
# edited, DEB over it, which must keep the edit. Then tests/portable/portable.py runs on the
# installed program, then on the folder that ARCHIVE holds, unpacked, and last the package
# is removed (its edited list stays) and purged (nothing of it is left). With --setup it
# installs the test's tools and does nothing else.
#   tests/portable/run.sh ARCHIVE DEB PREVIOUS_DEB | --setup
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/package.sh
. "$root/tests/package.sh"

# The test's: an X server, keys, the pointer's image (XFixes) and a cursor theme, which
# becomes the desktop's default, an accessibility bus and its Python bindings, the
# archive's tools.
tools=(xvfb xauth xdotool libxfixes3 dmz-cursor-theme dbus at-spi2-core python3-pyatspi
    xz-utils)
"$root/scripts/apt-install.sh" --no-recommends "${tools[@]}" >/dev/null
[ "$1" != --setup ] || exit 0
archive=$(realpath "$1")
deb=$(realpath "$2")
previous=$(realpath "$3")

purge_left_over
before=$(dpkg-query -W -f='${Package}\n')
install_package "$previous" --no-install-recommends
echo "apt installed with the package: $(comm -13 <(echo "$before") \
    <(dpkg-query -W -f='${Package}\n') | grep -vx kestrune | tr '\n' ' ')"
edit_list
install_package "$deb" --no-install-recommends
list_kept "the upgrade from $(dpkg-deb -f "$previous" Version)"

# Nothing here may stand in for what the program links in.
for library in libQt6Core.so.6 libxcb-cursor.so.0 libxcb-icccm.so.4 libxcb-image.so.0 \
    libxcb-keysyms.so.1 libxcb-render-util.so.0 libxcb-util.so.1; do
    ! ldconfig -p | grep -q "^\s*$library " || fail "the system has $library"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xf "$archive" -C "$work"
echo "$(. /etc/os-release && echo "$PRETTY_NAME"), glibc $(ldd --version | sed -n '1s/.* //p')"
[ "$(readlink -f "$(command -v kestrune)")" = /usr/lib/kestrune/kestrune ] ||
    fail "kestrune on PATH is not the package's program"
for folder in /usr/lib/kestrune "$work/kestrune"; do
    echo "$folder:"
    "$root/tests/xvfb-run.sh" --no-window-manager dbus-run-session -- \
        /usr/bin/python3 "$root/tests/portable/portable.py" "$folder"
done
remove_and_purge
echo "passed: the package installed, upgraded with the edited list kept, removed and purged"
