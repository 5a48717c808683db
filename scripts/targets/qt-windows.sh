# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Qt for Windows, cross-built with MinGW-w64 (posix threads) from Debian's own source
# package as static libraries, which the program links into one file, for
# scripts/cached-build.sh (sourced there, with the major version as argument):
#   6    Qt 6.8 (qt6-base), 64-bit, for Windows 10 and 11: CMake, with the installed Linux
#        Qt of the same version as host tools
#   5    Qt 5.15 (qtbase-opensource-src), 32-bit, for Windows 7 SP1 and later, 32- and
#        64-bit: configure and make, with Debian's moc, rcc and uic of the same version
# The toolchain file of each says which Windows it builds for.
major=${1:-}
case $major in
    6) toolchain_src=$root/cmake/mingw-w64-x86_64.cmake ;;
    5) toolchain_src=$root/cmake/mingw-w64-i686.cmake ;;
    *) die "usage: cached-build.sh qt-windows 6|5" ;;
esac
triplet=$(sed -n 's/^set(KESTRUNE_MINGW_TRIPLET \(.*\))$/\1/p' "$toolchain_src")
# Debian's package names spell x86_64 x86-64.
mingw=(g++-mingw-w64-"${triplet%%-*}"-posix gcc-mingw-w64-"${triplet%%-*}"-posix
    binutils-mingw-w64-"${triplet%%-*}")
mingw=("${mingw[@]//_/-}")
# The Qt Lite feature list and the single-file harfbuzz, shared with Qt for Linux.
# shellcheck source=scripts/targets/qt-common.sh
. "$root/scripts/targets/qt-common.sh"
case $major in
6)
    # The Windows 11 style reads the application's style sheet.
    qt6_lite_options style-stylesheet cssparser
    source_package=qt6-base
    packages=("${mingw[@]}" cmake ninja-build perl
        # host tools (moc, rcc, uic...) at the same version as the source
        qt6-base-dev qt6-base-dev-tools
        # the licence notices (scripts/qt-notices.py)
        python3
        dpkg-dev xz-utils)
    "$root/scripts/apt-install.sh" "${packages[@]}" >&2
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
    [ -f "$host_cmake_dir/Qt6/Qt6Config.cmake" ] || die "no host Qt 6 in $host_cmake_dir"
    # Everything but the prefix and the toolchain file's path, which derive from the key.
    options=(
        -G Ninja
        -DCMAKE_BUILD_TYPE=Release
        -DBUILD_SHARED_LIBS=OFF
        # Each function and object a section of its own, which the program's link drops
        # when nothing uses it.
        "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections"
        "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections"
        -DQT_HOST_PATH=/usr
        "-DQT_HOST_PATH_CMAKE_DIR=$host_cmake_dir"
        -DQT_BUILD_EXAMPLES=OFF
        -DQT_BUILD_TESTS=OFF
        -DQT_BUILD_BENCHMARKS=OFF
        # One translation unit a batch of sources: about a third less build time.
        -DQT_UNITY_BUILD=ON
        # -Os throughout, where Core and Gui would take -O3: a shorter build, a smaller
        # program.
        -DFEATURE_optimize_size=ON
        # Modules Kestrune does not use.
        -DFEATURE_network=OFF
        -DFEATURE_sql=OFF
        -DFEATURE_dbus=OFF
        -DFEATURE_xml=OFF
        -DFEATURE_concurrent=OFF
        -DFEATURE_printsupport=OFF
        # No OpenGL at all: the feature alone leaves dynamic GL on in the windows plugin.
        -DFEATURE_opengl=OFF
        -DINPUT_opengl=no
        -DFEATURE_vulkan=OFF
        # The DirectWrite 3 font database is left out (GDI and DirectWrite draw the fonts).
        -DFEATURE_directwrite3=OFF
        # No Direct2D platform plugin: the program loads qwindows.
        -DFEATURE_direct2d1_1=OFF
        # Debian's source has no src/3rdparty/wintab.
        -DFEATURE_tabletevent=OFF
        -DFEATURE_jpeg=OFF
        -DFEATURE_zstd=OFF
        # Qt Lite: what the program, its tests and benchmarks never use.
        "${lite_options[@]}"
        # Linux tools that Debian's cross patch would otherwise turn on.
        -DFEATURE_androiddeployqt=OFF
        -DFEATURE_windeployqt=OFF
        # Qt's bundled zlib, pcre2, libpng, freetype (the offscreen plugin needs it),
        # harfbuzz and double-conversion; nothing from the Linux system.
        -DFEATURE_pkg_config=OFF
        -DFEATURE_system_zlib=OFF
        -DFEATURE_system_pcre2=OFF
        -DFEATURE_system_png=OFF
        -DFEATURE_freetype=ON
        -DFEATURE_system_freetype=OFF
        -DFEATURE_harfbuzz=ON
        -DFEATURE_system_harfbuzz=OFF
        -DFEATURE_system_doubleconversion=OFF
    )
    harfbuzz_build=$harfbuzz_build_6 harfbuzz_change=$harfbuzz_change_6
    other_build=$gui_build_6 other_change=$gui_change_6 unused_change=$unused_change_6
    # CMake's "-- " lines: configure reports that many.
    configure_check='^-- ' configure_checks=20
    installed_files=(lib/libQt6Core.a lib/libQt6Gui.a lib/libQt6Widgets.a lib/libQt6Test.a
        plugins/platforms/libqwindows.a plugins/platforms/libqoffscreen.a
        plugins/styles/libqmodernwindowsstyle.a lib/cmake/Qt6/Qt6Config.cmake
        share/kestrune/licenses/NOTICE-Qt.txt)
    ;;
