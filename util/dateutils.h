// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstdint>

namespace util {

// A count of seconds as hours:minutes:seconds, each at least two digits ("00:59:59",
// "100:00:00"). There is no day part; negative values keep their minus sign.
QString SecondsToTimeStr(std::int32_t Seconds);

} // namespace util
