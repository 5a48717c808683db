/*
 * SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
 *
 * SPDX-License-Identifier: GPL-3.0-or-later
 */

/* Included first in every source of the one-file Linux program and of the Qt it links
 * (-include), so that the program runs with glibc 2.28, though it is built against a
 * newer one:
 * - glibc 2.29 gave exp, exp2, log, log2 and pow new symbol versions (faster code, the
 *   same results within an ulp); the program binds the versions every glibc has.
 * - libstdc++'s headers call the clock-taking waits of glibc 2.30 where they can; without
 *   them they wait through pthread_cond_timedwait and the like, as they always did. */
#ifndef KESTRUNE_GLIBC_2_28_H
#define KESTRUNE_GLIBC_2_28_H

#if defined(__x86_64__)
#define KESTRUNE_GLIBC_BASELINE "GLIBC_2.2.5"
#elif defined(__aarch64__)
#define KESTRUNE_GLIBC_BASELINE "GLIBC_2.17"
#else
#error "no glibc baseline symbol version is known for this processor"
#endif

__asm__(".symver exp,exp@" KESTRUNE_GLIBC_BASELINE);
__asm__(".symver exp2,exp2@" KESTRUNE_GLIBC_BASELINE);
__asm__(".symver log,log@" KESTRUNE_GLIBC_BASELINE);
__asm__(".symver log2,log2@" KESTRUNE_GLIBC_BASELINE);
__asm__(".symver pow,pow@" KESTRUNE_GLIBC_BASELINE);

#ifdef __cplusplus
#include <bits/c++config.h>
#undef _GLIBCXX_USE_PTHREAD_COND_CLOCKWAIT
#undef _GLIBCXX_USE_PTHREAD_MUTEX_CLOCKLOCK
#undef _GLIBCXX_USE_PTHREAD_RWLOCK_CLOCKLOCK
#endif

#endif
