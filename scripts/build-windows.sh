#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Kestrune for Windows as two portable folders and their zips, each with one program
# file, kestrune.exe, with Qt and the C++ runtime linked in:
#   build/windows/kestrune-windows-x86_64.zip  Qt 6.8, 64-bit, for Windows 10 (1809) and 11
#   build/windows7/kestrune-windows7-32bit.zip Qt 5.15, 32-bit, for Windows 7 SP1 and 8.1,
#                                              and for any 32-bit Windows 10
# Each is Qt for Windows (built once and cached, scripts/cached-build.sh), then the program and
# its tests in BUILD/cmake (the program alone with --no-tests), then the folder
# BUILD/kestrune/ and its zip, whose SHA-256 it prints. A zip is the same, byte for byte,
# wherever and whenever one commit is built: its times are the commit's (SOURCE_DATE_EPOCH,
# which the linker and strip write into each program file too).
#   scripts/build-windows.sh [--no-tests] [6 | 5]    (both without a number)
#   scripts/build-windows.sh --qt-only              both Qts, side by side, and nothing else
# Qt 6's cross-build needs the moc, rcc and uic of its own version, which Debian 13 has: on
# an older Debian the whole build runs in a Debian 13 clean room (scripts/clean-room.sh),
# with this checkout and the cache at the same paths, so the result is used as it is here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# Qt alone needs no commit time: the test command starts it first, before git is installed.
if [ "${1:-}" != --qt-only ]; then
    : "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct 2>/dev/null)}"
    [ -n "$SOURCE_DATE_EPOCH" ] || { echo "build-windows.sh: no commit time: build a git" \
        "checkout, or set SOURCE_DATE_EPOCH" >&2; exit 2; }
    export SOURCE_DATE_EPOCH
fi
if [ "$(. /etc/os-release && echo "${VERSION_ID:-0}")" -lt 13 ] 2>/dev/null; then
    # Qt builds in a room of its own, so that a zip can be built on one Qt while the other
    # still builds.
    room=trixie-windows
    [ "${1:-}" != --qt-only ] || room=trixie-windows-qt
    exec scripts/clean-room.sh --name "$room" --timeout 14400 trixie scripts/build-windows.sh "$@"
fi

if [ "${1:-}" = --qt-only ]; then
    # Qt 5's configure runs on one core for many minutes; Qt 6's build takes the other.
    scripts/cached-build.sh qt-windows 6 >/dev/null &
    qt6=$!
    status=0
    scripts/cached-build.sh qt-windows 5 >/dev/null || status=$?
    wait "$qt6" || status=$?
    exit "$status"
fi

tests=ON
if [ "${1:-}" = --no-tests ]; then
    tests=OFF
    shift
fi

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 g++-mingw-w64-i686-posix
    binutils-mingw-w64-i686 cmake ninja-build python3)
scripts/apt-install.sh "${packages[@]}"

# licenses TRIPLET QT FOLDER: the licences of what the portable FOLDER's one program file
# holds, in FOLDER/licenses, and NOTICE.txt there, which names each part with its licence:
# Kestrune's own, Qt's (written when Qt was built, with its third-party code and where its
# source is) and the MinGW-w64 runtime's, as the Debian packages it comes from state them.
licenses() {
    local triplet=$1 qt=$2 folder=$3 library package packages=() version
    local notices=$folder/licenses
    mkdir -p "$notices"
    cp LICENSES/GPL-3.0-or-later.txt "$qt/share/kestrune/licenses/"* "$notices/"
    # The runtime's static libraries the compiler links into every program: the C++ library,
    # GCC's own, winpthreads and MinGW-w64's C runtime and start-up code.
    for library in libstdc++.a libgcc.a libgcc_eh.a libwinpthread.a libmingwex.a crt2.o; do
        package=$(dpkg -S "$(realpath "$("$triplet-g++-posix" -print-file-name="$library")")" \
            | cut -d: -f1 | head -n1)
        case " ${packages[*]} " in *" $package "*) ;; *) packages+=("$package") ;; esac
    done
    {
        echo "The licences of what this folder holds"
        echo
        echo "kestrune.exe is Kestrune with Qt and the MinGW-w64 runtime linked in."
        echo
        echo "Kestrune: GPL-3.0-or-later (GPL-3.0-or-later.txt); its source is the commit this"
        echo "  folder was built from."
        echo
        echo "Qt $(sed -n '1s/.* //p' "$qt/.kestrune-options"): LGPL-3.0-only; see NOTICE-Qt.txt" \
            "for its"
        echo "  third-party code, its licences and where its source is. Qt is linked into"
        echo "  kestrune.exe: to run Kestrune with a changed Qt, build that Qt as a static library"
        echo "  and Kestrune against it from Kestrune's source, with the scripts it has for this"
        echo "  (scripts/build-windows.sh, scripts/targets/qt-windows.sh)."
        for package in "${packages[@]}"; do
            version=$(dpkg-query -W -f='${Version}' "$package")
            cp -L "/usr/share/doc/$package/copyright" "$notices/$package-copyright.txt"
            echo
            echo "The MinGW-w64 runtime, from the Debian package $package $version; its"
            echo "  licences: $package-copyright.txt."
        done
    } >"$notices/NOTICE.txt"
}

