// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "systemmemory.h"

#include <limits>

#include <sys/sysinfo.h>

namespace namelist {

qint64 systemMemoryBytes()
{
    struct sysinfo info
    {
    };
    // With no figure to go by, requireMemory is left with its other checks.
    if (sysinfo(&info) != 0)
        return std::numeric_limits<qint64>::max();
    // Widened before multiplying: 1048576 units of 4096 bytes would overflow 32 bits.
    return (qint64(info.totalram) + qint64(info.totalswap)) * info.mem_unit;
}

} // namespace namelist
