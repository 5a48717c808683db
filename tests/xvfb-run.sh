#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command on a private X server (Xvfb) with the openbox window manager, so that
# windows are mapped, decorated and focused as on a desktop; stops both afterwards. With
# --no-window-manager, on the bare server (where openbox and what it needs are not there).
# Every wait is bounded.
#   tests/xvfb-run.sh [--no-window-manager] COMMAND...
set -u
window_manager=1
if [ "${1:-}" = --no-window-manager ]; then
    window_manager=0
    shift
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

# Waits of up to 30 s: a loaded machine can take seconds to start either. -noreset: without
# it the server resets when its last client leaves, and a probe that leaves before openbox
# has connected makes openbox fail to connect.
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

if [ "$window_manager" -eq 1 ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    # Without the window manager no window is ever activated: fail here rather than later.
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
        || { echo "openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1; }
fi

export QT_QPA_PLATFORM=xcb
"$@"
