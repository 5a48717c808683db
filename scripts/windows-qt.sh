#!/usr/bin/env bash
# Cross-builds Qt 6 for 64-bit Windows (MinGW-w64, posix threads) from Debian's own
# qt6-base source package, at the version of the installed Linux Qt whose moc, rcc
# and uic the build uses, and caches the result under /var/cache/kestrune. Run on
# Debian 13 (Qt 6.8), as scripts/build-windows.sh does.
#
# The prefix is keyed by the Qt package version and a hash of the configure options
# and the toolchain file, and is reused once its stamp file exists (written last, so
# an interrupted build is resumed, not taken as done). Progress goes to stderr, the
# build output to a log file; the last line of stdout is the prefix:
#
#   prefix=$(scripts/windows-qt.sh | tail -n1)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain_src=$root/cmake/mingw-w64-x86_64.cmake
cache=${KESTRUNE_CACHE:-/var/cache/kestrune}

# Keep stdout for the prefix alone.
exec 3>&1 1>&2

say() { printf 'windows-qt: %s\n' "$*" >&2; }
die() { say "error: $*"; exit 1; }

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# --- packages ---------------------------------------------------------------------

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    cmake ninja-build perl
    # host tools (moc, rcc, uic...) at the same version as the source
    qt6-base-dev qt6-base-dev-tools
    # apt-get source and unpacking it
    dpkg-dev xz-utils
)

"$root/scripts/apt-install.sh" "${packages[@]}" >&2

# --- cache key --------------------------------------------------------------------

qt_deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
[ -f "$host_cmake_dir/Qt6/Qt6Config.cmake" ] || die "no host Qt 6 in $host_cmake_dir"

# Everything but the prefix and the toolchain file's path, which derive from the key.
options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    "-DQT_HOST_PATH_CMAKE_DIR=$host_cmake_dir"
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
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
    # Debian's source has no src/3rdparty/wintab.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_zstd=OFF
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

key=$( { printf '%s\n' "$qt_deb_version" "${options[@]}"; cat "$toolchain_src"; } \
    | sha256sum | cut -c1-12)
name=qt-$(printf '%s' "$qt_deb_version" | tr -c 'A-Za-z0-9.\n-' '-')-mingw-w64-x86_64-$key
prefix=$cache/$name
stamp=$prefix/.kestrune-complete
work=$cache/work/$name
log=$cache/logs/$name.log

complete() {
    [ -f "$stamp" ] && [ -f "$prefix/bin/Qt6Widgets.dll" ] \
        && [ -f "$prefix/plugins/platforms/qwindows.dll" ] \
        && [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]
}

if complete; then
    echo "$prefix" >&3
    exit 0
fi

"${sudo[@]}" mkdir -p "$cache"
[ -w "$cache" ] || "${sudo[@]}" chown "$(id -u):$(id -g)" "$cache"
mkdir -p "$cache/work" "$cache/logs"

# One build at a time; a second caller waits and then finds the stamp.
exec 9>"$cache/.lock"
flock -w 14400 9 || die "another build still holds $cache/.lock"
if complete; then
    echo "$prefix" >&3
    exit 0
fi

say "building Qt $qt_deb_version for Windows into $prefix"
# Half-done builds under other keys are never resumed: drop them, and their
# unfinished prefixes. Finished prefixes stay for checkouts that still use them.
find "$cache/work" -mindepth 1 -maxdepth 1 ! -name "$name" -exec rm -rf {} +
for other in "$cache"/qt-*-mingw-w64-x86_64-*; do
    if [ -d "$other" ] && [ "$other" != "$prefix" ] && [ ! -f "$other/.kestrune-complete" ]; then
        rm -rf "$other"
    fi
done
say "log: $log"
mkdir -p "$work"
started=$(date +%s)
printf '\n=== %s: build of %s\n' "$(date -Is)" "$name" >>"$log"

# Runs a step with its output in the log; on failure shows the log's end.
step() {
    local what=$1; shift
    say "$what"
    if ! "$@" >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        die "$what failed (log: $log)"
    fi
}

# --- source: a private apt setup with a deb-src entry; /etc/apt is not touched ---

src=$work/qtbase
if [ ! -f "$work/.source-done" ]; then
    rm -rf "$work/apt" "$src" "$work/download"
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" \
        "$work/apt/sources.d" "$work/download"
    release=$(. /etc/os-release && echo "$VERSION_CODENAME")
    for suite in "$release" "$release-updates"; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
            "http://deb.debian.org/debian $suite main"
    done >"$work/apt/sources.list"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian-security $release-security main" >>"$work/apt/sources.list"
    apt_private=(
        -o Dir::Etc::SourceList="$work/apt/sources.list"
        -o Dir::Etc::SourceParts="$work/apt/sources.d"
        -o Dir::State::Lists="$work/apt/lists"
        -o Dir::Cache="$work/apt/cache"
        -o APT::Sandbox::User=root
    )
    step "fetching the source index" timeout 600 apt-get "${apt_private[@]}" update
    download_source() (
        cd "$work/download"
        timeout 1200 apt-get "${apt_private[@]}" source --download-only "qt6-base=$qt_deb_version"
    )
    step "fetching qt6-base $qt_deb_version source" download_source
    step "unpacking the source" \
        dpkg-source -x "$work/download/qt6-base_${qt_deb_version#*:}.dsc" "$src"
    rm -rf "$work/download" "$work/apt"
    touch "$work/.source-done"
fi

# --- configure, build, install ----------------------------------------------------

# The prefix keeps its own copy of the toolchain file, which Qt's installed CMake
# files refer to, so the prefix works after this checkout is gone.
mkdir -p "$prefix/share/kestrune"
toolchain=$prefix/share/kestrune/mingw-w64-x86_64.cmake
cp "$toolchain_src" "$toolchain"

build=$work/build
if [ ! -f "$work/.configure-done" ]; then
    rm -rf "$build"
    t0=$(date +%s)
    step "configuring" timeout 1800 cmake -S "$src" -B "$build" "${options[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix"
    say "configured in $(( $(date +%s) - t0 )) s"
    touch "$work/.configure-done"
fi

t0=$(date +%s)
step "building (about 35 minutes on 2 cores)" timeout 14400 cmake --build "$build"
say "built in $(( $(date +%s) - t0 )) s"
step "installing" timeout 1200 cmake --install "$build"

printf '%s\n' "qt6-base $qt_deb_version" "${options[@]}" >"$prefix/.kestrune-options"
complete_files_ok=1
for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll \
    plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
    plugins/styles/qmodernwindowsstyle.dll lib/cmake/Qt6/Qt6Config.cmake; do
    [ -f "$prefix/$f" ] || { say "missing after install: $f"; complete_files_ok=0; }
done
[ "$complete_files_ok" -eq 1 ] || die "the installed prefix is incomplete (log: $log)"
date -Is >"$stamp"
rm -rf "$work"
say "done in $(( $(date +%s) - started )) s: $(du -sh "$prefix" | cut -f1)"
echo "$prefix" >&3
