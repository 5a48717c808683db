#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes a release in build/release/: the two Windows zips (scripts/build-windows.sh), the two
# portable Linux archives and the two one-file packages (scripts/build-linux.sh), each the very
# file its script leaves; the source archive kestrune-VERSION.tar.xz, the commit's tree (git
# archive); and SHA256SUMS, the SHA-256 of those seven, which sha256sum -c reads. With --sign
# KEYID, also SHA256SUMS.asc, a detached OpenPGP signature of SHA256SUMS made with GnuPG by
# that key. Every file, SHA256SUMS too, is the same byte for byte wherever and whenever one
# commit is built. A release is the commit's: the script refuses a checkout with uncommitted
# changes to tracked files, unless given --dirty. --no-tests builds the programs without their
# tests (the build scripts' --no-tests).
#   scripts/build-release.sh [--no-tests] [--dirty] [--sign KEYID]
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf 'build-release: %s\n' "$*" >&2; }
usage() { echo "usage: build-release.sh [--no-tests] [--dirty] [--sign KEYID]" >&2; exit 2; }
build_options=() dirty=false key=
while [ $# -gt 0 ]; do
    case $1 in
        --no-tests) build_options=(--no-tests); shift ;;
        --dirty) dirty=true; shift ;;
        --sign) [ $# -ge 2 ] || usage; key=$2; shift 2 ;;
        *) usage ;;
    esac
done
if ! $dirty && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    say "the checkout has uncommitted changes, which the programs would have and the commit" \
        "and its source archive not: commit them first (or give --dirty)"
    exit 1
fi
if [ -n "$key" ]; then
    scripts/apt-install.sh gnupg
    gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 || { say "no secret key $key"; exit 1; }
fi
version=$(sed -n 's/^project(Kestrune VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { say "no version in CMakeLists.txt's project()"; exit 1; }

# Both at once, as each runs much on one processor.
scripts/build-windows.sh "${build_options[@]}" &
windows=$!
status=0
scripts/build-linux.sh "${build_options[@]}" || status=$?
wait "$windows" || status=$?
[ "$status" -eq 0 ] || { say "a build failed"; exit "$status"; }

release=build/release
rm -rf "$release"
mkdir -p "$release"
shopt -s nullglob
files=(build/windows/kestrune-windows-x86_64.zip build/windows7/kestrune-windows7-32bit.zip
    build/linux/kestrune-linux-x86_64.tar.xz build/linux/kestrune-linux-arm64.tar.xz
    build/linux/kestrune_*_amd64.deb build/linux/kestrune_*_arm64.deb)
[ ${#files[@]} -eq 6 ] || { say "want six downloads, the builds left: ${files[*]}"; exit 1; }
cp "${files[@]}" "$release/"
# The commit's files under kestrune-VERSION/, with the commit's time (git archive's own).
git archive --format=tar --prefix="kestrune-$version/" HEAD |
    xz -9 --threads=1 >"$release/kestrune-$version.tar.xz"
(cd "$release" && LC_ALL=C sha256sum -- * >SHA256SUMS)
if [ -n "$key" ]; then
    gpg --batch --yes --local-user "$key" --armor --detach-sign \
        --output "$release/SHA256SUMS.asc" "$release/SHA256SUMS"
fi
say "$release:"
(cd "$release" && ls -l -- * >&2 && cat SHA256SUMS)
