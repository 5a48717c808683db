#!/usr/bin/env bash
# Sets up, then builds and tests the Linux program in each CMake preset named (dev, asan,
# debian13), after the formatting check.
#   scripts/test-linux.sh PRESET...
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --tests
scripts/check-format.sh
for preset in "$@"; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
