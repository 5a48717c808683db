#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, then builds and tests the Linux program in each CMake preset named (dev, asan,
# debian13), after the formatting, licence and README checks.
#   scripts/test-linux.sh PRESET...
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --tests
scripts/check-format.sh
scripts/check-licenses.sh
scripts/check-readmes.sh
for preset in "$@"; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
