// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "systemtexts.h"

#include "qtcompat.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN
QString formatMessage(DWORD error)
{
    wchar_t text[512];
    // IGNORE_INSERTS leaves placeholders such as %1 as they are, since no arguments are passed. On
    // failure the length is 0 and the reason comes out empty.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, text, DWORD(std::size(text)), nullptr);
    // System messages end with a line break, so trimming comes first; otherwise the full stop
    // would not be last.
    QString reason = QString::fromWCharArray(text, int(length)).trimmed();
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}
#endif

} // namespace

QString missingFileReason()
{
#ifdef Q_OS_WIN
    return formatMessage(ERROR_FILE_NOT_FOUND);
#else
    return u"No such file or directory"_s;
#endif
}

QString folderInPlaceReason()
{
#ifdef Q_OS_WIN
    // Windows reports opening a folder as a file as denied access.
    return formatMessage(ERROR_ACCESS_DENIED);
#else
    return u"Is a directory"_s;
#endif
}

QString cannotOpenText(const QString &path, const QString &reason)
{
    // Both values go in with one arg() call, so a %2 inside the path is not taken for the reason's
    // place.
    return u"Cannot open file \"%1\". %2"_s.arg(QDir::toNativeSeparators(path), reason);
}
