/*
 * SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
 *
 * SPDX-License-Identifier: GPL-3.0-or-later
 */

/* libstdc++'s configuration, less the clock-taking waits of glibc 2.30, so that the one-file
 * Linux program runs with glibc 2.28 though it is built against a newer one. Every C++ source
 * of the program and of the Qt it links finds this file first (-isystem); without those waits
 * libstdc++ waits through pthread_cond_timedwait and the like, as it always did. Being a
 * header that others include, not one given to each source, it leaves Qt's precompiled
 * headers usable. */
#include_next <bits/c++config.h>

#undef _GLIBCXX_USE_PTHREAD_COND_CLOCKWAIT
#undef _GLIBCXX_USE_PTHREAD_MUTEX_CLOCKLOCK
#undef _GLIBCXX_USE_PTHREAD_RWLOCK_CLOCKLOCK
