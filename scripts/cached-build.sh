#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds one of the tools the project builds from Debian's own source packages, once per
# machine, and caches it under /var/cache/kestrune. Run on Debian 13, in a clean room
# elsewhere (scripts/build-windows.sh and scripts/test-windows.sh do so).
#
#   scripts/cached-build.sh qt-windows 6   Qt 6.8 (qt6-base) for 64-bit Windows 10 and 11
#   scripts/cached-build.sh qt-windows 5   Qt 5.15 (qtbase-opensource-src) for 32-bit
#                                          Windows 7 SP1 and later
#   scripts/cached-build.sh wine           Wine (wine) in its new WoW64 mode, which runs
#                                          32-bit Windows programs in 64-bit processes
#   scripts/cached-build.sh qt-linux [x86_64 | arm64]
#                                          Qt 6.8 (Debian 13's qt6-base) for the one-file
#                                          Linux program, on Debian 11 for glibc 2.28
#
# What each target is built from and how is in scripts/targets/TARGET.sh; this script keeps
# what they share. The prefix is keyed by the source package's version and a hash of the
# target's options and changes, and is reused once its stamp file exists (written last, so
# an interrupted build is resumed, not taken as done). Progress goes to stderr, once a
# minute during the long steps, the build output to a log file; the last line of stdout is
# the prefix:
#
#   prefix=$(scripts/cached-build.sh wine | tail -n1)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}
target=${1:-}
shift || true

# Keep stdout for the prefix alone.
exec 3>&1 1>&2

say() { printf 'cached-build %s: %s\n' "$target" "$*" >&2; }
die() { say "error: $*"; exit 1; }

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# --- source index: a private apt setup with deb-src entries; /etc/apt is not touched ---

# private_apt FOLDER: apt's options (in apt_private) for an index of the source packages of
# $source_suite (this release unless the target says another), in FOLDER, from the
# archive, mirror or proxy this machine's apt uses; and that index brought up to date.
source_suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
private_apt() {
    local folder=$1 archive security keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    archive=$("$root/scripts/apt-archive.sh" main)
    security=$("$root/scripts/apt-archive.sh" security)
    mkdir -p "$folder/lists/partial" "$folder/cache/archives/partial" "$folder/sources.d"
    {
        echo "deb-src [signed-by=$keyring] $archive $source_suite main"
        echo "deb-src [signed-by=$keyring] $archive $source_suite-updates main"
        [ -z "$security" ] ||
            echo "deb-src [signed-by=$keyring] $security $source_suite-security main"
    } >"$folder/sources.list"
    apt_private=(
        -o Dir::Etc::SourceList="$folder/sources.list"
        -o Dir::Etc::SourceParts="$folder/sources.d"
        -o Dir::State::Lists="$folder/lists"
        -o Dir::Cache="$folder/cache"
        -o APT::Sandbox::User=root
    )
    # Builds side by side share the kept index: one brings it up to date at a time.
    (flock -w 900 9 && timeout 600 apt-get "${apt_private[@]}" update >&2) 9>"$folder/lock"
}

# --- what the target is built from, with which options, and what a finished prefix has ---

# The target sets: source_package and version (the Debian source to build), name (the
# prefix's name before its key), key_lines and key_files (what else the key covers),
# installed_files (what a finished prefix holds), work_at (its fixed build path), and the
# functions prepare_source SOURCE (after unpacking), configure_target, build_target and
# install_target (each run once, in order; a build may be resumed). It may set source_suite,
# and fixed_mounts (below).
case $target in
    qt-windows | qt-linux | wine) ;;
    *) die "usage: cached-build.sh qt-windows 6|5 | qt-linux [x86_64 | arm64] | wine" ;;
esac
fixed_mounts=()
# shellcheck source=/dev/null
. "$root/scripts/targets/$target.sh" "$@"
say() { printf 'cached-build %s: %s\n' "$name" "$*" >&2; }

# --- cache key ----------------------------------------------------------------------

# Built the same on any machine: the time stamps the builds write are the source's own,
# from its Debian changelog, whoever builds it and when; and it is built and installed at
# the same paths everywhere (below).
reproducible="SOURCE_DATE_EPOCH from debian/changelog; built in $work_at,
installed in /opt/kestrune/NAME, each mounted there in a mount namespace of its own"

key=$( { printf '%s\n' "$version" "${key_lines[@]}" "$reproducible"
    cat /dev/null "${key_files[@]}"; } | sha256sum | cut -c1-12)
name=$name-$key
prefix=$cache/$name
stamp=$prefix/.kestrune-complete
work=$cache/work/$name
log=$cache/logs/$name.log

complete() {
    [ -f "$stamp" ] || return 1
    local file
    for file in "${installed_files[@]}"; do
        [ -e "$prefix/$file" ] || return 1
    done
}

if complete; then
    echo "$prefix" >&3
    exit 0
fi

"${sudo[@]}" mkdir -p "$cache"
[ -w "$cache" ] || "${sudo[@]}" chown "$(id -u):$(id -g)" "$cache"
mkdir -p "$cache/work" "$cache/logs"

# One build of each target at a time; a second caller waits and then finds the stamp.
exec 9>"$cache/${name%-*}.lock"
flock -w 14400 9 || die "another build still holds $cache/${name%-*}.lock"
if complete; then
    echo "$prefix" >&3
    exit 0
fi

say "building $source_package $version into $prefix"
# Half-done builds of this target under other keys are never resumed: drop them, and their
# unfinished prefixes. Finished prefixes stay for checkouts that still use them.
for other in "$cache/work/${name%-*}-"* "$cache/${name%-*}-"*; do
    if [ -d "$other" ] && [ "${other##*/}" != "$name" ] && [ ! -f "$other/.kestrune-complete" ]; then
        rm -rf "$other"
    fi
