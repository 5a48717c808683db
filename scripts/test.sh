#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: the formatting check, the developer build
# with every test, the same tests built with address and undefined-behaviour sanitizers;
# on Debian 12, the developer build again in a Debian 13 clean room, for Qt 6.8; then the
# Windows builds with their tests under Wine; last, each deliverable (the .deb and both zips)
# built again elsewhere and compared, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/test-linux.sh dev asan
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = bookworm ]; then
    scripts/clean-room.sh trixie scripts/test-linux.sh debian13
fi
# The Windows programs, cross-built here, and their tests under Wine.
scripts/test-windows.sh
scripts/check-reproducible.sh
