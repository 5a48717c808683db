#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes arm64 (aarch64) programs run on this machine, in any clean room too: the kernel's
# binfmt_misc hands them to qemu's user-mode emulator, qemu-aarch64 from Debian 13's
# qemu-user (10.0, a static program, which starts subprocesses for Qt; Debian 12's 7.2
# cannot). The emulator is unpacked once into the cache, nothing is installed; registered
# with the F flag, the kernel opens it at once, so that it serves every room after. A machine that has
# its own registration for aarch64 (binfmt-support with qemu, say) keeps it as it is.
#   scripts/arm64-emulator.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}
say() { printf 'arm64-emulator: %s\n' "$*" >&2; }

[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"

# --unpack (on Debian 13): the emulator's path, its package downloaded and unpacked into the
# cache the first time.
if [ "${1:-}" = --unpack ]; then
    exec 3>&1 1>&2
    apt-get -o DPkg::Lock::Timeout=900 update
    version=$(apt-cache policy qemu-user | sed -n 's/^ *Candidate: //p')
    # binfmt_misc's fields are separated by colons: none in the path.
    folder=$cache/qemu-user-$(printf '%s' "$version" | tr -c 'A-Za-z0-9.+-' '-')
    if [ ! -x "$folder/usr/bin/qemu-aarch64" ]; then
        rm -rf "$folder.part"
        mkdir -p "$folder.part"
        (cd "$folder.part" && apt-get download "qemu-user=$version" &&
            dpkg-deb -x qemu-user_*.deb . && rm qemu-user_*.deb)
        rm -rf "$folder"
        mv "$folder.part" "$folder"
    fi
    echo "$folder/usr/bin/qemu-aarch64" >&3
    exit 0
fi

binfmt=/proc/sys/fs/binfmt_misc
[ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt" ||
    { say "error: cannot mount binfmt_misc: run this as root on the machine itself"; exit 1; }
# The ELF header of a 64-bit little-endian aarch64 program, and which of its bytes count.
magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
for entry in "$binfmt"/*; do
    [ -f "$entry" ] && grep -q '^magic 7f454c460201010000000000000000000200b700' "$entry" &&
        grep -qx enabled "$entry" && { say "already registered: ${entry##*/}"; exit 0; }
done

# qemu-user's package, downloaded in Debian 13 (a clean room elsewhere) and unpacked.
if [ "$(. /etc/os-release && echo "${VERSION_ID:-0}")" -lt 13 ] 2>/dev/null; then
    qemu=$("$root/scripts/clean-room.sh" trixie "$root/scripts/arm64-emulator.sh" --unpack)
else
    qemu=$("$0" --unpack)
fi
[ -x "$qemu" ] || { say "error: no qemu-aarch64-static in $qemu"; exit 1; }
echo ":kestrune-aarch64:M::$magic:$mask:$qemu:F" >"$binfmt/register"
say "registered $qemu for aarch64 programs"
