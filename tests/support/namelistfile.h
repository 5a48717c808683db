// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A name-list file of the test's own, in a temporary folder.
class NameListFile
{
public:
    NameListFile();
    explicit NameListFile(const QStringList &names);

    QString path() const;
    void write(const QByteArray &bytes) const;
    // One name a line, in UTF-8 with the mark, each line ended by CR LF.
    void writeNames(const QStringList &names) const;
    void remove() const;

private:
    QTemporaryDir m_folder;
};