done
say "log: $log"
mkdir -p "$work"
started=$(date +%s)
# shellcheck source=scripts/processor-time.sh
. "$root/scripts/processor-time.sh"
processor_seconds cpu_started
printf '\n=== %s: build of %s\n' "$(date -Is)" "$name" >>"$log"

# Runs a step with its output in the log; on failure shows the log's end.
step() {
    local what=$1; shift
    say "$what"
    if ! "$@" >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        die "$what failed (log: $log)"
    fi
}

# Like step, for one that runs for minutes: once a minute it says how far it is, as
# PROGRESS prints it ("DONE TOTAL [UNIT]", steps by default), and about how long is left
# at the rate so far.
long_step() {
    local what=$1 progress=$2; shift 2
    say "$what"
    "$@" >>"$log" 2>&1 &
    local pid=$! t0=$SECONDS next=$((SECONDS + 60)) done total unit
    while kill -0 "$pid" 2>/dev/null; do
        sleep 2
        [ "$SECONDS" -ge "$next" ] || continue
        next=$((SECONDS + 60))
        read -r done total unit < <("$progress") || continue
        unit=${unit:-steps}
        if [ "$done" -gt 0 ] && [ "$total" -gt "$done" ]; then
            say "$done of $total $unit, $(( (SECONDS - t0) / 60 )) min so far," \
                "about $(( (SECONDS - t0) * (total - done) / done / 60 + 1 )) min left"
        else
            say "$done of about $total $unit, $(( (SECONDS - t0) / 60 )) min so far"
        fi
    done
    if ! wait "$pid"; then
        tail -n 40 "$log" >&2
        die "$what failed (log: $log)"
    fi
}

# Ninja's last "[DONE/TOTAL]" in the log.
ninja_progress() {
    tail -c 65536 "$log" | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n1 | tr -d '[]' | tr / ' '
}

# Make has no count of its own: the objects compiled so far, against the number a whole
# build compiles ($objects).
object_progress() {
    echo "$(find "$work/build/" -name '*.o' | wc -l) $objects objects"
}

# Nor has a configure script: the checks it has reported since it started, those that
# match $configure_check against the $configure_checks a whole run reports.
configure_progress() {
    echo "$(tail -n +"$((configure_start + 1))" "$log" | grep -c "$configure_check")" \
        "$configure_checks checks"
}

# --- source ---------------------------------------------------------------------------

src=$work/source
if [ ! -f "$work/.source-done" ]; then
    rm -rf "$work/apt" "$src" "$work/download"
    mkdir -p "$work/download"
    step "fetching the source index" private_apt "$work/apt"
    download_source() (
        cd "$work/download"
        timeout 1200 apt-get "${apt_private[@]}" source --download-only "$source_package=$version"
    )
    step "fetching $source_package $version source" download_source
    step "unpacking the source" \
        dpkg-source -x "$work/download/${source_package}_${version#*:}.dsc" "$src"
    prepare_source "$src"
    rm -rf "$work/download" "$work/apt"
    touch "$work/.source-done"
fi

SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -STimestamp)
export SOURCE_DATE_EPOCH

# --- configure, build, install, at the same paths on every machine ------------------

# Builds write their build and install paths into their files and binaries, and the linker
# orders a DLL's imports by the paths of their import libraries. So each step runs in a
# mount namespace of its own, where the work folder is at $work_at and the prefix at
# /opt/kestrune/NAME, whatever the cache's path; a build beside it (another target, another
# cache) has its own. The two empty folders they are mounted on stay: removing one would
# unmount it from under such a build.
prefix_at=/opt/kestrune/$name
mkdir -p "$prefix"
isolate=(unshare --mount)
[ "$(id -u)" -eq 0 ] || isolate=(unshare --map-root-user --mount)
# A target may mount more (fixed_mounts: FOLDER PATH pairs), such as another prefix whose
# tools it runs.
fixed_mounts=("$work" "$work_at" "$prefix" "$prefix_at" "${fixed_mounts[@]}")
for ((i = 1; i < ${#fixed_mounts[@]}; i += 2)); do
    "${sudo[@]}" mkdir -p "${fixed_mounts[i]}"
done
at_fixed_paths() {
    "${isolate[@]}" sh -c 'while [ "$1" != -- ]; do mount --bind "$1" "$2" && shift 2 ||
        exit 1; done && shift && exec "$@"' at_fixed_paths "${fixed_mounts[@]}" -- "$@"
}
src_at=$work_at/source
build_at=$work_at/build
build=$work/build

if [ ! -f "$work/.configure-done" ]; then
    t0=$(date +%s)
    configure_start=$(wc -l <"$log")
    configure_target
    say "configured in $(( $(date +%s) - t0 )) s"
    touch "$work/.configure-done"
fi

t0=$(date +%s)
build_target
say "built in $(( $(date +%s) - t0 )) s"
install_target

missing=0
for file in "${installed_files[@]}"; do
    [ -e "$prefix/$file" ] || { say "missing after install: $file"; missing=1; }
done
[ "$missing" -eq 0 ] || die "the installed prefix is incomplete (log: $log)"
printf '%s\n' "$source_package $version" >"$stamp"
printf '=== %s: done\n' "$(date -Is)" >>"$log"
rm -rf "$work"
processor_seconds cpu_done
say "done in $(( $(date +%s) - started )) s, $((cpu_done - cpu_started)) processor-seconds:" \
    "$(du -sh "$prefix" | cut -f1)"
echo "$prefix" >&3
