#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks, with Debian's reuse tool, that every file of the checkout states its copyright and
# licence, and that LICENSES/ holds the text of each licence named, as REUSE has it.
#   scripts/check-licenses.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# With git, reuse leaves out what git ignores: the build folders.
scripts/apt-install.sh reuse git
reuse lint
