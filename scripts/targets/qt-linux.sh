# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Qt 6.8 for the one-file Linux program (scripts/build-linux.sh), for scripts/cached-build.sh
# (sourced there, with the processor as argument):
#   x86_64   built on Debian 11
#   arm64    cross-built on Debian 11 for 64-bit Arm (aarch64), with the x86_64 Qt's host
#            tools (moc, rcc...)
# Debian 13's own qt6-base source package, as static libraries that the program links in,
# its C++ compiled with libstdc++'s configuration from cmake/glibc-2.28/include, so that the
# program runs with glibc 2.28 and later. The xcb platform plugin, D-Bus and the AT-SPI
# bridge, fonts from the system's fontconfig and freetype; beside Qt in the prefix, the
# xcb-util libraries the plugin needs, also static: xcb-util-cursor built from Debian 13's
# source (with Debian 11's 0.1.1 the pointer stays an arrow where the desktop's cursor theme
# has a hand), the others Debian 11's. The rest of what Qt needs is its bundled code, and
# nothing of OpenGL, input devices or other platforms. The offscreen plugin and Qt Test are
# for the project's tests.
[ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = bullseye ] ||
    die "Qt for the one-file Linux program builds on Debian 11 (scripts/build-linux.sh)"
processor=${1:-x86_64}
case $processor in
    # Debian's packages are named with their processor: a room that cross-builds for arm64
    # has both.
    x86_64)
        multiarch=x86_64-linux-gnu
        for_processor=:amd64
        ;;
    arm64)
        multiarch=aarch64-linux-gnu
        for_processor=:arm64
        toolchain_src=$root/cmake/$multiarch.cmake
        ;;
    *) die "usage: cached-build.sh qt-linux [x86_64 | arm64]" ;;
esac
work_at=/usr/src/kestrune-qt-linux-$processor

# The versions Debian 13 has now, from its source index, which is kept between runs.
source_package=qt6-base
source_suite=trixie
mkdir -p "$cache"
private_apt "$cache/apt-sources-$source_suite" >/dev/null ||
    die "cannot read Debian 13's source index"
newest_source() {
    apt-cache "${apt_private[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -n1
}
version=$(newest_source "$source_package")
cursor_version=$(newest_source xcb-util-cursor)
[ -n "$version" ] && [ -n "$cursor_version" ] ||
    die "Debian 13's source index has no $source_package or xcb-util-cursor"

# The libraries Qt and xcb-util-cursor build against, for the processor they are built for;
# the compilers and tools, the build machine's.
libraries=(libx11-dev libx11-xcb-dev libxcb1-dev libxcb-icccm4-dev libxcb-image0-dev
    libxcb-keysyms1-dev libxcb-randr0-dev libxcb-render-util0-dev libxcb-render0-dev
    libxcb-shape0-dev libxcb-shm0-dev libxcb-sync-dev libxcb-xfixes0-dev libxcb-xkb-dev
    libxcb-xinput-dev libxcb-util-dev libxkbcommon-dev libxkbcommon-x11-dev
    libfontconfig1-dev libfreetype6-dev libdbus-1-dev
    # the AT-SPI bridge's configure check reads its headers; nothing links it
    libatspi2.0-dev)
# xcb-util-cursor's configure asks for m4.
tools=(g++ make m4 cmake ninja-build perl python3 pkg-config dpkg-dev xz-utils)
libraries=("${libraries[@]/%/$for_processor}")
if [ "$processor" = arm64 ]; then
    dpkg --print-foreign-architectures | grep -qx arm64 || "${sudo[@]}" dpkg --add-architecture arm64
    tools+=(crossbuild-essential-arm64)
fi
"$root/scripts/apt-install.sh" --no-recommends "${tools[@]}" "${libraries[@]}" >&2

# shellcheck source=scripts/targets/qt-common.sh
. "$root/scripts/targets/qt-common.sh"
# This Qt builds its own rcc, which reads XML.
qt6_lite_options xmlstream

