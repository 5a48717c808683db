#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The release as a school's IT checks it (scripts/test.sh runs it once every download is
# built): makes a throwaway OpenPGP key, builds the release signed with it
# (scripts/build-release.sh), and checks that SHA256SUMS names the seven files, each the file
# its build script left and the source archive the commit's; that sha256sum -c and gpgv accept
# it, and refuse a file changed after the sums were written and sums changed after they were
# signed; and that the command refuses a checkout with an uncommitted change.
#   tests/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
failed=0
ok() { echo "ok   $*"; }
not_ok() { echo "FAIL: $*"; failed=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

scripts/apt-install.sh gnupg gpgv git xz-utils >/dev/null
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
gpg --batch --passphrase '' --quick-gen-key "Kestrune release test <release@example.com>" \
    ed25519 sign 1d 2>/dev/null
key=$(gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')
gpg --batch --export "$key" >"$work/key.gpg"

# The test command runs on uncommitted changes too; the refusal is tried below, on a clone.
dirty=()
[ -z "$(git status --porcelain --untracked-files=no)" ] || dirty=(--dirty)
scripts/build-release.sh "${dirty[@]}" --sign "$key" >/dev/null
release=build/release
cat "$release/SHA256SUMS"
version=$(sed -n 's/^project(Kestrune VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)

# Each file of the sums, and where its build script left it.
declare -A built=(
    [kestrune-windows-x86_64.zip]=build/windows/kestrune-windows-x86_64.zip
    [kestrune-windows7-32bit.zip]=build/windows7/kestrune-windows7-32bit.zip
    [kestrune-linux-x86_64.tar.xz]=build/linux/kestrune-linux-x86_64.tar.xz
    [kestrune-linux-arm64.tar.xz]=build/linux/kestrune-linux-arm64.tar.xz
)
for deb in build/linux/kestrune_*_amd64.deb build/linux/kestrune_*_arm64.deb; do
    built[${deb##*/}]=$deb
done
named=$(cut -c67- "$release/SHA256SUMS" | sort)
wanted=$(printf '%s\n' "${!built[@]}" "kestrune-$version.tar.xz" | sort)
if [ "$named" = "$wanted" ]; then ok "SHA256SUMS names the seven files"; else
    not_ok "SHA256SUMS names ${named//$'\n'/ }, not ${wanted//$'\n'/ }"; fi
for name in "${!built[@]}"; do
    cmp -s "$release/$name" "${built[$name]}" || not_ok "$name is not ${built[$name]}"
done
# The source archive: the commit's files, each as the commit has it.
listed=$(tar --quoting-style=literal -tJf "$release/kestrune-$version.tar.xz" | grep -v '/$' |
    sed "s|^kestrune-$version/||" | sort)
if [ "$listed" = "$(git -c core.quotePath=false ls-tree -r --name-only HEAD | sort)" ] &&
    tar -xOJf "$release/kestrune-$version.tar.xz" "kestrune-$version/CMakeLists.txt" |
    cmp -s - <(git show HEAD:CMakeLists.txt); then
    ok "kestrune-$version.tar.xz holds the commit's files"
else
    not_ok "kestrune-$version.tar.xz is not the commit's tree"
fi

if (cd "$release" && sha256sum --check --quiet SHA256SUMS); then
    ok "sha256sum -c accepts it"
else
    not_ok "sha256sum -c refuses the release"
fi
if gpgv --keyring "$work/key.gpg" "$release/SHA256SUMS.asc" "$release/SHA256SUMS" \
    2>/dev/null; then
    ok "gpgv accepts the signature"
else
    not_ok "gpgv refuses the signature"
fi

# A file changed after the sums were written, and sums changed after they were signed.
cp -r "$release" "$work/changed"
echo >>"$work/changed/kestrune-windows-x86_64.zip"
if output=$(cd "$work/changed" && sha256sum --check SHA256SUMS 2>&1); then
    not_ok "sha256sum -c accepts a changed zip"
elif [[ $output == *"kestrune-windows-x86_64.zip: FAILED"* ]]; then
    ok "sha256sum -c names the changed zip"
else
    not_ok "sha256sum -c on a changed zip said: $output"
fi
first=$(head -c 1 "$work/changed/SHA256SUMS")
sed -i "1s/^./$([ "$first" = 0 ] && echo 1 || echo 0)/" "$work/changed/SHA256SUMS"
if gpgv --keyring "$work/key.gpg" "$work/changed/SHA256SUMS.asc" "$work/changed/SHA256SUMS" \
    2>/dev/null; then
    not_ok "gpgv accepts changed sums"
else
    ok "gpgv refuses changed sums"
fi

# An uncommitted change: refused before anything is built.
git clone -q --shared "$root" "$work/clone"
echo "changed" >>"$work/clone/README.md"
# This checkout's command, committed or not.
cp scripts/build-release.sh "$work/clone/scripts/"
if output=$("$work/clone/scripts/build-release.sh" 2>&1); then
    not_ok "build-release.sh built a release of an uncommitted change"
elif [[ $output == *"uncommitted changes"* ]] && [ ! -e "$work/clone/build" ]; then
    ok "build-release.sh refuses an uncommitted change, building nothing"
else
    not_ok "build-release.sh on an uncommitted change said: $output"
fi
exit "$failed"
