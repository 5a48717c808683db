#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, builds and starts Kestrune, with the sample name list beside the program
# when no 名单.txt is there yet.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset dev
cmake --build --preset dev --target kestrune
[ -e build/dev/名单.txt ] || cp data/名单.txt build/dev/名单.txt
exec build/dev/kestrune
