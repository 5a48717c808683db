# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Wine in its new WoW64 mode, from Debian 13's own source package (wine), for
# scripts/cached-build.sh: 32-bit Windows programs run in 64-bit Linux processes, with no
# 32-bit Linux libraries (which these machines cannot run), so that the 32-bit legacy zip
# is tested here. Debian's binary Wine runs 32-bit programs through a 32-bit Linux loader.
# Built without debug information, stripped, and without the drivers and DLLs that a Qt
# widgets program under Xvfb never loads; the prefix has bin/wine and bin/wineserver.
source_package=wine
packages=(gcc make flex bison autoconf automake perl python3 pkgconf dpkg-dev
    gcc-mingw-w64-i686 gcc-mingw-w64-x86-64 libz-mingw-w64-dev
    # the files Debian's build generates before configure: Unicode tables, OpenGL and
    # Vulkan thunks
    unicode-data unicode-idna unicode-cldr-core khronos-api libvulkan-dev libxml-libxml-perl
    unzip sharutils lzma dctrl-tools
    # the fonts and icons, built in maintainer mode
    fontforge-nox librsvg2-bin imagemagick icoutils gettext libgettextpo-dev
    # what the X11 driver and the font rendering use
    libx11-dev libxext-dev libxfixes-dev libxrandr-dev libxi-dev libxcursor-dev
    libxrender-dev libxinerama-dev libxcomposite-dev libxkbfile-dev libfreetype-dev
    libfontconfig-dev libunwind-dev)
"$root/scripts/apt-install.sh" --no-recommends "${packages[@]}" >&2
version=$(apt-cache policy libwine | sed -n 's/^ *Candidate: //p')
case $version in '' | '(none)') die "no version of Debian's wine in this system's apt lists" ;; esac

options=(
    --enable-archs=i386,x86_64 --disable-tests
    # No 16-bit Windows: its DLLs and programs hang on this one switch, not on their own.
    --disable-win16
    # Windows' zlib from Debian's MinGW package, as Debian's build takes it.
    --with-mingw ZLIB_PE_LIBS=z
    # Fonts and icons are made from their sources.
    --enable-maintainer-mode
    # -O1: a fifth less processor time than -O2, for a tool that only runs the tests. The
    # warnings that maintainer mode makes errors differ with it (maybe-uninitialized).
    "CFLAGS=-O1 -Wno-error" "CROSSCFLAGS=-O1 -Wno-error"
    # What a widgets program under Xvfb does not need: sound, printing, scanners, cameras,
    # USB, network security, media, GPUs, Wayland, D-Bus.
    --without-alsa --without-capi --without-coreaudio --without-cups --without-dbus
    --without-ffmpeg --without-gphoto --without-gnutls --without-gssapi --without-gstreamer
    --without-inotify --without-krb5 --without-netapi --without-opencl --without-opengl
    --without-osmesa --without-oss --without-pcap --without-pcsclite --without-pulse
    --without-sane --without-sdl --without-udev --without-usb --without-v4l2
    --without-vulkan --without-wayland --without-xshape --without-xxf86vm
)
# The DLLs built, of Wine's 700: those the legacy zip's suites, window tests as Windows 7 and
# 10 and benchmarks need, and newdev, which wineboot delay-loads; stdole2.tlb, for others are
# built with it. Left out with the rest, the tests' results unchanged: what a new prefix only
# registers (codecs, DirectShow, printing, crypto, Internet Explorer); Direct3D, which Qt only
# tries to load; windowscodecs, loaded by winemenubuilder alone; the bus, HID and Bluetooth
# drivers. dwrite stays: without it, Qt draws the name display otherwise at 150 %. Import
# libraries are still built.
modules=(
    advapi32 apisetschema combase coml2 dnsapi dwmapi dwrite gdi32 imm32 iphlpapi kernel32
    kernelbase mountmgr.sys msacm32 msvcrt ndis.sys netapi32 netutils newdev nsi nsiproxy.sys
    ntdll ntoskrnl.exe ole32 oleacc oleaut32 opengl32 rpcrt4 sechost setupapi shcore shell32
    shlwapi stdole2.tlb tzres ucrtbase uiautomationcore user32 userenv uxtheme version wevtsvc
    win32u winex11.drv winmm wow64 wow64cpu wow64win ws2_32 wtsapi32
)
# The programs built: wineboot, what it starts to make a prefix (rundll32; regsvr32 and
# conhost beside it) and the services it sets up; explorer; start, through which Wine starts
# a program it does not load itself; cmd and reg, which the tests run. Left out: winedbg
# (with capstone), the control panel, which a new prefix starts to offer Mono, Internet
# Explorer, which it starts to register, and winemenubuilder, which each start of Wine ran
# for menu entries.
programs=(
    cmd conhost explorer plugplay reg regsvr32 rpcss rundll32 services start svchost wineboot
    winedevice
)
# The commands of Debian's build (debian/rules) that make the generated files its repack
# leaves out, and its symbolic links for the icons, then autoreconf for configure.
generate='./tools/make_unicode
./tools/make_requests
./tools/make_specfiles
(cd dlls/dsound && ./make_fir)
(cd dlls/opengl32 && ./make_opengl)
(cd dlls/winevulkan && ./make_vulkan -x /usr/share/vulkan/registry/vk.xml -X /usr/share/vulkan/registry/video.xml)
ln -sf /usr/share/misc/config.sub /usr/share/misc/config.guess tools
grep -o "ln -sf [^ ]* [^ ]*" debian/rules | while read -r _ _ from to; do ln -sf "$from" "$to"; done
rm -rf libs/zlib
autoreconf -fi'
# A whole build compiles this many objects.
objects=1650

