#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package as a user meets it, in a clean room of the release it was built on
# (scripts/test.sh runs it there): installs it with apt, with what it depends on, starts
# kestrune from PATH on a private X server and waits for its window, then removes it (its
# edited name list stays, as a conffile does) and purges it, and checks that nothing of it is
# left: none of the files dpkg listed, none of its own folders.
#   tests/package-install.sh DEB
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive

# A run that stopped half-way may have left it installed.
if dpkg-query -W -f='${Status}' kestrune 2>/dev/null | grep -qv 'not-installed'; then
    apt-get purge -y kestrune >/dev/null
fi
# The test's own tools, not the package's.
"$root/scripts/apt-install.sh" xvfb xauth openbox x11-utils >/dev/null
apt-get install -y "$deb" >/dev/null

command -v kestrune >/dev/null || fail "no kestrune on PATH"
mapfile -t files < <(dpkg -L kestrune)
# shellcheck disable=SC2016  # the inner script expands its own variables
"$root/tests/xvfb-run.sh" bash -c '
    kestrune & program=$!
    for _ in $(seq 300); do
        xwininfo -root -tree | grep -q "\"Kestrune" && { kill "$program"; exit 0; }
        kill -0 "$program" 2>/dev/null || exit 1
        sleep 0.1
    done
    kill "$program"
    exit 1' || fail "kestrune from PATH showed no window within 30 s"

echo "我的名单" >/etc/kestrune/名单.txt
apt-get remove -y kestrune >/dev/null
[ "$(cat /etc/kestrune/名单.txt 2>/dev/null)" = "我的名单" ] \
    || fail "apt remove did not keep the edited name list"
apt-get purge -y kestrune >/dev/null
# What it pulled in goes too, so that the next run resolves its dependencies again.
apt-get autoremove --purge -y >/dev/null
dpkg-query -W -f='${Status}' kestrune 2>/dev/null | grep -qv 'not-installed' \
    && fail "dpkg still knows the package after purge"
left=()
for file in "${files[@]}"; do
    # Folders such as /usr/share/applications belong to other packages too.
    [ -d "$file" ] && [ "$(basename "$file")" != kestrune ] && continue
    [ -e "$file" ] || [ -L "$file" ] && left+=("$file")
done
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
[ ! -e /etc/kestrune ] || fail "left after purge: /etc/kestrune"
echo "1 passed, 0 failed"
