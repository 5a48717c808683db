#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Spins the real program for a while on a private Xvfb and checks it once a second: the button
# reads 停止转动, the name display keeps changing, the title keeps counting seconds, and the
# resident memory does not grow beyond noise (tests/acceptance/soak_spin.py has the rules).
#   tests/soak-spin.sh PROGRAM [SECONDS]     (default 600: ten minutes)
set -uo pipefail
program=$1
seconds=${2:-600}
here=$(cd "$(dirname "$0")" && pwd)

# A copy with the 30-name sample list beside it, where the program looks for it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/kestrune"
cp "$here/../data/名单.txt" "$work/"
# Debian's Python modules for AT-SPI load only in Debian's own interpreter.
"$here/xvfb-run.sh" dbus-run-session -- \
    /usr/bin/python3 "$here/acceptance/soak_spin.py" "$work/kestrune" "$seconds"
