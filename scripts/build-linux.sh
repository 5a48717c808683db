#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Kestrune for Linux as a portable folder and its archive, for any Linux desktop with
# glibc 2.28 or later, X11 or XWayland, for each processor (or the one named):
#   x86_64   build/linux/kestrune-linux-x86_64.tar.xz, 64-bit PCs
#   arm64    build/linux/kestrune-linux-arm64.tar.xz, 64-bit Arm (aarch64), cross-built
# It holds kestrune, one program file with Qt (scripts/cached-build.sh qt-linux, built once
# and cached), its xcb platform plugin, the xcb-util libraries and the C++ runtime linked in,
# which needs of the system only what scripts/linux-libraries.py leaves to it; the sample
# list, how to add it to the menu, and the licences. It prints the archive's size and
# SHA-256. The archive is the same, byte for byte, wherever and whenever one commit is built:
# its times are the commit's (SOURCE_DATE_EPOCH). The program and its tests are built in
# build/linux/PROCESSOR/cmake (the program alone with --no-tests).
#   scripts/build-linux.sh [--no-tests | --qt-only] [x86_64 | arm64]   (both by default)
# --qt-only builds the processor's Qt and nothing else. It builds on Debian 11: elsewhere in a
# Debian 11 clean room (scripts/clean-room.sh), with this checkout and the cache at the same
# paths: bullseye-linux for x86_64, and for arm64 bullseye-cross, where Debian's arm64
# libraries stand beside the machine's own (the archive these machines reach has no Debian 11
# security updates for arm64, which both would need: that room goes without them).
set -euo pipefail
cd "$(dirname "$0")/.."

options=()
case ${1:-} in
    --qt-only | --no-tests) options=("$1"); shift ;;
esac
processor=${1:-}
case $processor in
    x86_64 | arm64) ;;
    # The arm64 Qt takes its host tools from the x86_64 one: x86_64 first.
    "") for processor in x86_64 arm64; do "$0" "${options[@]}" "$processor"; done; exit ;;
    *) echo "usage: build-linux.sh [--no-tests | --qt-only] [x86_64 | arm64]" >&2; exit 2 ;;
esac
# Qt alone needs no commit time: the test command starts it first, before git is installed.
if [ "${options[*]}" != --qt-only ]; then
    : "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct 2>/dev/null)}"
    [ -n "$SOURCE_DATE_EPOCH" ] || { echo "build-linux.sh: no commit time: build a git" \
        "checkout, or set SOURCE_DATE_EPOCH" >&2; exit 2; }
    export SOURCE_DATE_EPOCH
fi
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" != bullseye ]; then
    if [ "$processor" = x86_64 ]; then
        exec scripts/clean-room.sh --name bullseye-linux --timeout 14400 bullseye \
            scripts/build-linux.sh "${options[@]}" x86_64
    fi
    # Its tests run here, emulated.
    [ "${options[*]}" != "" ] || scripts/arm64-emulator.sh
    exec scripts/clean-room.sh --name bullseye-cross --no-security --timeout 14400 bullseye \
        scripts/build-linux.sh "${options[@]}" arm64
fi
if [ "${options[*]}" = --qt-only ]; then
    scripts/cached-build.sh qt-linux "$processor" >/dev/null
    exit
fi
tests=ON
[ "${options[*]}" != --no-tests ] || tests=OFF

scripts/apt-install.sh --no-recommends g++ cmake ninja-build dpkg-dev binutils python3 \
    xz-utils
