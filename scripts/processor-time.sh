# SPDX-FileCopyrightText: 2027 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the scripts that say how long their steps took, so that they can say how much
# processor time the steps took too: on a machine of two processors, that is what a step
# costs the others.

# processor_seconds VARIABLE: sets VARIABLE to the processor time, user and system in whole
# seconds, that this shell's finished child processes have used so far. Bash's times is
# read here and not in a $(...), whose subshell would count only its own children.
processor_seconds() {
    local file
    file=$(mktemp)
    times >"$file"
    printf -v "$1" '%s' "$(awk -F'[ ms]' 'NR == 2 {
        printf "%.0f", $1 * 60 + $2 + $4 * 60 + $5 }' "$file")"
    rm -f "$file"
}
