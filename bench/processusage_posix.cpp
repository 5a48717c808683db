// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "benchsupport.h"

#include <sys/resource.h>

namespace bench {

// Asks getrusage for the whole process's totals: processor time as user plus system time, and the
// peak resident size.
std::chrono::nanoseconds cpuTime()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto toNs = [](const timeval &t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return toNs(usage.ru_utime) + toNs(usage.ru_stime);
}

long peakRssKib()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux already counts ru_maxrss in KiB.
    return usage.ru_maxrss;
}

} // namespace bench
