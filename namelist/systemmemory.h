// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace namelist {

// The most memory the system can give all its programs together: its RAM and swap (Windows:
// its commit limit, RAM and page files), in bytes. Where it overcommits, an allocation larger
// than that may still succeed on paper, and fail only as it is used.
qint64 systemMemoryBytes();

} // namespace namelist
