// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shellutils.h"

#include "qtcompat.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace util {

qsizetype schemeLength(const QString &target)
{
    // Two or more characters, so that a drive letter ("C:") is not a scheme.
    static const QRegularExpression scheme(u"^[A-Za-z][A-Za-z0-9+.-]+:"_s);
    const QRegularExpressionMatch match = scheme.match(target);
    return match.hasMatch() ? match.capturedLength() : 0;
}

QString FolderPart(const QString &Target)
{
    if (const qsizetype scheme = schemeLength(Target))
        return Target.left(scheme);
    static const QRegularExpression separator(u"[\\\\/:]"_s);
    return Target.left(Target.lastIndexOf(separator) + 1);
}

} // namespace util
