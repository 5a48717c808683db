#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the fuzz target with clang and runs it for a bounded time (default 60 s) from the
# seeds here; any finding fails. Prints libFuzzer's own count of executions.
#   tests/fuzz/run.sh [SECONDS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$here/../../build/fuzz"
CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$build" >/dev/null || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
# The seeds without their licence files.
find "$here/seeds" -type f ! -name '*.license' -exec cp -t "$work/corpus/" {} +

"$build/fuzz_namelist" -max_total_time="${1:-60}" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1
status=$?
grep -E '^Done|number_of_executed_units' "$work/log"
if [ $status -ne 0 ]; then
    tail -40 "$work/log"
    echo "0 passed, 1 failed"
    exit 1
fi
echo "1 passed, 0 failed"
