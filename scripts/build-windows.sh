#!/usr/bin/env bash
# Builds Kestrune for 64-bit Windows on this Debian machine: Qt for Windows (built once and
# cached, scripts/windows-qt.sh), then the program and its tests, then the portable folder
# build/windows/kestrune/ and its zip, build/windows/kestrune-windows-x86_64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build python3 locales unzip
    # the tests under Wine, and its Chinese fonts
    wine64 fonts-arphic-gkai00mp fonts-arphic-ukai fonts-dejavu-core)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y "${missing[@]}"
fi

# Wine takes file names in the locale's character set: the tests' Chinese Windows needs the
# Chinese UTF-8 locale, or no file named 名单.txt could be made.
if ! locale -a | grep -qx 'zh_CN.utf8'; then
    "${sudo[@]}" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

qt=$(scripts/windows-qt.sh | tail -n1)
runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
pthreads=/usr/x86_64-w64-mingw32/lib

build=build/windows
cmake -S . -B "$build/cmake" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_WERROR=ON \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$root/scripts/wine-run.sh;--dll-path;$qt/bin;--dll-path;$runtime;--dll-path;$pthreads"
cmake --build "$build/cmake"

# The portable folder: the program, Qt's DLLs and the plugins it loads as Qt lays them out
# beside a program, the MinGW runtime, the sample list and how to edit it.
folder=$build/kestrune
rm -rf "$folder" "$build/kestrune-windows-x86_64.zip"
mkdir -p "$folder/platforms" "$folder/styles"
cp "$build/cmake/kestrune.exe" "$folder/"
cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$folder/"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
cp "$runtime/libgcc_s_seh-1.dll" "$runtime/libstdc++-6.dll" "$pthreads/libwinpthread-1.dll" \
    "$folder/"
x86_64-w64-mingw32-strip --strip-unneeded "$folder"/*.exe "$folder"/*.dll "$folder"/*/*.dll
# UTF-8 with a mark and CR LF line ends, which every Windows editor keeps as it is.
{ printf '\xEF\xBB\xBF'; sed 's/\r\{0,1\}$/\r/' data/名单.txt; } >"$folder/名单.txt"
{ printf '\xEF\xBB\xBF'; sed 's/\r\{0,1\}$/\r/' data/windows/README.txt; } >"$folder/README.txt"
# Python's zipfile marks names as UTF-8, as Windows' own extractor needs to read 名单.txt:
# Info-ZIP leaves them unmarked, and Chinese Windows would read them as GBK.
(cd "$build" && /usr/bin/python3 -m zipfile -c kestrune-windows-x86_64.zip kestrune)
echo "$build/kestrune-windows-x86_64.zip: $(du -k "$build/kestrune-windows-x86_64.zip" | cut -f1) KiB"
