#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a scratch prefix and packages it, and checks what lands where:
# the program with its name list beside it, the link, the desktop entry and icon, a kept
# name list on reinstall, and the Debian package's contents.
set -euo pipefail
# The package holds etc/kestrune/名单.txt, which CPack's archive library reads by its name in
# the locale's character set: a UTF-8 one, whatever the caller's (a new machine has none).
export LC_ALL=C.UTF-8
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in lib/kestrune/kestrune lib/kestrune/名单.txt bin/kestrune \
            share/applications/org.kestrune.Kestrune.desktop \
            share/icons/hicolor/scalable/apps/org.kestrune.Kestrune.svg; do
    [ -e "$prefix/$file" ] || fail "missing $file"
done
[ "$(readlink -f "$prefix/bin/kestrune")" = "$prefix/lib/kestrune/kestrune" ] || fail "bin link"
grep -qx "Exec=$prefix/lib/kestrune/kestrune" "$prefix/share/applications/org.kestrune.Kestrune.desktop" \
    || fail "Exec line"
desktop-file-validate "$prefix/share/applications/org.kestrune.Kestrune.desktop"

echo "我的名单" > "$prefix/lib/kestrune/名单.txt"
cmake --install "$build" --prefix "$prefix" >/dev/null
[ "$(cat "$prefix/lib/kestrune/名单.txt")" = "我的名单" ] || fail "reinstall replaced the name list"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/kestrune_*.deb)
dpkg-deb -c "$deb" | awk '{ print $6, $7, $8 }' | sed 's/ *$//' > "$work/contents"
for entry in "./etc/kestrune/名单.txt" "./usr/lib/kestrune/kestrune" \
             "./usr/lib/kestrune/名单.txt -> /etc/kestrune/名单.txt" \
             "./usr/bin/kestrune -> ../lib/kestrune/kestrune" \
             "./usr/share/applications/org.kestrune.Kestrune.desktop" \
             "./usr/share/icons/hicolor/scalable/apps/org.kestrune.Kestrune.svg"; do
    grep -qxF "$entry" "$work/contents" || fail "package lacks $entry"
done
[ "$(dpkg-deb -f "$deb" Package)" = kestrune ] || fail "package name"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx "/etc/kestrune/名单.txt" \
    || fail "the name list is not a conffile"
echo "1 passed, 0 failed"
