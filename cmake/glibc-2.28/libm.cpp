// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glibc 2.29 gave exp, exp2, log, log2 and pow new symbol versions (faster code, the same
// results within an ulp). The one-file Linux program runs with glibc 2.28 and later: its link
// sends every call of them, Qt's included, here (-Wl,--wrap=pow and the like), and these call
// the versions every glibc has.

#if defined(__x86_64__)
#define KESTRUNE_GLIBC_BASELINE "GLIBC_2.2.5"
#elif defined(__aarch64__)
#define KESTRUNE_GLIBC_BASELINE "GLIBC_2.17"
#else
#error "no glibc baseline symbol version is known for this processor"
#endif

// baseline_NAME is NAME at the baseline version; __wrap_NAME is what calls of NAME call.
#define KESTRUNE_BASELINE(name, parameters, arguments)                                             \
    double baseline_##name parameters;                                                             \
    __asm__(".symver baseline_" #name "," #name "@" KESTRUNE_GLIBC_BASELINE);                      \
    double __wrap_##name parameters                                                                \
    {                                                                                              \
        return baseline_##name arguments;                                                          \
    }

extern "C" {
KESTRUNE_BASELINE(exp, (double x), (x))
KESTRUNE_BASELINE(exp2, (double x), (x))
KESTRUNE_BASELINE(log, (double x), (x))
KESTRUNE_BASELINE(log2, (double x), (x))
KESTRUNE_BASELINE(pow, (double x, double y), (x, y))
}
