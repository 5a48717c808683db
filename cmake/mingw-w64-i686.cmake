# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-compiles for 32-bit Windows (g++-mingw-w64-i686-posix): Qt 5.15 and the legacy zip,
# which runs on 32-bit and 64-bit Windows 7 SP1 and later. Used as the 64-bit file is.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KESTRUNE_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
