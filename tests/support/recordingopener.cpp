// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recordingopener.h"

#include "qtcompat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

RecordingOpener::RecordingOpener()
    : m_oldPath(qgetenv("PATH"))
{
    // The copy must bear the name xdg-open, since a lookup on PATH goes by file name.
    installRecorder(m_bin.filePath(u"xdg-open"_s));
    // The old PATH stays behind the fake's folder, so other programs are still found.
    qputenv("PATH", QByteArray(QFile::encodeName(m_bin.path()) + ':' + m_oldPath));
    qputenv("KESTRUNE_RECORD_DIR", QFile::encodeName(m_records.path()));
}

RecordingOpener::~RecordingOpener()
{
    qputenv("PATH", m_oldPath);
    qunsetenv("KESTRUNE_RECORD_DIR");
}

void RecordingOpener::installRecorder(const QString &path)
{
    QFile::copy(QStringLiteral(RECORD_ARGUMENTS), path);
    // Without the execute permission a PATH lookup would pass over the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QList<QStringList> RecordingOpener::records() const
{
    // Only finished records: the recorder writes NNN.part and renames it to NNN when done.
    static const QRegularExpression finished(u"^[0-9]+$"_s);
    QFileInfoList files;
    const QFileInfoList all = QDir(m_records.path()).entryInfoList(QDir::Files);
    for (const QFileInfo &info : all)
        if (finished.match(info.fileName()).hasMatch())
            files.append(info);
    // The folder listing comes sorted by name, where 10 stands before 9; modification times put
    // the oldest first.
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileTime(QFile::FileModificationTime) < b.fileTime(QFile::FileModificationTime);
    });
    QList<QStringList> records;
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList fields = QString::fromUtf8(file.readAll()).split(QChar(u'\0'));
        // Each field ends with a NUL, so a folder and one argument split into three parts, the
        // last empty. Even an empty file gives one part, so there is something to remove.
        fields.removeLast(); // after the last NUL
        records.append(fields);
    }
    return records;
}

bool RecordingOpener::waitForRecords(int count) const
{
    // Reads the folder again on each try while events keep running. More records than count also
    // pass; after 5 seconds the result is false.
    return QTest::qWaitFor([&] { return records().size() >= count; }, 5000);
}

void RecordingOpener::hideOpenCommand()
{
    QFile::remove(m_bin.filePath(u"xdg-open"_s));
    // The old PATH is left out, so an installed xdg-open is not found either, until the destructor
    // restores it.
    qputenv("PATH", QFile::encodeName(m_bin.path()));
}
