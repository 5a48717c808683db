#!/usr/bin/env bash
# Runs the Windows benchmarks under Wine (as on a Chinese Windows, scripts/wine-run.sh) on a
# private X server with openbox, and prints their tables and the portable zip's size:
# spinning on Qt's windows platform, then start-up.
#   bench/run-windows.sh [BUILD_DIR]     (default build/windows; scripts/build-windows.sh first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/windows}")
qt=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$build/cmake/CMakeCache.txt")

# Wine in a private copy of the cached prefix, so that stopping its wineserver at the end
# ends no one else's Wine programs.
work=$(mktemp -d)
cached=${KESTRUNE_CACHE:-/var/cache/kestrune}/wine-prefix
export KESTRUNE_WINEPREFIX=$work/wine-prefix
if [ -f "$cached/.kestrune-ready" ]; then
    cp -a "$cached" "$KESTRUNE_WINEPREFIX"
    [ ! -d "$cached-fonts" ] || cp -a "$cached-fonts" "$KESTRUNE_WINEPREFIX-fonts"
fi
stop_wine() {
    WINEPREFIX=$KESTRUNE_WINEPREFIX timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap stop_wine EXIT

wine=(scripts/wine-run.sh --dll-path "$qt/bin" --dll-path "$build/runtime")
echo "Kestrune benchmarks for Windows, under $(/usr/lib/wine/wine64 --version)," \
    "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores"
echo
tests/xvfb-run.sh "${wine[@]}" "$build/cmake/bench_spin.exe" --seconds 10 --big 0 2>/dev/null
echo
tests/xvfb-run.sh "${wine[@]}" "$build/cmake/bench_startup.exe" --runs 5 --idle 10 2>/dev/null
echo
echo "portable zip: $(stat -c %s "$build/kestrune-windows-x86_64.zip") bytes"