5)
    # Qt 5's menus need the menu bar, and its line edit the tool button. Besides, what only
    # Qt 6's Windows 11 style needs, and what Qt 5 alone has.
    lite_options=()
    for feature in "${lite[@]}"; do
        [ "$feature" = menubar ] || lite_options+=("-no-feature-$feature")
    done
    lite_options+=(-no-feature-{commandlinkbutton,graphicsview,graphicseffect,dirmodel})
    lite_options+=(-no-feature-{statemachine,big_codecs,topleveldomain})
    source_package=qtbase-opensource-src
    # Qt 5's configure builds its own qmake with the Linux compiler; moc, rcc and uic are
    # Debian's, built from the same source.
    packages=("${mingw[@]}" g++ make perl python3 dpkg-dev xz-utils qtbase5-dev-tools)
    "$root/scripts/apt-install.sh" "${packages[@]}" >&2
    version=$(dpkg-query -W -f='${Version}' qtbase5-dev-tools)
    host_tools=/usr/lib/qt5/bin
    options=(
        -release -static -opensource -confirm-license
        -xplatform win32-g++ -device-option CROSS_COMPILE="$triplet-"
        -nomake examples -nomake tests
        # -Os throughout, where Core and Gui would take -O3: a shorter build, a smaller
        # program.
        -optimize-size
        # No Direct2D platform plugin: the program loads qwindows.
        -no-feature-direct2d1_1
        # Modules Kestrune does not use; no OpenGL, D-Bus, ICU or fontconfig.
        -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent
        -no-feature-printer
        -no-opengl -no-dbus -no-icu -no-fontconfig -no-pkg-config
        # Debian's source has no src/3rdparty/wintab.
        -no-feature-tabletevent
        # Qt's bundled libraries; nothing from the Linux system.
        -qt-zlib -qt-libpng -no-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz
        # Qt Lite, as for Qt 6.
        "${lite_options[@]}"
    )
    harfbuzz_build=src/3rdparty/harfbuzz-ng/harfbuzz-ng.pro
    # The compiler writes each object's dependencies, for the licence notices; each function
    # and object gets a section of its own, as for Qt 6.
    compile_flags='-MD -ffunction-sections -fdata-sections'
    harfbuzz_change='SOURCES = $$PWD/hb-dummy.cc $$PWD/src/harfbuzz.cc'
    # Nor does it build its host tools: a change appended to the build file of its sources.
    other_build=src/src.pro
    other_change='# moc, rcc and uic are Debian'"'"'s (qtbase5-dev-tools), not built here.
host_tools = src_tools_bootstrap src_tools_moc src_tools_rcc src_tools_tracegen \
    src_tools_qlalr src_tools_uic
SUBDIRS -= $$host_tools
for(subdir, SUBDIRS): $${subdir}.depends -= $$host_tools'
    # Configure builds its own qmake first, then reports that many checks.
    configure_check='^Checking for ' configure_checks=86
    installed_files=(lib/libQt5Core.a lib/libQt5Gui.a lib/libQt5Widgets.a lib/libQt5Test.a
        bin/qmake plugins/platforms/libqwindows.a plugins/platforms/libqoffscreen.a
        plugins/styles/libqwindowsvistastyle.a lib/cmake/Qt5/Qt5Config.cmake
        share/kestrune/licenses/NOTICE-Qt.txt)
    ;;
