#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package, build/dev/kestrune_VERSION_amd64.deb, from the developer build
# (cmake --preset dev), and prints its SHA-256. The package is the same, byte for byte,
# wherever and whenever one commit is built on one Debian release: its time stamps are the
# commit's (SOURCE_DATE_EPOCH), and its files' modes do not follow the caller's umask.
#   scripts/build-deb.sh [CMAKE_OPTION...]    (after scripts/install-deps.sh --tests)
set -euo pipefail
cd "$(dirname "$0")/.."

: "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct 2>/dev/null)}"
[ -n "$SOURCE_DATE_EPOCH" ] || { echo "build-deb.sh: no commit time: build a git checkout," \
    "or set SOURCE_DATE_EPOCH" >&2; exit 2; }
export SOURCE_DATE_EPOCH
# As dpkg-buildpackage does: the directories the package makes are rwxr-xr-x.
umask 022
cmake --preset dev "$@"
cmake --build --preset dev --target kestrune
(cd build/dev && rm -f kestrune_*.deb && cpack -G DEB >/dev/null)
sha256sum build/dev/kestrune_*.deb
