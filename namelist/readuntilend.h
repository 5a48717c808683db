// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "memorybudget.h"

#include <QByteArray>
#include <QString>

namespace namelist {

// The read loop both systems' readWholeFile share. readChunk(buffer, room) puts up to room
// bytes at buffer and returns how many, 0 at the end of the file; it throws on an error.
// sizeGuess is the file's size when it was opened, a first guess only: the file may grow or
// shrink while it is read. The buffer starts one byte larger, so a file that kept its size
// ends with a read of 0 and no regrowth, and it grows only when full. A file too large for
// the buffer (path names it) throws NameListTooLargeError before a byte is read into it.
template <typename ReadChunk>
QByteArray readUntilEnd(qint64 sizeGuess, const QString &path, ReadChunk readChunk)
{
    requireMemory(sizeGuess + 1, path);
    QByteArray bytes;
    bytes.reserve(qsizetype(sizeGuess + 1));
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.capacity()) { // the file has grown since its size was taken
            requireMemory(qint64(used) * 2 + 4096, path);
            bytes.reserve(used * 2 + 4096);
        }
        bytes.resize(bytes.capacity());
        const qsizetype got = readChunk(bytes.data() + used, bytes.size() - used);
        if (got == 0)
            break;
        used += got;
    }
    bytes.resize(used);
    return bytes;
}

} // namespace namelist
