#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Wayland test: installs the build into a scratch prefix and runs the installed program on
# a private headless weston with XWayland, driven over AT-SPI on a private session bus.
#   tests/wayland/run.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    # weston's own clients and its X server first, each by its id, then weston.
    for pid in "${pids[@]}"; do
        for child in $(pgrep -P "$pid" 2>/dev/null); do kill "$child" 2>/dev/null || true; done
    done
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
cmake --install "$1" --prefix "$work/prefix" >/dev/null

# weston wants a runtime folder only its user can enter; a private one keeps its socket and
# the X display it opens apart from any other session on the machine.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
socket=kestrune-wayland
weston --backend=headless-backend.so --use-pixman --xwayland --no-config --socket="$socket" \
    >"$work/weston.log" 2>&1 &
pids+=($!)

# XWayland itself starts when the first X client connects; weston names its display before
# that. Waits of up to 30 s: a loaded machine can take seconds.
display=
for _ in $(seq 600); do
    display=$(sed -n 's/.*xserver listening on display \(:[0-9]\+\).*/\1/p' "$work/weston.log")
    [ -n "$display" ] && [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "${pids[0]}" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$display" ] || [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
    echo "weston did not start with XWayland" >&2
    cat "$work/weston.log" >&2
    exit 1
fi

# Debian's Python modules for AT-SPI load only in Debian's own interpreter.
status=0
dbus-run-session -- /usr/bin/python3 "$here/wayland.py" "$work/prefix" "$socket" "$display" \
    || status=$?
[ "$status" -eq 0 ] || { echo "--- weston's log" >&2; cat "$work/weston.log" >&2; }
exit "$status"
