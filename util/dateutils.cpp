// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dateutils.h"

#include <cstdio>

namespace util {

QString SecondsToTimeStr(std::int32_t Seconds)
{
    // C++ division truncates towards zero, so every part of a negative count is negative.
    const int hours = Seconds / 3600;
    const int minutes = Seconds % 3600 / 60;
    const int secs = Seconds % 60;
    // "-2147483648:-59:-59" is the longest text.
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", hours, minutes, secs);
    return QString::fromLatin1(text);
}

} // namespace util
