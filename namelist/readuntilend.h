// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

namespace namelist {

// The read loop both systems' readWholeFile share. readChunk(buffer, room) puts up to room
// bytes at buffer and returns how many, 0 at the end of the file; it throws on an error.
// sizeGuess is the file's size when it was opened, a first guess only: the file may grow or
// shrink while it is read. The buffer starts one byte larger, so a file that kept its size
// ends with a read of 0 and no regrowth, and it grows only when full.
template <typename ReadChunk> QByteArray readUntilEnd(qsizetype sizeGuess, ReadChunk readChunk)
{
    QByteArray bytes;
    bytes.reserve(sizeGuess + 1);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.capacity()) // the file has grown since its size was taken
            bytes.reserve(used * 2 + 4096);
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