esac
# Qt 5's make has no count of its own: a whole build of these options compiles this many.
objects=862

name=qt-$(printf '%s' "$version" | tr -c 'A-Za-z0-9.\n-' '-')-mingw-w64-${triplet%%-*}
work_at=/usr/src/kestrune-qt
key_lines=("${options[@]}" "$harfbuzz_change" ${compile_flags:+"$compile_flags"}
    ${other_change:+"$other_change"} ${unused_change:+"$unused_change"})
key_files=("$toolchain_src" "$root/cmake/mingw-w64.cmake"
    "$root/scripts/qt-notices.py")

prepare_source() {
    printf '\n%s\n' "$harfbuzz_change" >>"$1/$harfbuzz_build"
    [ -z "${other_change:-}" ] || printf '\n%s\n' "$other_change" >>"$1/$other_build"
    [ -z "${unused_change:-}" ] || drop_unused_6 "$1"
}

# Qt 5 names its compilers by CROSS_COMPILE and the bare tool name; the bare names are the
# posix thread model's here, whichever model update-alternatives chose.
mingw_tools() {
    mkdir -p "$work/tools"
    local tool real
    for tool in gcc g++ ar windres strip objcopy nm ranlib; do
        real=/usr/bin/$triplet-$tool
        [ -x "$real-posix" ] && real=$real-posix
        ln -sf "$real" "$work/tools/$triplet-$tool"
    done
    export PATH=$work_at/tools:$PATH
}

configure_target() {
    rm -rf "$build"
    mkdir -p "$build"
    if [ "$major" = 6 ]; then
        # The prefix keeps its own copy of the toolchain files, which Qt's installed CMake
        # files refer to, so the prefix works after this checkout is gone.
        mkdir -p "$prefix/share/kestrune"
        cp "${key_files[@]}" "$prefix/share/kestrune/"
        long_step "configuring" configure_progress at_fixed_paths \
            timeout 1800 cmake -S "$src_at" -B "$build_at" "${options[@]}" \
            -DCMAKE_TOOLCHAIN_FILE="$prefix_at/share/kestrune/${toolchain_src##*/}" \
            -DCMAKE_INSTALL_PREFIX="$prefix_at"
    else
        mingw_tools
        # Its qmake compiles on every core.
        long_step "configuring" configure_progress at_fixed_paths \
            env -C "$build_at" MAKEFLAGS=-j"$(nproc)" timeout 1800 "$src_at/configure" \
            -prefix "$prefix_at" "${options[@]}" \
            QMAKE_CFLAGS+="$compile_flags" QMAKE_CXXFLAGS+="$compile_flags"
    fi
}

build_target() {
    if [ "$major" = 6 ]; then
        # One compiler a processor, as for Qt for Linux.
        long_step "building" ninja_progress at_fixed_paths \
            timeout 14400 cmake --build "$build_at" --parallel "$(nproc)"
    else
        mingw_tools
        # Debian's host tools, where the build and Qt's installed CMake files look for them.
        mkdir -p "$prefix/bin"
        local tool
        for tool in moc rcc uic; do
            ln -sfn "$host_tools/$tool" "$prefix/bin/$tool"
        done
        long_step "building" object_progress at_fixed_paths \
            timeout 14400 make -C "$build_at" -j"$(nproc)"
    fi
}

install_target() {
    if [ "$major" = 6 ]; then
        step "installing" at_fixed_paths timeout 1200 cmake --install "$build_at"
    else
        step "installing" at_fixed_paths timeout 1200 make -C "$build_at" install
        # Its install strips qmake on some runs and not on others.
        strip "$prefix/bin/qmake"
    fi
    printf '%s\n' "$source_package $version" "${options[@]}" "$harfbuzz_change" \
        ${other_change:+"$other_change"} ${unused_change:+"$unused_change"} \
        >"$prefix/.kestrune-options"
    # The licences of what the shipped DLLs hold, from this source and build, for the zips.
    mkdir -p "$prefix/share/kestrune/licenses"
    printf '%s\n' "$harfbuzz_change" ${other_change:+"" "$other_change"} \
        ${unused_change:+"" "$unused_change"} >"$work/change.txt"
    step "writing the licence notices" at_fixed_paths python3 "$root/scripts/qt-notices.py" \
        "$src_at" "$build_at" "$prefix_at/share/kestrune/licenses" "$source_package" \
        "$version" "$work_at/change.txt"
    printf '%s\n' "${options[@]}" >"$prefix/share/kestrune/licenses/qt-build-options.txt"
}
