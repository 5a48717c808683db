#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the Windows benchmarks under Wine (as on a Chinese Windows, scripts/wine-run.sh) on a
# private X server with openbox, and prints their tables and the portable zip's size:
# spinning on Qt's windows platform, then start-up; for each build folder named, by default
# build/windows (Qt 6.8) and then build/windows7 (Qt 5.15, run as Windows 7). The 32-bit
# build (Qt 5.15) runs in the Wine KESTRUNE_WINE names, as scripts/wine-run.sh says; without
# it, in the project's own (scripts/cached-build.sh wine), in the Debian 13 room of the
# Windows tests on an older Debian.
#   bench/run-windows.sh [BUILD_DIR...]     (scripts/build-windows.sh first)
# (--part: one part of such a run, which printed the heading already.)
set -euo pipefail
cd "$(dirname "$0")/.."
part=0
if [ "${1:-}" = --part ]; then
    part=1
    shift
fi
[ $# -gt 0 ] || set -- build/windows build/windows7

# Wine in a private copy of the cached prefix, so that stopping its wineserver at the end
# ends no one else's Wine programs.
work=$(mktemp -d)
wine_dir=${KESTRUNE_WINE:-/usr/lib/wine}
stop_wine() {
    [ -z "${KESTRUNE_WINEPREFIX:-}" ] \
        || WINEPREFIX=$KESTRUNE_WINEPREFIX timeout 20 "$wine_dir/wineserver" -k 2>/dev/null || true
}
trap 'stop_wine; rm -rf "$work"' EXIT

[ "$part" -eq 1 ] \
    || echo "Kestrune benchmarks for Windows, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores"
for build in "$@"; do
    build=$(realpath "$build")
    # The build names Qt where it was built (/opt/kestrune/NAME); it is kept in the cache.
    qt=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$build/cmake/CMakeCache.txt")
    qt=${KESTRUNE_CACHE:-/var/cache/kestrune}/${qt##*/}
    export KESTRUNE_WINDOWS=10
    legacy=0
    case ${qt##*/} in qt-5.*) legacy=1 ;; esac
    if [ "$legacy" -eq 1 ] && [ -z "${KESTRUNE_WINE:-}" ]; then
        if [ "$(. /etc/os-release && echo "${VERSION_ID:-0}")" -ge 13 ] 2>/dev/null; then
            KESTRUNE_WINE=$(scripts/cached-build.sh wine | tail -n1)/bin \
                bench/run-windows.sh --part "$build"
        else
            scripts/clean-room.sh --name trixie-wine trixie bench/run-windows.sh --part "$build"
        fi
        continue
    fi
    [ "$legacy" -eq 0 ] || KESTRUNE_WINDOWS=7
    cached=$(scripts/wine-run.sh --kept-prefix)
    stop_wine
    export KESTRUNE_WINEPREFIX=$work/wine-prefix-$KESTRUNE_WINDOWS
    if [ -f "$cached/.kestrune-ready" ]; then
        cp -a "$cached" "$KESTRUNE_WINEPREFIX"
        [ ! -d "$cached-fonts" ] || cp -a "$cached-fonts" "$KESTRUNE_WINEPREFIX-fonts"
    fi

    wine=(scripts/wine-run.sh)
    echo
    echo "${build#"$PWD/"}: Qt $(basename "$qt" | cut -d- -f2), as Windows $KESTRUNE_WINDOWS," \
        "under $("$wine_dir/wine64" --version)"
    echo
    tests/xvfb-run.sh "${wine[@]}" "$build/cmake/bench_spin.exe" --seconds 10 --big 0 2>/dev/null
    echo
    tests/xvfb-run.sh "${wine[@]}" "$build/cmake/bench_startup.exe" --runs 5 --idle 10 2>/dev/null
    echo
    for zip in "$build"/*.zip; do
        echo "portable zip: $(basename "$zip"), $(stat -c %s "$zip") bytes"
    done
done
