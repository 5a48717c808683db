#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the formatting check, the developer build
# with every test, the same tests built with address and undefined-behaviour sanitizers,
# then the Windows build with its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
# The Windows program, cross-built here, and its tests under Wine.
scripts/test-windows.sh
