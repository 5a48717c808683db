# SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Included by Qt's build for the one-file Linux program (CMAKE_PROJECT_INCLUDE): its C++ takes
# libstdc++'s configuration for glibc 2.28 (include/bits/c++config.h). A compile option, not
# an include folder or CMAKE_CXX_FLAGS, whose folders moc would read too: moc cannot follow
# #include_next.
include_guard(GLOBAL)
add_compile_options(-isystem${CMAKE_CURRENT_LIST_DIR}/include)
