// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

namespace namelist {

// Qt ends the program when one of its strings or lists cannot get its memory, and a 32-bit
// process runs out of address space (2 or 4 GB) long before a 64-bit one runs out of memory.
// So each step of a load asks first, for the largest it is about to take: a list too large
// for the process is reported, and the program goes on as after any failed load.

// Throws NameListTooLargeError for the file at path unless one block of bytes fits in a Qt
// container and can be had now.
void requireMemory(qint64 bytes, const QString &path);

} // namespace namelist
