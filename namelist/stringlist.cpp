// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stringlist.h"

#include "errors.h"
#include "filereading.h"
#include "legacycodepage.h"
#include "memorybudget.h"
#include "namelistdecoding.h"

namespace namelist {

const QString &StringList::get(int index) const
{
    checkIndex(index);
    return m_entries.at(index);
}

void StringList::deleteAt(int index)
{
    checkIndex(index);
    m_entries.removeAt(index);
}

void StringList::loadFromFile(const QString &path)
{
    // The bytes are freed once decoded, and the text once split, so the peak is the text and
    // the entries (about 66 bytes a three-character name in UTF-16). Each step first asks for
    // what it takes beside what is held (memorybudget.h).
    QString text;
    {
        const QByteArray bytes = readWholeFile(path);
        // At most one UTF-16 unit a byte.
        requireMemory(qint64(bytes.size()) * 2 + 2, path);
        text = decodeNameListBytes(bytes, systemLegacyCodeset());
    }
    // The list's array, and for each entry its characters in a block with a header (at most
    // 32 bytes with the allocator's own).
    const qsizetype lines = nameListLineCount(text);
    requireMemory(qint64(lines) * qint64(sizeof(QString) + 32) + qint64(text.size()) * 2, path);
    m_entries = splitNameListLines(text, lines);
}

void StringList::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
}

} // namespace namelist
