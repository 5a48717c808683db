#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks the Debian package that scripts/build-deb.sh made, build/dev/kestrune_*.deb (or the
# one named), with Debian's lintian, and fails on any error it reports (warnings it only
# prints) and on its hardening tags; then its desktop entry with desktop-file-validate and
# its metainfo, which software centres list it by, with appstreamcli. It builds nothing
# itself.
#   scripts/check-package.sh [DEB]
#
# Lintian 2.116 (Debian 12) compares the conffiles list, which it decodes as UTF-8, with the
# package's file names, which it keeps as bytes: a conffile with a non-ASCII name, such as
# etc/kestrune/名单.txt, is then both "missing" and "not marked". Those two tags are left
# out, and the same check is made here on dpkg's own reading of the package instead.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf 'check-package: %s\n' "$*" >&2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
packages=("$@")
[ $# -gt 0 ] || packages=(build/dev/kestrune_*.deb)
[ ${#packages[@]} -eq 1 ] || { say "want one build/dev/kestrune_*.deb: run scripts/build-deb.sh"; exit 1; }
deb=${packages[0]}

scripts/apt-install.sh lintian desktop-file-utils appstream
lintian --fail-on error --display-info \
    --suppress-tags missing-conffile,file-in-etc-not-marked-as-conffile "$deb" | tee "$work/lintian"
# Built with Debian's flags, the program has every hardening lintian looks for (it tells the
# missing ones as information).
if grep -E '^[EWI]: kestrune: hardening-' "$work/lintian"; then
    say "the program lacks the hardening above: is it built with dpkg-buildflags' flags?"
    exit 1
fi

dpkg-deb -x "$deb" "$work/files"
desktop-file-validate "$work/files/usr/share/applications/org.kestrune.Kestrune.desktop"
appstreamcli validate --no-net "$work/files/usr/share/metainfo/org.kestrune.Kestrune.metainfo.xml"

# Lintian does not compare the changelog's version with the package's.
version=$(dpkg-deb -f "$deb" Version)
changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kestrune/changelog.Debian.gz \
    | gzip -dc | dpkg-parsechangelog -l - -S Version)
[ "$changelog" = "$version" ] || { say "the package is version $version, its changelog's latest $changelog"; exit 1; }

# Every file in /etc is a conffile, and every conffile is in the package.
shipped=$(dpkg-deb --fsys-tarfile "$deb" | tar -t --quoting-style=literal \
    | sed -n 's|^\./etc/\(.*[^/]\)$|/etc/\1|p' | sort)
declared=$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | sort)
if [ "$shipped" != "$declared" ]; then
    say "the files in /etc and the conffiles differ:"
    diff <(echo "$shipped") <(echo "$declared") | sed -n 's/^</  in \/etc only:/p; s/^>/  conffile only:/p' >&2
    exit 1
fi
say "$deb: no lintian error; version $version; conffiles: $(echo $declared)"
