// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace namelist {

// An error raised by an operation on the name list that fails. It ends the event handler it
// is raised in, and the application reports its message in the error box.
class Error : public std::exception
{
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    // The message in UTF-8.
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// The name-list file (or any file) could not be opened or read.
class FileOpenError : public Error
{
public:
    FileOpenError(const QString &path, const QString &reason);
};

// The name-list file is larger than what the program can hold in memory (memorybudget.h).
class NameListTooLargeError : public Error
{
public:
    explicit NameListTooLargeError(const QString &path);
};

// An index outside 0 to count - 1 of a StringList.
class ListIndexError : public Error
{
public:
    explicit ListIndexError(int index);
};

} // namespace namelist
