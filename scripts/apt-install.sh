#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs those of the named Debian packages that are not installed yet, from Debian's
# archive (apt-get update, then apt-get install -y), as root or through sudo; with
# --no-recommends, without the packages they only recommend.
#   scripts/apt-install.sh [--no-recommends] PACKAGE...
# It prints nothing on stdout, which callers may be reading for their own result: apt's
# output goes to stderr.
set -euo pipefail
exec >&2

install=(install -y)
if [ "${1:-}" = --no-recommends ]; then
    install+=(--no-install-recommends)
    shift
fi

missing=()
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Installs that run side by side on one system (both Qts for Windows build at once) take
# turns: apt's package lists have a lock that apt-get update does not wait for. The lock is
# the system's package database folder, so that clean rooms, each a system of its own,
# install side by side. A call that has nothing to install does not wait for another's
# install.
exec 8</var/lib/dpkg
flock -w 1800 8

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another apt run may hold the locks for a while: dpkg waits for them.
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 "${install[@]}" "${missing[@]}"
