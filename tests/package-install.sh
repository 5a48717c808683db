#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package as a user meets it, in a clean room of the release it was built on
# (scripts/test.sh runs it there): installs it with apt, with what it depends on, starts
# kestrune from PATH on a private X server and waits for its window. Given the one-file
# package too, installs that over it and then it over that, each time with the edited name
# list kept and the window shown. Then removes it (its edited name list stays, as a conffile
# does) and purges it, and checks that nothing of it is left: none of the files dpkg listed,
# none of its own folders.
#   tests/package-install.sh DEB [ONE_FILE_DEB]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tests/package.sh
. "$root/tests/package.sh"
deb=$(realpath "$1")
one_file=${2:+$(realpath "$2")}

# window_shows: kestrune from PATH shows its window.
window_shows() {
    command -v kestrune >/dev/null || fail "no kestrune on PATH"
    # shellcheck disable=SC2016  # the inner script expands its own variables
    "$root/tests/xvfb-run.sh" bash -c '
        kestrune & program=$!
        for _ in $(seq 300); do
            xwininfo -root -tree | grep -q "\"Kestrune" && { kill "$program"; exit 0; }
            kill -0 "$program" 2>/dev/null || exit 1
            sleep 0.1
        done
        kill "$program"
        exit 1' || fail "kestrune $(dpkg-query -W -f='${Version}' kestrune) from PATH showed" \
        "no window within 30 s"
}

purge_left_over
# The test's own tools, not the package's.
"$root/scripts/apt-install.sh" xvfb xauth openbox x11-utils >/dev/null
install_package "$deb"
window_shows
if [ -n "$one_file" ]; then
    edit_list
    install_package "$one_file"
    list_kept "installing the one-file package over this one"
    window_shows
    install_package "$deb"
    list_kept "installing this package over the one-file one"
    window_shows
fi
remove_and_purge
echo "1 passed, 0 failed"
