#!/usr/bin/env bash
# Builds the Windows program and its tests (scripts/build-windows.sh), then runs them under
# Wine: the test suites on Qt's offscreen platform, and the program's real window from the
# zip on a private X server with a window manager.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-windows.sh
ctest --test-dir build/windows/cmake --output-on-failure
tests/windows/window-test.sh build/windows/kestrune-windows-x86_64.zip
