#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, builds and runs the whole test suite: the formatting check, the developer build
# with every test, the same tests built with address and undefined-behaviour sanitizers, the
# Debian package's check (lintian);
# on Debian 12, the developer build again in a Debian 13 clean room, for Qt 6.8; then the
# Windows builds with their tests under Wine; and each deliverable (the .deb and both zips)
# built again elsewhere and compared, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step says how long it took, so that a slow run shows where its time went.
started=$SECONDS
timed() {
    local what=$1 t0=$SECONDS
    shift
    "$@"
    echo "test.sh: $what took $((SECONDS - t0)) s (at +$((SECONDS - started)) s)" >&2
}

# Qt for Windows is most of a first run (both Qts take over an hour of two cores): it
# builds from the start, in the background at the lowest priority, so that the Linux tests'
# timing holds, and is cached for later runs. A job of its own (set -m) can be stopped whole.
set -m
nice -n 19 bash -c 'SECONDS=0; scripts/build-windows.sh --qt-only &&
    echo "test.sh: Qt for Windows ready after $SECONDS s" >&2' &
windows_qt=$!
set +m
trap 'kill -- -"$windows_qt" 2>/dev/null || true' EXIT

timed "the Linux tests" scripts/test-linux.sh dev asan
timed "the package check" bash -c 'scripts/build-deb.sh >/dev/null && scripts/check-package.sh'
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = bookworm ]; then
    timed "the Debian 13 tests" scripts/clean-room.sh trixie scripts/test-linux.sh debian13
fi
# The Windows programs, cross-built here, and their tests under Wine: each as soon as its
# Qt is ready, Qt 6.8's while Qt 5.15 still builds.
timed "the Windows 10 and 11 tests" scripts/test-windows.sh 6
timed "waiting for Qt 5 for Windows" wait "$windows_qt"
timed "the Windows 7 build" scripts/build-windows.sh 5
# The reproducibility check builds everything again beside the Windows 7 tests, on the
# processor time they leave (SCHED_IDLE): their timing must hold.
set -m
chrt --idle 0 scripts/check-reproducible.sh &
check=$!
set +m
trap 'kill -- -"$check" 2>/dev/null || true' EXIT
timed "the Windows 7 tests" scripts/test-windows.sh --no-build 5
timed "waiting for the reproducibility check" wait "$check"
trap - EXIT
