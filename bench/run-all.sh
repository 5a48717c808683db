#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs every benchmark at full length and prints their tables, one after the other:
# spinning on X11 (Xvfb with openbox), offscreen and on X11 with assistive technology
# listening, the Orca screen reader beside a spin, start-up on X11, name lists.
#   bench/run-all.sh [BUILD_DIR]     (default build/dev; build it first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}

echo "Kestrune benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores"
echo
tests/xvfb-run.sh "$build/bench/bench_spin" --seconds 10 2>/dev/null
echo
QT_QPA_PLATFORM=offscreen "$build/bench/bench_spin" --seconds 10 --big 0 2>/dev/null
echo
tests/xvfb-run.sh dbus-run-session -- \
    bench/with-atspi.sh "$build/bench/bench_spin" --seconds 10 --big 0 --accessibility 2>/dev/null
echo
tests/acceptance/screen-reader.sh "$build" bench/orca_spin.py 2>/dev/null
echo
tests/xvfb-run.sh "$build/bench/bench_startup" --runs 5 --idle 10 2>/dev/null
echo
"$build/bench/bench_namelist"
