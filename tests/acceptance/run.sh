#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The acceptance test: installs the build into a scratch prefix and drives the installed
# program as a user would, on Xvfb with openbox and an accessibility bus.
#   tests/acceptance/run.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$1" --prefix "$work/prefix" >/dev/null
# Debian's Python modules for AT-SPI load only in Debian's own interpreter.
"$here/../xvfb-run.sh" dbus-run-session -- /usr/bin/python3 "$here/acceptance.py" "$work/prefix"
