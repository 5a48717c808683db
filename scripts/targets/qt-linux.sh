# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Qt 6.8 for the portable Linux folder (scripts/build-linux.sh), for
# scripts/cached-build.sh: Debian 13's own qt6-base source package, built on Debian 11, so
# that what it builds runs with glibc 2.31 and later. Shared libraries with the xcb platform
# plugin, D-Bus and the AT-SPI bridge, fonts from fontconfig and the system's freetype; the
# rest of what it needs is Qt's bundled code, and nothing of OpenGL, input devices or other
# platforms. The offscreen plugin and Qt Test are for the project's tests.
[ "$(. /etc/os-release && echo "$VERSION_CODENAME")" = bullseye ] ||
    die "Qt for the portable Linux folder builds on Debian 11 (scripts/build-linux.sh)"

# The version Debian 13 has now, from its source index, which is kept between runs.
source_package=qt6-base
source_suite=trixie
mkdir -p "$cache"
private_apt "$cache/apt-sources-$source_suite" >/dev/null ||
    die "cannot read Debian 13's source index"
version=$(apt-cache "${apt_private[@]}" showsrc "$source_package" |
    sed -n 's/^Version: //p' | sort -V | tail -n1)
[ -n "$version" ] || die "Debian 13's source index has no $source_package"

# shellcheck source=scripts/targets/qt-common.sh
. "$root/scripts/targets/qt-common.sh"
# This Qt builds its own rcc, which reads XML.
qt6_lite_options xmlstream

packages=(g++ cmake ninja-build perl python3 pkg-config dpkg-dev xz-utils
    libx11-dev libx11-xcb-dev libxcb1-dev libxcb-cursor-dev libxcb-icccm4-dev
    libxcb-image0-dev libxcb-keysyms1-dev libxcb-randr0-dev libxcb-render-util0-dev
    libxcb-render0-dev libxcb-shape0-dev libxcb-shm0-dev libxcb-sync-dev libxcb-xfixes0-dev
    libxcb-xkb-dev libxcb-xinput-dev libxcb-util-dev libxkbcommon-dev libxkbcommon-x11-dev
    libfontconfig1-dev libfreetype6-dev libdbus-1-dev
    # the AT-SPI bridge's configure check reads its headers; nothing links it
    libatspi2.0-dev)
"$root/scripts/apt-install.sh" --no-recommends "${packages[@]}" >&2

options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    # Debian 11's CMake (3.18) cannot write one.
    -DQT_GENERATE_SBOM=OFF
    -DQT_UNITY_BUILD=ON
    -DFEATURE_optimize_size=ON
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
    # Qt's bundled zlib, pcre2, libpng, harfbuzz and double-conversion, so that the folder
    # needs of the system only what every desktop has.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_harfbuzz=ON
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF
)
harfbuzz_build=$harfbuzz_build_6 harfbuzz_change=$harfbuzz_change_6
# Debian 11's CMake fails on the precompiled header of the input support library, whose only
# source is its moc file once evdev and libinput are off.
input_build=src/platformsupport/input/CMakeLists.txt
input_change='set_target_properties(InputSupportPrivate PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)'
configure_check='^-- ' configure_checks=20
installed_files=(lib/libQt6Core.so.6 lib/libQt6Gui.so.6 lib/libQt6Widgets.so.6
    lib/libQt6DBus.so.6 lib/libQt6XcbQpa.so.6 lib/libQt6Test.so.6
    plugins/platforms/libqxcb.so plugins/platforms/libqoffscreen.so
    lib/cmake/Qt6/Qt6Config.cmake share/kestrune/licenses/NOTICE-Qt.txt)

name=qt-$(printf '%s' "$version" | tr -c 'A-Za-z0-9.\n-' '-')-linux-x86_64
work_at=/usr/src/kestrune-qt-linux
key_lines=("${options[@]}" "$harfbuzz_change" "$input_change")
key_files=("$root/scripts/qt-notices.py")

prepare_source() {
    printf '\n%s\n' "$harfbuzz_change" >>"$1/$harfbuzz_build"
    printf '\n%s\n' "$input_change" >>"$1/$input_build"
}

configure_target() {
    rm -rf "$build"
    mkdir -p "$build"
    long_step "configuring" configure_progress at_fixed_paths \
        timeout 1800 cmake -S "$src_at" -B "$build_at" "${options[@]}" \
        -DCMAKE_INSTALL_PREFIX="$prefix_at"
}

build_target() {
    long_step "building" ninja_progress at_fixed_paths timeout 14400 cmake --build "$build_at"
}

install_target() {
    step "installing" at_fixed_paths timeout 1200 cmake --install "$build_at"
    printf '%s\n' "$source_package $version" "${options[@]}" "$harfbuzz_change" \
        "$input_change" >"$prefix/.kestrune-options"
    mkdir -p "$prefix/share/kestrune/licenses"
    printf '%s\n' "$harfbuzz_change" "" "$input_change" >"$work/change.txt"
    step "writing the licence notices" at_fixed_paths python3 "$root/scripts/qt-notices.py" \
        "$src_at" "$build_at" "$prefix_at/share/kestrune/licenses" "$source_package" \
        "$version" "$work_at/change.txt" Linux
    printf '%s\n' "${options[@]}" >"$prefix/share/kestrune/licenses/qt-build-options.txt"
}
