#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command in a clean room: a minimal Debian (debootstrap --variant=minbase) of the
# given release, with this checkout mounted at the same path inside, as root, the way a new
# user on a fresh machine would run it.
#
#   scripts/clean-room.sh [--fresh | --name NAME] [--timeout SECONDS] [--arch arm64]
#                         [--no-security] SUITE COMMAND [ARGUMENTS...]
#
# SUITE is a Debian release name (bookworm, trixie); --arch makes a room of another processor's
# Debian, whose programs run through the emulator scripts/arm64-emulator.sh registers.
# --no-security leaves the release's security updates out of a new room: the archive these
# machines reach has none of Debian 11's for arm64, which Debian's :arm64 packages beside the
# machine's own must match. The room is made once and kept under
# /var/cache/kestrune-rooms (as SUITE-minbase, or NAME), so later runs reuse what earlier
# ones installed; one run at a time uses a room, so work that runs beside another takes a
# room of its own name. With --fresh the room is made anew and removed afterwards. The
# Kestrune cache (/var/cache/kestrune: Qt for Windows, the Wine prefix) is shared with the
# host at the same path. Whatever the command leaves running is stopped, and every mount is undone,
# when it ends, fails or runs out of time (default 3600 s).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rooms=${KESTRUNE_ROOMS:-/var/cache/kestrune-rooms}
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}

say() { printf 'clean-room: %s\n' "$*" >&2; }
die() { say "error: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"

# Only the command's output goes to stdout, which a caller may capture as its result; what
# making and mounting the room prints goes to stderr.
exec 3>&1 >&2

fresh=0
arch=
security_updates=1
name=
limit=3600
while [ $# -gt 0 ]; do
    case $1 in
        --fresh) fresh=1; shift ;;
        --arch) arch=$2; shift 2 ;;
        --no-security) security_updates=0; shift ;;
        --name) name=$2; shift 2 ;;
        --timeout) limit=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -ge 2 ] || die "usage: clean-room.sh [--fresh | --name NAME] [--timeout SECONDS] [--arch arm64] [--no-security] SUITE COMMAND..."
suite=$1
shift
case $suite in *[!a-z]*) die "not a release name: $suite" ;; esac
name=${name:-$suite${arch:+-$arch}-minbase}
case $name in *[!a-z0-9-]* | -*) die "not a room name: $name" ;; esac

"$root/scripts/apt-install.sh" debootstrap
mkdir -p "$rooms" "$cache"

if [ "$fresh" -eq 1 ]; then
    room=$(mktemp -d "$rooms/$suite-fresh.XXXXXX")
else
    room=$rooms/$name
fi

# One user of a kept room at a time: two would share its /tmp and its packages.
exec 9>"$room.lock"
flock -w 7200 9 || die "$room is in use"

mounts=()
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    stop_room_processes
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || say "could not unmount ${mounts[i]}"
    done
    if [ "$fresh" -eq 1 ]; then
        # Only once nothing is mounted below it.
        if ! grep -q " $room/" /proc/mounts; then
            rm -rf --one-file-system "$room"
        fi
        rm -f "$room.lock"
    fi
    exit "$status"
}

# Every process whose root is the room, such as daemons the command started and left.
# Told by the root folder itself (device and inode), not by its name: in a room inside a
# room, a process of the machine's own room of that name shows the same path.
room_processes() {
    local process
    for process in /proc/[0-9]*; do
        [ "$process/root" -ef "$room" ] 2>/dev/null && echo "${process#/proc/}"
    done
    return 0
}

