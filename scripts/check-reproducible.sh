#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks that the deliverables are reproducible: the Debian package (scripts/build-deb.sh) and
# the release (scripts/build-release.sh: the portable Linux folders' archives and one-file
# packages, the two Windows zips, the source archive and SHA256SUMS), which the test command
# has built, are built a second time from this checkout's commit, cloned into another folder,
# later, under another umask and time zone, and the two builds' SHA-256 compared: the two
# SHA256SUMS, and each file. On a difference it prints what differs (diffoscope's summary)
# and fails.
#   scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

say() { printf 'check-reproducible: %s\n' "$*" >&2; }

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    say "skipped: the checkout has uncommitted changes, which a second build from its commit" \
        "would not have"
    exit 0
fi
# Its summary needs nothing of the tools it recommends for other kinds of file.
scripts/apt-install.sh --no-recommends diffoscope-minimal

scripts/build-deb.sh >/dev/null
[ -f build/release/SHA256SUMS ] ||
    { say "no build/release/SHA256SUMS: run scripts/build-release.sh first"; exit 1; }
deliverables=(build/dev/kestrune_*.deb build/release/SHA256SUMS)
mapfile -t -O 2 deliverables < <(cut -c67- build/release/SHA256SUMS | sed 's|^|build/release/|')

work=$(mktemp -d /var/tmp/kestrune-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT
say "building $(git rev-parse --short HEAD) again in $work/kestrune"
(
    umask 077
    export TZ=Asia/Shanghai
    git clone -q --no-hardlinks "$root" "$work/kestrune"
    cd "$work/kestrune"
    git checkout -q "$(git -C "$root" rev-parse HEAD)"
    # The package here, the release in its clean rooms, at once.
    scripts/build-deb.sh -DBUILD_TESTING=OFF &
    deb=$!
    status=0
    scripts/build-release.sh --no-tests || status=$?
    wait "$deb" || status=$?
    exit "$status"
) >"$work/second-build.log" 2>&1 || { tail -n 40 "$work/second-build.log" >&2; exit 1; }

differ=0
for file in "${deliverables[@]}"; do
    first=$(sha256sum "$file" | cut -d' ' -f1)
    second=$(sha256sum "$work/kestrune/$file" | cut -d' ' -f1)
    if [ "$first" = "$second" ]; then
        echo "reproducible: $file $first"
        continue
    fi
    differ=1
    echo "NOT REPRODUCIBLE: $file: $first, built again: $second"
    # The members that differ, then the first lines of how.
    timeout 600 diffoscope --text "$work/diffoscope.txt" "$file" "$work/kestrune/$file" \
        >/dev/null 2>&1 || true
    grep -E '^(│ )*├── ' "$work/diffoscope.txt" | head -n 30 || true
    head -n 40 "$work/diffoscope.txt"
done
exit "$differ"
