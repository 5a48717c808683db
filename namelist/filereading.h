// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace namelist {

// Reads the whole regular file at path in one go (symbolic links are followed) and closes it.
// Anything that is not a regular file, such as a directory, a FIFO or a device, is refused
// before a byte is read, so a load can neither block nor read forever.
// Throws FileOpenError with the system's reason, NameListTooLargeError for a file larger than
// the memory the program can take for it.
QByteArray readWholeFile(const QString &path);

} // namespace namelist
