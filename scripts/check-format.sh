#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Fails when a C++ file of the checkout differs from .clang-format. Versions of clang-format lay
# out the same file differently: Debian 12's version 14 decides, and of Debian 13's versions
# 17 lays out this tree as 14 does (18 and 19 do not). On other releases the check is skipped,
# and says so.
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."

release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
case $release in
bookworm) formatter=clang-format-14 ;;
trixie) formatter=clang-format-17 ;;
*)
    echo "check-format: skipped: no clang-format known to lay out this tree as version 14" \
        "does on ${release:-this release}" >&2
    exit 0
    ;;
esac
scripts/apt-install.sh "$formatter" git

# Every C++ file but those git ignores (the build folders).
git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' \
    | xargs -0 "$formatter" --dry-run --Werror