# Each function and object is a section of its own, which the program's link drops when
# nothing uses it; it is hardened as Debian builds its own Qt; and C++ takes libstdc++'s
# configuration for glibc 2.28 (the program's link binds the rest).
compile_flags="-ffunction-sections -fdata-sections"
compile_flags+=" -fstack-protector-strong -fstack-clash-protection -D_FORTIFY_SOURCE=2"
options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    "-DCMAKE_C_FLAGS=$compile_flags"
    "-DCMAKE_CXX_FLAGS=$compile_flags"
    "-DCMAKE_PROJECT_INCLUDE=$work_at/glibc-2.28/qt-build.cmake"
    # Qt asks CMake 3.21 for a static build; Debian 11 has 3.18, which the tests of the
    # program built on this Qt vouch for.
    -DQT_FORCE_MIN_CMAKE_VERSION_FOR_BUILDING_QT=3.18
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    # Debian 11's CMake (3.18) cannot write one.
    -DQT_GENERATE_SBOM=OFF
    -DQT_UNITY_BUILD=ON
    -DFEATURE_optimize_size=ON
    # qmake and the Android deployment tools: nothing here builds with them.
    -DFEATURE_qmake=OFF
    -DFEATURE_androiddeployqt=OFF
    # Modules Kestrune does not use.
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_printsupport=OFF
    # What the program uses on Linux: X11 through xcb, D-Bus for the accessibility bridge,
    # and the system's fonts.
    -DFEATURE_xcb=ON
    -DFEATURE_dbus=ON
    -DFEATURE_accessibility_atspi_bridge=ON
    -DFEATURE_fontconfig=ON
    -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=ON
    # No OpenGL, Vulkan or EGL; no other platforms than xcb and offscreen; no input
    # devices beyond X's own; no ICU, glib or GTK.
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF
    -DFEATURE_egl=OFF
    -DFEATURE_linuxfb=OFF
    -DFEATURE_vnc=OFF
    -DFEATURE_eglfs=OFF
    -DFEATURE_kms=OFF
    -DFEATURE_libudev=OFF
    -DFEATURE_libinput=OFF
    -DFEATURE_evdev=OFF
    -DFEATURE_tslib=OFF
    -DFEATURE_mtdev=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_glib=OFF
    -DFEATURE_gtk3=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_zstd=OFF
    "${lite_options[@]}"
    # Qt's bundled zlib, pcre2, libpng, harfbuzz and double-conversion, so that the program
    # needs of the system only what every desktop has.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_harfbuzz=ON
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF
)
if [ "$processor" = arm64 ]; then
    # Its moc, rcc and the like run here: the x86_64 Qt's, at that Qt's fixed path.
    host=$("$root/scripts/cached-build.sh" qt-linux x86_64 | tail -n1)
    [ -d "$host" ] || die "no x86_64 Qt for the host tools"
    host_at=/opt/kestrune/${host##*/}
    fixed_mounts=("$host" "$host_at")
    options+=("-DQT_HOST_PATH=$host_at")
fi
harfbuzz_build=$harfbuzz_build_6 harfbuzz_change=$harfbuzz_change_6
# Debian 11's CMake fails on the precompiled header of the input support library, whose only
# source is its moc file once evdev and libinput are off.
input_build=src/platformsupport/input/CMakeLists.txt
input_change='set_target_properties(InputSupportPrivate PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)'
# The host tools' copy of Core, which Qt compiles one file at a time, batched as Core is,
# with the files Core compiles alone and the CBOR ones (which clash there) still alone.
bootstrap_build=src/tools/bootstrap/CMakeLists.txt
bootstrap_change='get_target_property(listed Bootstrap SOURCES)
list(FILTER listed EXCLUDE REGEX
    "/(qshareddata|qlocale|qassert|qglobal|qlogging|qrandom|qstringconverter|qcryptographichash|qdebug|qresource|qcbor[a-z]*)[.]cpp$")
set_source_files_properties(${listed} PROPERTIES SKIP_UNITY_BUILD_INCLUSION OFF)
set_target_properties(Bootstrap PROPERTIES UNITY_BUILD ON)'
# Debian 11's xcb-util libraries linked into the program, beside xcb-util-cursor.
xcb_util_packages=(libxcb-icccm4-dev libxcb-image0-dev libxcb-keysyms1-dev
    libxcb-render-util0-dev libxcb-util-dev)
xcb_util_archives=(libxcb-icccm.a libxcb-image.a libxcb-keysyms.a libxcb-render-util.a
    libxcb-util.a)
configure_check='^-- ' configure_checks=20
installed_files=(lib/libQt6Core.a lib/libQt6Gui.a lib/libQt6Widgets.a lib/libQt6DBus.a
    lib/libQt6XcbQpa.a lib/libQt6Test.a plugins/platforms/libqxcb.a
    plugins/platforms/libqoffscreen.a lib/libxcb-cursor.a "${xcb_util_archives[@]/#/lib/}"
    lib/cmake/Qt6/Qt6Config.cmake share/kestrune/licenses/NOTICE-Qt.txt)

name=qt-$(printf '%s' "$version" | tr -c 'A-Za-z0-9.\n-' '-')-linux-$processor
changes="$harfbuzz_change

$input_change

$gui_change_6

$bootstrap_change

$unused_change_6"
key_lines=("${options[@]}" "$changes" "xcb-util-cursor $cursor_version"
    "Debian 11's ${xcb_util_packages[*]}")
key_files=("$root/scripts/qt-notices.py" "$root/cmake/glibc-2.28/include/bits/c++config.h"
    "$root/cmake/glibc-2.28/qt-build.cmake"
    ${toolchain_src:+"$toolchain_src"})

prepare_source() {
    printf '\n%s\n' "$harfbuzz_change" >>"$1/$harfbuzz_build"
    printf '\n%s\n' "$input_change" >>"$1/$input_build"
    printf '\n%s\n' "$gui_change_6" >>"$1/$gui_build_6"
    printf '\n%s\n' "$bootstrap_change" >>"$1/$bootstrap_build"
    drop_unused_6 "$1"
    # xcb-util-cursor, from the same source index.
    (cd "$work/download" && timeout 600 apt-get "${apt_private[@]}" source --download-only \
        "xcb-util-cursor=$cursor_version") >>"$log" 2>&1 || die "cannot fetch xcb-util-cursor"
    dpkg-source -x "$work/download/xcb-util-cursor_${cursor_version#*:}.dsc" \
        "$work/xcb-util-cursor" >>"$log" 2>&1 || die "cannot unpack xcb-util-cursor"
}

configure_target() {
    rm -rf "$build" "$work/xcb-util-cursor-build"
    mkdir -p "$build" "$work/xcb-util-cursor-build" "$prefix/share/kestrune"
    rm -rf "$work/glibc-2.28"
    cp -r "$root/cmake/glibc-2.28" "$work/"
    # The prefix keeps its own copy of the toolchain file, which Qt's installed CMake files
    # refer to, so that the prefix works after this checkout is gone.
    [ -z "${toolchain_src:-}" ] || cp "$toolchain_src" "$prefix/share/kestrune/"
    local cross=() toolchain=()
    if [ "$processor" = arm64 ]; then
        cross=(--host="$multiarch" PKG_CONFIG="$multiarch-pkg-config")
        toolchain=(-DCMAKE_TOOLCHAIN_FILE="$prefix_at/share/kestrune/${toolchain_src##*/}")
    fi
    step "building xcb-util-cursor $cursor_version" at_fixed_paths sh -c '
        cd "$1/xcb-util-cursor-build" && shift &&
        "$@" && make -j"$(nproc)" && make install' xcb-util-cursor "$work_at" \
        "$work_at/xcb-util-cursor/configure" --prefix="$prefix_at" --disable-shared \
        --enable-static "${cross[@]}" CFLAGS="-O2 $compile_flags"
    local archive
    for archive in "${xcb_util_archives[@]}"; do
        cp "/usr/lib/$multiarch/$archive" "$prefix/lib/"
    done
    # Qt finds the static xcb-util libraries in its own prefix, before the system's.
    long_step "configuring" configure_progress at_fixed_paths env \
        PKG_CONFIG_PATH="$prefix_at/lib/pkgconfig" \
        timeout 1800 cmake -S "$src_at" -B "$build_at" "${options[@]}" "${toolchain[@]}" \
        -DCMAKE_PREFIX_PATH="$prefix_at" -DCMAKE_INSTALL_PREFIX="$prefix_at"
}

# One compiler a processor, as make's builds here: Ninja's default of two more makes a build
# on two processors a tenth slower, in processor time and in wall time.
build_target() {
    long_step "building" ninja_progress at_fixed_paths \
        timeout 14400 cmake --build "$build_at" --parallel "$(nproc)"
}

install_target() {
    step "installing" at_fixed_paths timeout 1200 cmake --install "$build_at"
    printf '%s\n' "$source_package $version" "${options[@]}" "$changes" \
        "xcb-util-cursor $cursor_version" >"$prefix/.kestrune-options"
    local licenses=$prefix/share/kestrune/licenses package
    mkdir -p "$licenses"
    printf '%s\n' "$changes" >"$work/change.txt"
    step "writing the licence notices" at_fixed_paths python3 "$root/scripts/qt-notices.py" \
        "$src_at" "$build_at" "$prefix_at/share/kestrune/licenses" "$source_package" \
        "$version" "$work_at/change.txt" Linux
    printf '%s\n' "${options[@]}" >"$licenses/qt-build-options.txt"
    # The xcb-util libraries' licences, as their Debian packages state them.
    cp "$work/xcb-util-cursor/debian/copyright" "$licenses/xcb-util-cursor-copyright.txt"
    for package in "${xcb_util_packages[@]}"; do
        cp -L "/usr/share/doc/$package/copyright" "$licenses/$package-copyright.txt"
        dpkg-query -W -f='${Package} ${Version}\n' "$package$for_processor"
    done >"$licenses/xcb-util-versions.txt"
    echo "xcb-util-cursor $cursor_version" >>"$licenses/xcb-util-versions.txt"
}