qt=$(scripts/cached-build.sh qt-linux "$processor" | tail -n1)
qt_at=/opt/kestrune/${qt##*/}
build=build/linux/$processor
archive=kestrune-linux-$processor.tar.xz
# Built with Qt at the same path on every machine, hardened as Debian builds its packages.
# Qt asks CMake 3.21 of a program that links it static; Debian 11 has 3.18, which the
# program's tests on this Qt vouch for.
fixed=(scripts/at-fixed-path.sh "$qt" "$qt_at")
cross=() triplet=
if [ "$processor" = arm64 ]; then
    # moc and the like are the x86_64 Qt's, at its own fixed path.
    host=$(scripts/cached-build.sh qt-linux x86_64 | tail -n1)
    host_at=/opt/kestrune/${host##*/}
    fixed=(scripts/at-fixed-path.sh "$host" "$host_at" "${fixed[@]}")
    cross=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DQT_HOST_PATH="$host_at")
    triplet=aarch64-linux-gnu-
    # Debian's build flags for arm64.
    export DEB_HOST_ARCH=arm64
fi
# A build against another Qt starts afresh: CMake keeps the paths it found in the old one.
[ "$(cat "$build/cmake/kestrune-qt" 2>/dev/null)" = "$qt_at" ] || rm -rf "$build/cmake"
"${fixed[@]}" cmake -S . -B "$build/cmake" -G Ninja "${cross[@]}" \
    -DCMAKE_PREFIX_PATH="$qt_at" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_WERROR=ON \
    -DKESTRUNE_DEBIAN_BUILD_FLAGS=ON -DKESTRUNE_ONE_FILE=ON \
    -DQT_FORCE_MIN_CMAKE_VERSION_FOR_USING_QT=3.18 -DBUILD_TESTING="$tests" \
    -DKESTRUNE_PACKAGED_FOLDER=
echo "$qt_at" >"$build/cmake/kestrune-qt"
"${fixed[@]}" cmake --build "$build/cmake"

# The folder: the program, the sample list, the README, the menu entry's script.
folder=$build/kestrune
rm -rf "$folder" "build/linux/$archive"
mkdir -p "$folder/share"
cp "$build/cmake/kestrune" "$folder/"
"${triplet}strip" --strip-unneeded "$folder/kestrune"
cp data/名单.txt "$folder/"
cp data/linux/README.txt data/linux/add-to-menu.sh "$folder/"
cp data/org.kestrune.Kestrune.desktop.in data/org.kestrune.Kestrune.svg "$folder/share/"

# Licences: Kestrune's, Qt's (written when Qt was built), the xcb-util libraries' and the C++
# runtime's, as the Debian packages they come from state them.
notices=$folder/licenses
mkdir -p "$notices"
cp LICENSES/GPL-3.0-or-later.txt "$qt/share/kestrune/licenses/"* "$notices/"
runtime=()
for library in libstdc++.a libgcc.a libgcc_eh.a; do
    package=$(dpkg -S "$(realpath "$("${triplet}g++" -print-file-name="$library")")" |
        cut -d: -f1 | head -n1)
    case " ${runtime[*]} " in *" $package "*) ;; *) runtime+=("$package") ;; esac
done
{
    echo "The licences of what this folder holds"
    echo
    echo "kestrune is Kestrune with Qt, the xcb-util libraries and the C++ runtime linked in."
    echo
    echo "Kestrune: GPL-3.0-or-later (GPL-3.0-or-later.txt); its source is the commit this"
    echo "  folder was built from."
    echo
    echo "Qt $(sed -n '1s/.* //p' "$qt/.kestrune-options"): LGPL-3.0-only; see NOTICE-Qt.txt" \
        "for its"
    echo "  third-party code, its licences and where its source is. Qt is linked into"
    echo "  kestrune: to run Kestrune with a changed Qt, build that Qt as a static library and"
    echo "  Kestrune against it from Kestrune's source, with the scripts it has for this"
    echo "  (scripts/build-linux.sh, scripts/targets/qt-linux.sh)."
    echo
    echo "The xcb-util libraries (xcb-cursor, xcb-icccm, xcb-image, xcb-keysyms,"
    echo "  xcb-render-util, xcb-util): MIT-style licences, in *-copyright.txt. Their"
    echo "  versions, as Debian packages them, are in xcb-util-versions.txt."
    for package in "${runtime[@]}"; do
        cp -L "/usr/share/doc/$package/copyright" "$notices/$package-copyright.txt"
        echo
        echo "The C++ runtime, from the Debian 11 package $package"
        echo "  $(dpkg-query -W -f='${Version}' "$package"): GPL-3.0 with the GCC Runtime" \
            "Library Exception;"
        echo "  its licences: $package-copyright.txt."
    done
} >"$notices/NOTICE.txt"

# The archive: one folder, kestrune/, its entries in name order, owned by root, with the
# commit's time and modes that do not depend on the umask of whoever built it.
(cd "$build" && tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --mode=u=rwX,go=rX kestrune |
    xz -9 --threads=1 >"../$archive")
echo "build/linux/$archive: $(stat -c %s "build/linux/$archive") bytes"

# The one-file package: the folder's program and licences in the installed layout, made as
# scripts/build-deb.sh makes its package, with the Depends that what the program imports of
# the system justifies (scripts/linux-libraries.py).
depends=$(python3 scripts/linux-libraries.py depends "$folder" "$processor")
"${fixed[@]}" cmake -S . -B "$build/cmake" -DKESTRUNE_PACKAGED_FOLDER="$PWD/$folder" >/dev/null
architecture=amd64
[ "$processor" = x86_64 ] || architecture=arm64
rm -f "$build/cmake"/kestrune_*.deb build/linux/kestrune_*_"$architecture".deb
(umask 022 && LC_ALL=C.UTF-8 "${fixed[@]}" cpack -G DEB -B "$build/cmake" \
    --config "$build/cmake/CPackConfig.cmake" -D CPACK_DEBIAN_PACKAGE_DEPENDS="$depends" \
    >/dev/null)
deb=$(cd "$build/cmake" && echo kestrune_*.deb)
mv "$build/cmake/$deb" build/linux/
echo "build/linux/$deb: $(stat -c %s "build/linux/$deb") bytes"
(cd build/linux && sha256sum "$archive" "$deb")
