#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Gives each named file, or with none every file git tracks, its copyright and licence
# (GPL-3.0-or-later) in the REUSE layout, through Debian's reuse tool: SPDX
# tags in a comment at the top, in the file's own comment syntax, or in FILE.license beside
# a file that has no comment syntax or must stay as it is, byte for byte. Files that have
# SPDX tags already are left as they are. It edits files in place: run it while no script
# of the checkout runs.
#   scripts/add-spdx-headers.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/apt-install.sh reuse git

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -d '' -t files < <(git ls-files -z)
fi

beside=() hash=() c=() detected=()
for file in "${files[@]}"; do
    case $file in
    LICENSES/* | *.license) ;;
    # Scripts among the test data hold comments like any other.
    tests/data/*.sh | tests/data/*.py) detected+=("$file") ;;
    # Read byte for byte (by the program, its tests, dpkg or a teacher's Notepad), or with
    # no comment syntax.
    *.png | *.svg | *.json | *.tsv | *.def | data/名单.txt | tests/data/* | tests/fuzz/seeds/* \
        | data/debian/* | data/windows*/README.txt)
        beside+=("$file")
        ;;
    # "#" comments, in files whose kind reuse does not tell from the name.
    .ci/run | .clang-format | *.desktop.in | tests/lsan-suppressions.txt) hash+=("$file") ;;
    *.h.in) c+=("$file") ;;
    *) detected+=("$file") ;;
    esac
done

annotate() {
    [ $# -gt 1 ] || return 0
    local how=$1
    shift
    # shellcheck disable=SC2086 # $how is one option and its value, or nothing
    reuse annotate --copyright "Kestrune developers <kestrune@example.com>" --year 2026 \
        --license GPL-3.0-or-later --skip-existing $how "$@"
}
annotate --force-dot-license "${beside[@]}"
annotate "--style python" "${hash[@]}"
annotate "--style c" "${c[@]}"
annotate "" "${detected[@]}"
