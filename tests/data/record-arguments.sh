#!/bin/sh

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Stands in for xdg-open or any program started by the tests: writes its working folder and
# its arguments, each ended by a NUL, to a new file in $KESTRUNE_RECORD_DIR.
record="$KESTRUNE_RECORD_DIR/$$"
printf '%s\0' "$(pwd)" "$@" > "$record.part" && mv "$record.part" "$record"
