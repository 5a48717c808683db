#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs COMMAND with FOLDER mounted at PATH, in a mount namespace of its own: a program is
# built with the cached Qt where Qt was built (/opt/kestrune/NAME), not at the cache's path,
# which differs between machines, so that the paths a build writes are the same everywhere.
#   scripts/at-fixed-path.sh FOLDER PATH COMMAND...
set -euo pipefail
folder=$1 at=$2
shift 2
[ -d "$at" ] || mkdir -p "$at" 2>/dev/null || sudo mkdir -p "$at"
isolate=(unshare --mount)
[ "$(id -u)" -eq 0 ] || isolate=(unshare --map-root-user --mount)
exec "${isolate[@]}" sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' at-fixed-path \
    "$folder" "$at" "$@"
