/*
 * Fills m_entries from a name-list file by reading, decoding and splitting it, and checks an index
 * before using it.
 */
#include "stringlist.h"

#include "errors.h"
#include "filereading.h"
#include "namelistdecoding.h"

namespace platform {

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
    const QByteArray bytes = readWholeFile(path);
    // Assigned last, so an exception while reading or decoding leaves the old entries in place.
    m_entries = splitNameListLines(decodeNameListBytes(bytes, systemLegacyCodeset()));
}

void StringList::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw ListIndexError(index);
}

} // namespace platform
