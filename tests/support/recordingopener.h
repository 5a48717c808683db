// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QTemporaryDir>

// Puts a fake xdg-open first on PATH for the object's lifetime. Every program it stands in
// for records its working folder and arguments; records() reads them back, oldest first.
class RecordingOpener
{
public:
    RecordingOpener();
    ~RecordingOpener();
    RecordingOpener(const RecordingOpener &) = delete;
    RecordingOpener &operator=(const RecordingOpener &) = delete;

    // A copy of the recorder, made executable, at path.
    static void installRecorder(const QString &path);

    // Each record: the working folder, then the arguments.
    QList<QStringList> records() const;
    bool waitForRecords(int count) const;
    void hideOpenCommand();

private:
    QTemporaryDir m_bin;
    QTemporaryDir m_records;
    QByteArray m_oldPath;
};
