// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filereading.h"

#include "errors.h"
#include "qtcompat.h"
#include "readuntilend.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace namelist {

namespace {

// strerror gives its text in the locale's encoding, so it is decoded as such, not as UTF-8.
QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor on every way out, including the throws.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        // A failed open leaves -1 here, which owns nothing to close.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice, the second time perhaps after its number was
    // reused.
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

QByteArray readWholeFile(const QString &path)
{
    // O_NONBLOCK: opening a FIFO that has no writer would otherwise wait for one.
    const FileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0)
        throw FileOpenError(path, systemReason(errno));

    struct stat status
    {
    };
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(file.get(), &status) != 0)
        throw FileOpenError(path, systemReason(errno));
    // Opening a directory read-only succeeds, so it is refused here, in the system's own words.
    if (S_ISDIR(status.st_mode))
        throw FileOpenError(path, systemReason(EISDIR));
    if (!S_ISREG(status.st_mode))
        throw FileOpenError(path, u"Not a regular file"_s);

    return readUntilEnd(qint64(status.st_size), path, [&](char *buffer, qsizetype room) {
        for (;;) {
            const ssize_t got = ::read(file.get(), buffer, size_t(room));
            // 0, the end of the file, is passed on too: it ends readUntilEnd's loop.
            if (got >= 0)
                return qsizetype(got);
            // EINTR means a signal came before any byte was read, so the same read is repeated.
            if (errno != EINTR)
                throw FileOpenError(path, systemReason(errno));
        }
    });
}

} // namespace namelist