stop_room_processes() {
    local left
    left=$(room_processes)
    [ -n "$left" ] || return 0
    say "stopping what was left running: $(echo $left)"
    kill -TERM $left 2>/dev/null || true
    for _ in $(seq 50); do
        [ -n "$(room_processes)" ] || return 0
        sleep 0.1
    done
    left=$(room_processes)
    [ -z "$left" ] || kill -KILL $left 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# make_minbase FOLDER: a minimal Debian of the release in FOLDER, from the archive, mirror or
# proxy this machine's apt uses, with what a booted machine has and debootstrap leaves out
# (the security updates and the release's updates); package scripts start no services in it.
make_minbase() {
    local folder=$1 archive security= proxy
    archive=$("$root/scripts/apt-archive.sh" main)
    [ "$security_updates" -eq 0 ] || security=$("$root/scripts/apt-archive.sh" security)
    proxy=$("$root/scripts/apt-archive.sh" proxy)
    env ${proxy:+http_proxy="$proxy"} timeout 3600 debootstrap --variant=minbase \
        ${arch:+--arch="$arch"} "$suite" "$folder" "$archive" >&2
    if [ "$suite" != sid ]; then
        [ -z "$security" ] || echo "deb $security $suite-security main" >>"$folder/etc/apt/sources.list"
        echo "deb $archive $suite-updates main" >>"$folder/etc/apt/sources.list"
    fi
    [ -z "$proxy" ] || echo "Acquire::http::Proxy \"$proxy\";" >"$folder/etc/apt/apt.conf.d/01proxy"
    printf '#!/bin/sh\nexit 101\n' >"$folder/usr/sbin/policy-rc.d"
    chmod 755 "$folder/usr/sbin/policy-rc.d"
}

if [ ! -f "$room/.kestrune-room" ]; then
    say "making a minimal Debian $suite in $room"
    mkdir -p "$room"
    find "$room" -mindepth 1 -maxdepth 1 -exec rm -rf --one-file-system {} +
    if [ "$fresh" -eq 1 ]; then
        make_minbase "$room"
    else
        # A kept room starts as a copy of its release's minimal system, made once and kept
        # beside the rooms: the test command makes six rooms of Debian 13 alone.
        base=$rooms/.base-$suite${arch:+-$arch}
        [ "$security_updates" -eq 1 ] || base+=-no-security
        (
            flock -w 3600 8 || die "$base is being made elsewhere"
            if [ ! -f "$base/.kestrune-base" ]; then
                rm -rf --one-file-system "$base"
                mkdir -p "$base"
                make_minbase "$base"
                touch "$base/.kestrune-base"
            fi
        ) 8>"$base.lock"
        cp -a "$base/." "$room/"
        rm "$room/.kestrune-base"
    fi
    # Each room is a machine of its own to D-Bus.
    tr -d '-' </proc/sys/kernel/random/uuid >"$room/etc/machine-id"
    touch "$room/.kestrune-room"
fi
cp /etc/resolv.conf "$room/etc/resolv.conf"
# No disk sync for each file a package unpacks, as Debian's build daemons do: a room that
# loses power is made anew.
echo force-unsafe-io >"$room/etc/dpkg/dpkg.cfg.d/kestrune-unsafe-io"

bind() {
    mkdir -p "$room$2"
    mount --bind "$1" "$room$2"
    mounts+=("$room$2")
    # Mounts made below it must not reach the host's copy.
    mount --make-private "$room$2"
}
# The room's root is a private mount of its own: what is mounted below it stays in the
# room, and a mount namespace made inside (Qt for Windows is built in one) can make its
# mounts private.
mount --bind "$room" "$room" && mounts+=("$room")
mount --make-private "$room"
mkdir -p "$room/proc" "$room/sys" "$room/dev/pts" "$room/dev/shm"
mount -t proc proc "$room/proc" && mounts+=("$room/proc")
mount -t sysfs sysfs "$room/sys" && mounts+=("$room/sys")
bind /dev /dev
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$room/dev/pts" && mounts+=("$room/dev/pts")
mount --bind "$room/dev/pts/ptmx" "$room/dev/ptmx" && mounts+=("$room/dev/ptmx")
mount -t tmpfs tmpfs "$room/dev/shm" && mounts+=("$room/dev/shm")
bind "$cache" "$cache"
bind "$root" "$root"

say "running in $suite: $*"
# A login's environment, not this shell's: nothing of the host leaks in but the terminal, CI,
# the time stamp that reproducible builds take (SOURCE_DATE_EPOCH) and where the Kestrune
# cache is.
# In the background, so that a signal to this script is handled at once, not at the end.
timeout --kill-after=30 "$limit" chroot "$room" /usr/bin/env -i \
    HOME=/root USER=root LOGNAME=root SHELL=/bin/bash LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    TERM="${TERM:-dumb}" ${CI:+CI="$CI"} ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"} \
    ${KESTRUNE_CACHE:+KESTRUNE_CACHE="$KESTRUNE_CACHE"} \
    /bin/bash -c 'cd "$1" && shift && exec "$@"' room "$root" "$@" </dev/null >&3 3>&- &
wait $!
