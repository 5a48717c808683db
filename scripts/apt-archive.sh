#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints where this machine's apt takes Debian from, as apt itself reads its sources (both
# the one-line and the deb822 format), so that clean rooms and source downloads use the
# same archive, mirror or proxy as the machine:
#   scripts/apt-archive.sh main      the archive of this release (its Debian packages)
#   scripts/apt-archive.sh security  the security archive, or nothing if none is set up
#   scripts/apt-archive.sh proxy     apt's HTTP proxy, or nothing
set -euo pipefail

release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# "SITE SUITE" for each active source, from the Release files an update would fetch, which
# apt names whether or not it has fetched them yet.
sources() {
    apt-get --print-uris update | sed -n "s|^'\(.*\)/dists/\([^/]*\)/InRelease' .*|\1 \2|p" \
        | sort -u
}

case ${1:-} in
main)
    site=$(sources | awk -v suite="$release" '$2 == suite { print $1; exit }')
    # A machine that names its release by another name (stable, say) still has one entry
    # that is neither updates nor security.
    [ -n "$site" ] || site=$(sources | awk '$2 !~ /-(security|updates|backports)$/ {
        print $1; exit }')
    [ -n "$site" ] || { echo "apt-archive.sh: no Debian archive in apt's sources" >&2; exit 1; }
    echo "$site"
    ;;
security)
    sources | awk '$2 ~ /-security$/ { print $1; exit }'
    ;;
proxy)
    eval "$(apt-config shell proxy Acquire::http::Proxy)"
    echo "${proxy:-}"
    ;;
*)
    echo "usage: apt-archive.sh main | security | proxy" >&2
    exit 2
    ;;
esac
