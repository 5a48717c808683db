#pragma once

#include <QString>

#include <exception>

namespace platform {

// An error raised by an operation that fails. It ends the event handler it is raised in,
// and Application reports its message in the error box.
class Error : public std::exception
{
public:
    explicit Error(QString message)
        : m_message(std::move(message))
    {
    }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "platform::Error"; }

private:
    QString m_message;
};

// The name-list file (or any file) could not be opened or read.
class FileOpenError : public Error
{
public:
    FileOpenError(const QString &path, const QString &reason);
};

// An index outside 0 to count - 1 of a StringList.
class ListIndexError : public Error
{
public:
    explicit ListIndexError(int index);
};

} // namespace platform
