#!/usr/bin/env bash
# Runs a Windows program of this project under Wine, as on a Chinese Windows: ANSI code page
# 936, in a Wine prefix of the project's own that is made once and kept. The CTest emulator of
# the Windows build, and the Windows window test, start programs through it.
#   scripts/wine-run.sh [--dll-path DIR]... PROGRAM.exe [ARGUMENTS...]
# Wine hands the program no QT_* variables: give Qt's options on the command line.
set -euo pipefail

dll_path=()
while [ "${1:-}" = --dll-path ]; do
    dll_path+=("Z:${2//\//\\}")
    shift 2
done

wine=/usr/lib/wine/wine64
export WINEPREFIX=${KESTRUNE_WINEPREFIX:-${KESTRUNE_CACHE:-/var/cache/kestrune}/wine-prefix}
export WINEDEBUG=-all
# Wine takes the system's language, and with it the ANSI code page, from the locale names.
chinese=(env LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8)
export WINEPATH
WINEPATH=$(IFS=';'; printf '%s' "${dll_path[*]}")

if [ ! -f "$WINEPREFIX/.kestrune-ready" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/.kestrune-ready" ]; then
            timeout 300 "${chinese[@]}" "$wine" wineboot -i >/dev/null 2>&1
            timeout 60 /usr/lib/wine/wineserver -w
            touch "$WINEPREFIX/.kestrune-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi

exec "${chinese[@]}" "$wine" "$@"
