#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command as on a desktop where assistive technology listens: an AT-SPI bus and its
# registry (at-spi-bus-launcher), one client that takes in every object and window event and
# reads what each comes from, as Orca does (bench/atspi_listener.py), and Qt's accessibility
# bridge on. Stops what it started afterwards.
# Run it in a D-Bus session of its own, on an X server:
#   tests/xvfb-run.sh dbus-run-session -- bench/with-atspi.sh COMMAND [ARGUMENTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
# The command's exit status is the script's: a helper that has already gone, or that exits
# with an error when stopped, changes nothing (set -e holds in this trap too). The last
# started goes first, so that the listener is stopped before the bus it listens on.
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The bus's socket goes to a runtime folder of its own, not the user's.
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.05
done

# Debian's Python modules for AT-SPI load only in Debian's own interpreter.
mkfifo "$work/ready"
/usr/bin/python3 "$here/atspi_listener.py" >"$work/ready" &
pids+=($!)
read -r -t 30 ready <"$work/ready" || true
[ "${ready:-}" = listening ] || { echo "with-atspi: no AT-SPI listener" >&2; cat "$work/launcher.log" >&2; exit 1; }

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
