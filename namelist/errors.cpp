// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "errors.h"

#include "qtcompat.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace namelist {

namespace {

// The system's descriptions end in no full stop on glibc, but other sources may add one,
// or a line end; the message puts its own full stop after the reason.
QString trimmedReason(QString reason)
{
    qsizetype end = reason.size();
    while (end > 0) {
        const QChar c = reason.at(end - 1);
        if (!c.isSpace() && c != u'.')
            break;
        --end;
    }
    reason.truncate(end);
    return reason;
}

} // namespace

FileOpenError::FileOpenError(const QString &path, const QString &reason)
    : Error(u"Cannot open file \"%1\". %2"_s.arg(path, trimmedReason(reason)))
{
}

NameListTooLargeError::NameListTooLargeError(const QString &path)
    : Error(u"Cannot load file \"%1\": it is too large for the memory this program can use"_s.arg(
        QDir::toNativeSeparators(path)))
{
}

ListIndexError::ListIndexError(int index)
    : Error(u"List index out of bounds (%1)"_s.arg(index))
{
}

} // namespace namelist
