// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "benchsupport.h"

#include <windows.h>

#include <psapi.h>

namespace bench {

namespace {
// A FILETIME counts 100 ns units.
std::chrono::nanoseconds fromFileTime(const FILETIME &time)
{
    // The high half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    const ULONGLONG ticks = (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return std::chrono::nanoseconds(ticks * 100);
}
} // namespace

std::chrono::nanoseconds cpuTime()
{
    // GetProcessTimes requires all four outputs, though only the last two count here.
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return {};
    return fromFileTime(kernel) + fromFileTime(user);
}

long peakRssKib()
{
    PROCESS_MEMORY_COUNTERS counters {};
    // The call reads cb to know which version of the structure it is filling.
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return long(counters.PeakWorkingSetSize / 1024);
}

} // namespace bench
