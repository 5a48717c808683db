// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Decoding and splitting any bytes as a name-list file: no crash, no entry holding a line
// end or NUL, and a list written back as UTF-8 reads back to the same entries.
#include "namelistdecoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the legacy code page: a UTF-8 system, or a GBK one.
    const QByteArray codeset = (data[0] & 1) ? QByteArray("GBK") : QByteArray();
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QStringList entries
        = namelist::splitNameListLines(namelist::decodeNameListBytes(bytes, codeset));

    QByteArray written = "\xEF\xBB\xBF"; // UTF-8 mark
    for (const QString &entry : entries) {
        if (entry.contains(u'\r') || entry.contains(u'\n') || entry.contains(QChar(u'\0')))
            std::abort();
        written += entry.toUtf8() + '\n';
    }
    if (namelist::splitNameListLines(namelist::decodeNameListBytes(written, codeset)) != entries)
        std::abort();
    return 0;
}
