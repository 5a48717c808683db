#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The scripts whose standard output other scripts read as a result print that result alone
# there, whatever the tools they run print: apt-get, dpkg-query and debootstrap are run
# here through stand-ins that print a line of their own on standard output before the real
# tool runs, and dpkg-query's stand-in says that nothing is installed, so that every install
# a script would make runs, as it does while another job installs on a new machine. As
# root (scripts/test.sh runs it, after the Debian 13 room is made):
#   tests/captured-output.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

noisy=$(mktemp -d)
trap 'rm -rf "$noisy"' EXIT
for tool in apt-get debootstrap; do
    printf '#!/bin/sh\necho "stdout of %s"\nexec %s "$@"\n' "$tool" "$(command -v "$tool")" \
        >"$noisy/$tool"
done
printf '#!/bin/sh\necho "stdout of dpkg-query"\n' >"$noisy/dpkg-query"
chmod +x "$noisy"/*
export PATH=$noisy:$PATH

# expect WHAT PATTERN COMMAND...: COMMAND's stdout is one line, which PATTERN (an extended
# regular expression) matches whole; or nothing at all, for an empty PATTERN.
expect() {
    local what=$1 pattern=$2 output
    shift 2
    output=$("$@") || fail "$what failed"
    if [ -z "$pattern" ]; then
        [ -z "$output" ] || fail "$what printed on stdout: $output"
    else
        [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] && [[ $output =~ ^$pattern$ ]] ||
            fail "$what printed on stdout, where only its result belongs: $output"
    fi
    echo "captured-output: $what: ok" >&2
}

expect "apt-install.sh" "" "$root/scripts/apt-install.sh" debootstrap
expect "apt-archive.sh main" '[a-z]+://[^ ]+' "$root/scripts/apt-archive.sh" main
expect "clean-room.sh" 'the command'"'"'s own line' \
    "$root/scripts/clean-room.sh" trixie echo "the command's own line"
expect "arm64-emulator.sh --unpack, through clean-room.sh" '/[^ ]+/qemu-aarch64' \
    "$root/scripts/clean-room.sh" trixie "$root/scripts/arm64-emulator.sh" --unpack
