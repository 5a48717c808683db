// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "stringlist.h"

#include "errors.h"
#include "filereading.h"
#include "legacycodepage.h"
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
    // the entries (about 66 bytes a three-character name in UTF-16).
    const QString text = decodeNameListBytes(readWholeFile(path), systemLegacyCodeset());
    m_entries = splitNameListLines(text);
}

void StringList::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
}

} // namespace namelist
