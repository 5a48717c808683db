#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Kestrune as a portable Linux folder and its archive,
# build/linux/kestrune-linux-x86_64.tar.xz, for any x86_64 Linux desktop with glibc 2.31 or
# later (Debian 11, Ubuntu 20.04 and what is built on them), X11 or XWayland: the program,
# the Qt it was built with (scripts/cached-build.sh qt-linux, built once and cached), the
# libraries the folder carries (scripts/linux-libraries.py says which), the sample list,
# how to add it to the menu, and the licences. It prints the archive's size and SHA-256.
# The archive is the same, byte for byte, wherever and whenever one commit is built: its
# times are the commit's (SOURCE_DATE_EPOCH). The program and its tests are built in
# build/linux/cmake (the program alone with --no-tests).
#   scripts/build-linux.sh [--no-tests]
#   scripts/build-linux.sh --qt-only        its Qt, and nothing else
# It builds on Debian 11, for its older glibc: elsewhere in a Debian 11 clean room
# (scripts/clean-room.sh), with this checkout and the cache at the same paths.
set -euo pipefail
cd "$(dirname "$0")/.."

# Qt alone needs no commit time: the test command starts it first, before git is installed.
if [ "${1:-}" != --qt-only ]; then
    : "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct 2>/dev/null)}"
    [ -n "$SOURCE_DATE_EPOCH" ] || { echo "build-linux.sh: no commit time: build a git" \
        "checkout, or set SOURCE_DATE_EPOCH" >&2; exit 2; }
    export SOURCE_DATE_EPOCH
fi
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" != bullseye ]; then
    exec scripts/clean-room.sh --name bullseye-linux --timeout 14400 bullseye \
        scripts/build-linux.sh "$@"
fi
if [ "${1:-}" = --qt-only ]; then
    scripts/cached-build.sh qt-linux >/dev/null
    exit
fi

tests=ON
if [ "${1:-}" = --no-tests ]; then
    tests=OFF
    shift
fi
[ $# -eq 0 ] || { echo "usage: build-linux.sh [--no-tests]" >&2; exit 2; }

scripts/apt-install.sh --no-recommends g++ cmake ninja-build dpkg-dev patchelf binutils \
    python3 xz-utils
qt=$(scripts/cached-build.sh qt-linux | tail -n1)
qt_at=/opt/kestrune/${qt##*/}
build=build/linux
archive=kestrune-linux-x86_64.tar.xz

# Built with Qt at the same path on every machine, hardened as Debian builds its packages.
scripts/at-fixed-path.sh "$qt" "$qt_at" cmake -S . -B "$build/cmake" -G Ninja \
    -DCMAKE_PREFIX_PATH="$qt_at" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_WERROR=ON \
    -DKESTRUNE_DEBIAN_BUILD_FLAGS=ON -DBUILD_TESTING="$tests"
scripts/at-fixed-path.sh "$qt" "$qt_at" cmake --build "$build/cmake"

# The folder: the program, with the libraries it carries in lib/ and the xcb platform
# plugin where Qt looks for it (qt.conf: beside the program); each finds the libraries
# beside it first.
folder=$build/kestrune
rm -rf "$folder" "${build:?}/$archive"
mkdir -p "$folder/lib" "$folder/plugins/platforms" "$folder/share"
cp "$build/cmake/kestrune" "$folder/"
cp "$qt/plugins/platforms/libqxcb.so" "$folder/plugins/platforms/"
libraries=$(python3 scripts/linux-libraries.py collect "$qt/lib" /usr/lib/x86_64-linux-gnu \
    /lib/x86_64-linux-gnu -- "$folder/kestrune" "$folder/plugins/platforms/libqxcb.so")
for library in $libraries; do
    cp -L "$library" "$folder/lib/"
done
strip --strip-unneeded "$folder/kestrune" "$folder"/lib/* "$folder"/plugins/*/*
patchelf --set-rpath '$ORIGIN/lib' "$folder/kestrune"
for library in "$folder"/lib/*; do
    patchelf --set-rpath '$ORIGIN' "$library"
done
printf '[Paths]\nPrefix = .\n' >"$folder/qt.conf"
cp data/名单.txt "$folder/"
cp data/linux/README.txt data/linux/add-to-menu.sh "$folder/"
cp data/org.kestrune.Kestrune.desktop.in data/org.kestrune.Kestrune.svg "$folder/share/"

# Licences: Kestrune's, Qt's (written when Qt was built), and the carried xcb-util libraries'
# as the Debian packages they come from state them.
notices=$folder/licenses
mkdir -p "$notices"
cp LICENSES/GPL-3.0-or-later.txt "$qt/share/kestrune/licenses/"* "$notices/"
{
    echo "The licences of the files in this folder"
    echo
    echo "kestrune: Kestrune, GPL-3.0-or-later (GPL-3.0-or-later.txt); its source is the"
    echo "  commit this folder was built from."
    echo
    echo "$(cd "$folder" && ls lib/libQt6* plugins/*/* | tr '\n' ' ')"
    echo "  Qt $(sed -n '1s/.* //p' "$qt/.kestrune-options"): LGPL-3.0-only; see NOTICE-Qt.txt"
    echo "  for its third-party code, its licences and its source. To use a changed Qt,"
    echo "  put its libraries of the same names in lib/."
    for library in $libraries; do
        case $library in "$qt"/*) continue ;; esac
        package=$(dpkg -S "$(realpath "$library")" | cut -d: -f1 | head -n1)
        cp -L "/usr/share/doc/$package/copyright" "$notices/$package-copyright.txt"
        echo
        echo "lib/${library##*/}: from the Debian 11 package $package"
        echo "  $(dpkg-query -W -f='${Version}' "$package"); its licence:" \
            "$package-copyright.txt."
    done
} >"$notices/NOTICE.txt"

# The archive: one folder, kestrune/, its entries in name order, owned by root, with the
# commit's time and modes that do not depend on the umask of whoever built it.
(cd "$build" && tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --mode=u=rwX,go=rX kestrune | xz -9 --threads=1 >"$archive")
echo "$build/$archive: $(stat -c %s "$build/$archive") bytes"
(cd "$build" && sha256sum "$archive")