name=wine-$(printf '%s' "$version" | tr -c 'A-Za-z0-9.\n-' '-')-wow64
work_at=/usr/src/kestrune-wine
key_lines=("${options[@]}" "$generate" "${modules[@]}" "${programs[@]}")
key_files=()

prepare_source() { :; }

# Debian's patches build in the source folder.
configure_target() {
    rm -rf "$build"
    ln -s source "$build"
    step "generating Debian's files" at_fixed_paths env -C "$src_at" timeout 1800 sh -ec "$generate"
    local dir kept left_out=()
    for dir in "$work"/source/dlls/*/ "$work"/source/programs/*/; do
        dir=${dir%/}
        # Static libraries have no MODULE, and stay.
        grep -qs '^MODULE' "$dir/Makefile.in" || continue
        kept=" ${modules[*]} "
        [[ $dir != */programs/* ]] || kept=" ${programs[*]} "
        [[ $kept == *" ${dir##*/} "* ]] || left_out+=("--disable-${dir##*/}")
    done
    step "configuring" at_fixed_paths env -C "$build_at" timeout 1800 ./configure \
        --prefix="$prefix_at" "${options[@]}" "${left_out[@]}"
}

build_target() {
    # Wine's own headers first, or the 64-bit libraries would take MinGW's.
    step "building the headers" at_fixed_paths make -C "$build_at/include" -j"$(nproc)"
    long_step "building" object_progress at_fixed_paths \
        timeout 14400 make -C "$build_at" -j"$(nproc)"
}

install_target() {
    step "installing" at_fixed_paths timeout 1200 make -C "$build_at" install-lib
    # Debian's patches look for the locale files in share/wine/nls and the fonts in
    # share/wine/fonts, and install the bitmap fonts at /usr/share/wine/fonts and the
    # outline fonts (of its fonts-wine package) not at all: all go to share/fonts.
    ln -sfn . "$prefix/share/wine"
    # Named as Debian's 64-bit loader, which the scripts that run Wine start.
    ln -sfn wine "$prefix/bin/wine64"
    mkdir -p "$prefix/share/fonts"
    cp "$work"/source/fonts/*.ttf /usr/share/wine/fonts/*.fon "$prefix/share/fonts/"
    # Windows' zlib beside Wine's own DLLs, marked as built in, as the postinst of Debian's
    # libwine puts it there. Debian's patches keep those in lib/, not lib/wine/.
    local mingw wine
    for mingw in i686 x86_64; do
        wine=$mingw
        [ "$mingw" = x86_64 ] || wine=i386
        {
            head -c 64 "/usr/$mingw-w64-mingw32/lib/zlib1.dll"
            printf 'Wine builtin DLL'
            head -c 16 /dev/zero
            tail -c +97 "/usr/$mingw-w64-mingw32/lib/zlib1.dll"
        } >"$prefix/lib/$wine-windows/zlib1.dll"
    done
    find "$prefix" -type f \( -name '*.so' -o -name '*.dll' -o -name '*.exe' -o -name '*.drv' \
        -o -name '*.sys' -o -perm -u+x \) -exec strip --strip-debug {} + 2>/dev/null || true
}
installed_files=(bin/wine bin/wine64 bin/wineserver lib/x86_64-unix/ntdll.so
    lib/i386-windows/ntdll.dll lib/x86_64-windows/ntdll.dll lib/i386-windows/zlib1.dll
    share/wine/nls share/fonts/tahoma.ttf)
