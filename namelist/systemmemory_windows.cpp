// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "systemmemory.h"

#include <limits>

#include <qt_windows.h>

namespace namelist {

qint64 systemMemoryBytes()
{
    MEMORYSTATUSEX status {};
    // The call fails unless the size is set first.
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return std::numeric_limits<qint64>::max();
    // Despite its name, the commit limit, not the page file's size alone.
    return qint64(status.ullTotalPageFile);
}

} // namespace namelist
