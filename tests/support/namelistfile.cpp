// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "namelistfile.h"

#include "qtcompat.h"

#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

// Creates the folder but no file, so path() names a missing file until something is written.
NameListFile::NameListFile() = default;

NameListFile::NameListFile(const QStringList &names)
{
    writeNames(names);
}

QString NameListFile::path() const
{
    return m_folder.filePath(u"名单.txt"_s);
}

void NameListFile::write(const QByteArray &bytes) const
{
    QFile file(path());
    // Truncate drops the earlier contents, so a test can write again. A write that takes fewer
    // bytes than given counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        // Qt Test reports an exception without its text: say it first.
        qWarning("cannot write %s: %s", qPrintable(path()), qPrintable(file.errorString()));
        throw std::runtime_error("cannot write the test's name list");
    }
}

void NameListFile::writeNames(const QStringList &names) const
{
    // The mark makes the decoder choose UTF-8 whatever the system's code page. An empty list
    // leaves these 3 bytes alone, which read back as no entries.
    QByteArray bytes = "\xEF\xBB\xBF"; // UTF-8 mark
    for (const QString &name : names)
        bytes += name.toUtf8() + "\r\n";
    write(bytes);
}

void NameListFile::remove() const
{
    QFile::remove(path());
}
