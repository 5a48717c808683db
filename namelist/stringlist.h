// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace namelist {

// An ordered, indexable list of text entries that loads itself from a text file. Removing an
// entry moves every later one down by one index.
class StringList
{
public:
    int count() const { return int(m_entries.size()); }
    const QStringList &entries() const { return m_entries; }

    // Throws ListIndexError when index is outside 0 to count - 1.
    const QString &get(int index) const;
    void deleteAt(int index);

    // Replaces the entries with the lines of the file at path (see namelistdecoding.h).
    // Throws FileOpenError when the file cannot be read, NameListTooLargeError when it is too
    // large for the memory the program can take; the entries are then kept.
    void loadFromFile(const QString &path);

private:
    void checkIndex(int index) const;

    QStringList m_entries;
};

} // namespace namelist
