#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, builds and runs the whole test suite: the formatting check, the developer build
# with every test, the same tests built with address and undefined-behaviour sanitizers, the
# Debian package's checks (lintian, its desktop entry and metainfo); on Debian 12, the
# developer build and the package again in a Debian 13 clean room, for Qt 6.8; the portable
# Linux folders for x86_64 and arm64 and their one-file packages, built on Debian 11, the
# packages installed, upgraded, removed and purged and both started in minimal Debian 11, 12
# and 13 rooms of their processor (arm64 emulated); each Debian package installed, started,
# swapped with the one-file package both ways, removed and purged in a clean room of its
# release; then the Windows builds with their tests under Wine; the release of every
# download, signed with a throwaway key and checked; and each deliverable (the Debian
# package and the release) built again elsewhere and compared, byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step says how long it took and how much processor time, so that a slow run shows
# where its time went; the processors a step left idle are the difference.
# shellcheck source=scripts/processor-time.sh
. scripts/processor-time.sh
started=$SECONDS
# The step runs in a subshell, whose children are the step's alone: this shell's also count
# the background jobs that end meanwhile.
timed() {
    local what=$1 t0=$SECONDS status=0 cpu_file
    shift
    cpu_file=$(mktemp)
    (
        "$@" || status=$?
        processor_seconds cpu
        echo "$cpu" >"$cpu_file"
        exit "$status"
    ) || status=$?
    [ "$status" -eq 0 ] || what="$what (failed)"
    echo "test.sh: $what took $((SECONDS - t0)) s, $(cat "$cpu_file") processor-seconds" \
        "(at +$((SECONDS - started)) s)" >&2
    rm -f "$cpu_file"
    return "$status"
}
# waited WHAT JOB: waits for a background job, and says how long; its processor time is
# the job's own line.
waited() {
    local t0=$SECONDS status=0
    wait "$2" || status=$?
    echo "test.sh: waiting for $1 took $((SECONDS - t0)) s (at +$((SECONDS - started)) s)" >&2
    return "$status"
}

# Qt for Windows, Qt for the portable Linux folders and the Wine that runs 32-bit Windows
# programs are most of a first run: they build from the start, in the background at the
# lowest priority, so that the Linux tests' timing holds, and are cached for later runs. Each
# is a job of its own (set -m), which can be stopped whole.
set -m
# The arm64 Qt after the x86_64 one, whose host tools it takes. They are the longest chain,
# which the foreground waits for first and the arm64 steps at the end: above the other
# builds, still far below the foreground (nice 10 weighs a tenth of nice 0).
(timed "Qt for Linux" nice -n 10 scripts/build-linux.sh --qt-only x86_64 &&
    timed "Qt for arm64 Linux" nice -n 10 scripts/build-linux.sh --qt-only arm64) &
linux_qt=$!
# The arm64 folder's test rooms, made and set up beside the builds: their work is emulated,
# mostly one process at a time, and at the end would leave a processor idle.
(timed "the rooms for arm64" nice -n 19 scripts/test-portable.sh --rooms arm64) &
arm64_rooms=$!
(timed "Qt for Windows" nice -n 19 scripts/build-windows.sh --qt-only) &
windows_qt=$!
# Wine, the longest, a little less low: the Windows 7 tests that wait for it mostly sleep, and
# ready sooner they run beside the last steps instead of after them.
(timed "Wine for 32-bit Windows programs" nice -n 15 scripts/test-windows.sh --wine-only) &
wine=$!
set +m
trap 'kill -- -"$linux_qt" -"$arm64_rooms" -"$windows_qt" -"$wine" 2>/dev/null || true' EXIT

timed "the Linux tests" scripts/test-linux.sh dev asan
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
timed "the package check" bash -c 'scripts/build-deb.sh >/dev/null && scripts/check-package.sh'
if [ "$release" = bookworm ]; then
    timed "the Debian 13 tests" scripts/clean-room.sh trixie bash -c 'scripts/test-linux.sh \
        debian13 && scripts/build-deb.sh --preset debian13 >/dev/null &&
        scripts/check-package.sh build/debian13/kestrune_*.deb'
fi
timed "the scripts' captured output" tests/captured-output.sh
# Returns once the x86_64 Qt is built and cached (one build of it at a time).
timed "waiting for Qt for Linux" scripts/build-linux.sh --qt-only x86_64
timed "the portable Linux folder and its package" scripts/test-portable.sh x86_64
# Each Debian package installed in a room of its release, with the one-file package over it.
timed "the package installed" scripts/clean-room.sh --name "$release-package" "$release" \
    tests/package-install.sh build/dev/kestrune_*.deb build/linux/kestrune_*_amd64.deb
if [ "$release" = bookworm ]; then
    timed "the Debian 13 package installed" scripts/clean-room.sh --name trixie-package trixie \
        tests/package-install.sh build/debian13/kestrune_*.deb build/linux/kestrune_*_amd64.deb
fi
# The Windows programs, cross-built here, and their tests under Wine: each as soon as its
# Qt is ready, Qt 6.8's while Qt 5.15 still builds.
timed "the Windows 10 and 11 tests" scripts/test-windows.sh 6
waited "Qt 5 for Windows" "$windows_qt"
timed "the Windows 7 build" scripts/build-windows.sh 5
# The Windows 7 tests mostly wait on Wine and the X server: they run, once Wine is ready,
# beside the arm64 folder's steps and the reproducibility check, which use the processors
# they leave. The check builds everything again on the processor time the tests and the
# arm64 steps leave (SCHED_IDLE): their timing must hold.
set -m
(timed "waiting for Wine, in the background" scripts/test-windows.sh --wine-only &&
    timed "the Windows 7 tests" scripts/test-windows.sh --no-build 5) &
windows7_tests=$!
set +m
trap 'kill -- -"$linux_qt" -"$arm64_rooms" -"$wine" -"$windows7_tests" 2>/dev/null || true' EXIT
waited "Qt for arm64 Linux" "$linux_qt"
waited "the rooms for arm64" "$arm64_rooms"
timed "the arm64 portable Linux folder and its package" scripts/test-portable.sh arm64
# Every download is built: the release of them, signed and checked.
timed "the release" tests/release.sh
set -m
(timed "the reproducibility check" chrt --idle 0 scripts/check-reproducible.sh) &
check=$!
set +m
trap 'kill -- -"$wine" -"$windows7_tests" -"$check" 2>/dev/null || true' EXIT
waited "the Windows 7 tests" "$windows7_tests"
waited "Wine" "$wine"
waited "the reproducibility check" "$check"
trap - EXIT
processor_seconds cpu
echo "test.sh: passed in $((SECONDS - started)) s, $cpu processor-seconds" >&2