# build_zip MAJOR BUILD ZIP: the program on Qt MAJOR, in BUILD, packed as BUILD/ZIP.
build_zip() {
    local major=$1 build=$2 zip=$3 qt toolchain triplet
    qt=$(scripts/cached-build.sh qt-windows "$major" | tail -n1)
    # Qt's toolchain file says which Windows: 64-bit for Qt 6, 32-bit for Qt 5.
    if [ "$major" = 6 ]; then
        toolchain=cmake/mingw-w64-x86_64.cmake
    else
        toolchain=cmake/mingw-w64-i686.cmake
    fi
    triplet=$(sed -n 's/^set(KESTRUNE_MINGW_TRIPLET \(.*\))$/\1/p' "$toolchain")

    # Windows 7's build runs its tests in a Wine that says it is Windows 7.
    local emulator="$root/scripts/wine-run.sh"
    [ "$major" = 6 ] || emulator+=";--windows;7"
    # The linker orders a program's imports by the paths of the import libraries it links:
    # the program is built with Qt at the same path on every machine.
    local qt_at=/opt/kestrune/${qt##*/}
    scripts/at-fixed-path.sh "$qt" "$qt_at" cmake -S . -B "$build/cmake" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/$toolchain" \
        -DCMAKE_PREFIX_PATH="$qt_at" -DQT_HOST_PATH=/usr \
        -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_WERROR=ON -DBUILD_TESTING="$tests" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator"
    scripts/at-fixed-path.sh "$qt" "$qt_at" cmake --build "$build/cmake"

    # The portable folder: the program, the sample list and how to edit it.
    local folder=$build/kestrune readme=data/windows/README.txt
    [ "$major" = 6 ] || readme=data/windows7/README.txt
    rm -rf "$folder" "${build:?}/$zip"
    mkdir -p "$folder"
    cp "$build/cmake/kestrune.exe" "$folder/"
    "$triplet-strip" --strip-unneeded "$folder/kestrune.exe"
    # UTF-8 with a mark and CR LF line ends, which every Windows editor keeps as it is.
    { printf '\xEF\xBB\xBF'; sed 's/\r\{0,1\}$/\r/' data/名单.txt; } >"$folder/名单.txt"
    { printf '\xEF\xBB\xBF'; sed 's/\r\{0,1\}$/\r/' "$readme"; } >"$folder/README.txt"
    licenses "$triplet" "$qt" "$folder"
    (cd "$build" && python3 "$root/scripts/portable-zip.py" "$zip" kestrune)
    echo "$build/$zip: $(stat -c %s "$build/$zip") bytes"
    (cd "$build" && sha256sum "$zip")
}

majors=("$@")
[ $# -gt 0 ] || majors=(6 5)
for major in "${majors[@]}"; do
    case $major in
        5 | 6) ;;
        *) echo "usage: build-windows.sh [--no-tests] [6 | 5]" >&2; exit 2 ;;
    esac
done
# Both zips at once: much of each build runs on one core (CMake's configure, the links, the
# zip), so together they keep both busy. Each line says which build it comes from.
builds=()
for major in "${majors[@]}"; do
    if [ "$major" = 6 ]; then
        build_zip 6 build/windows kestrune-windows-x86_64.zip
    else
        build_zip 5 build/windows7 kestrune-windows7-32bit.zip
    fi 2>&1 | sed -u "s/^/[Qt $major] /" &
    builds+=($!)
done
status=0
for build in "${builds[@]}"; do
    wait "$build" || status=$?
done
exit "$status"
