#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The check of the one-file package (scripts/linux-libraries.py check-deb) against copies of
# DEB with one fault each, which it must report: a bound the build system's versions would
# give but the symbol policy does not justify, a bound dropped, a library left out, a
# dependency the program has no library of (the C++ runtime), an alternative, a zstd member.
# DEB itself must pass. Run where DEB was built (scripts/test-portable.sh does).
#   tests/portable/package-faults.sh DEB PROCESSOR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deb=$(realpath "$1")
processor=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() { python3 "$root/scripts/linux-libraries.py" check-deb "$1" "$processor"; }

check "$deb" >/dev/null || { echo "FAIL: $deb does not pass"; exit 1; }
dpkg-deb -R "$deb" "$work/files"
cp "$work/files/DEBIAN/control" "$work/control"
failed=0
# Each case: what it is, the change to the Depends line (sed), what the check must say.
while IFS='#' read -r what change said; do
    sed "/^Depends:/$change" "$work/control" >"$work/files/DEBIAN/control"
    dpkg-deb -Zgzip -z1 -b "$work/files" "$work/fault.deb" >/dev/null
    if output=$(check "$work/fault.deb") || [[ $output != *"$said"* ]]; then
        echo "FAIL: $what: the check said: $output"
        failed=1
    else
        echo "ok   $what: $said"
    fi
done <<'CASES'
the build system's bound of libx11-xcb1#s/libx11-xcb1 (>= [^)]*)/libx11-xcb1 (>= 2:1.7.2)/#Depends has libx11-xcb1 (>= 2:1.7.2), where linux-imports.txt justifies libx11-xcb1 (>= 2:1.1)
glibc's bound dropped#s/libc6 (>= [^)]*)/libc6/#Depends has libc6, where linux-imports.txt justifies libc6 (>= 2.28)
a library left out#s/, libxcb-xkb1,/,/#Depends lacks libxcb-xkb1
the C++ runtime#s/$/, libstdc++6 (>= 10)/#Depends has libstdc++6 (>= 10), which the program needs no library of
an alternative#s/libx11-6,/libx11-6 | libx11-dev,/#Depends has libx11-6 | libx11-dev, which no library
CASES

# A zstd member, which Debian 10's dpkg cannot read: only the members' names count.
cp "$work/control" "$work/files/DEBIAN/control"
(cd "$work" && ar x "$deb" && mv data.tar.xz data.tar.zst &&
    ar rc zstd.deb debian-binary control.tar.* data.tar.zst)
if output=$(check "$work/zstd.deb") || [[ $output != *"data.tar.zst: Debian 10's dpkg"* ]]; then
    echo "FAIL: a zstd member: the check said: $output"
    failed=1
else
    echo "ok   a zstd member"
fi
exit "$failed"
