#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up what it needs (scripts/install-deps.sh --package), then builds the Debian package,
# build/dev/kestrune_VERSION_amd64.deb, from the developer build (cmake --preset dev; with
# --preset, in build/PRESET), and prints its SHA-256. The package is the same, byte for
# byte, wherever and whenever one commit is built on one Debian release, in any locale: its
# time stamps are the commit's (SOURCE_DATE_EPOCH), and its files' modes do not follow the
# caller's umask.
#   scripts/build-deb.sh [--preset PRESET] [CMAKE_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."

preset=dev
if [ "${1:-}" = --preset ]; then
    preset=$2
    shift 2
fi
scripts/install-deps.sh --package
# The package holds a file with a Chinese name, etc/kestrune/名单.txt, which CPack's archive
# library reads by its name in the locale's character set: a UTF-8 one, whatever the caller's.
export LC_ALL=C.UTF-8

: "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct 2>/dev/null)}"
[ -n "$SOURCE_DATE_EPOCH" ] || { echo "build-deb.sh: no commit time: build a git checkout," \
    "or set SOURCE_DATE_EPOCH" >&2; exit 2; }
export SOURCE_DATE_EPOCH
# As dpkg-buildpackage does: the directories the package makes are rwxr-xr-x.
umask 022
cmake --preset "$preset" "$@"
cmake --build --preset "$preset" --target kestrune
# Each preset builds in build/PRESET.
(cd "build/$preset" && rm -f kestrune_*.deb && cpack -G DEB >/dev/null)
sha256sum "build/$preset"/kestrune_*.deb
