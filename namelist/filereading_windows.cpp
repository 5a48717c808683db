// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filereading.h"

#include "errors.h"
#include "qtcompat.h"
#include "readuntilend.h"

#include <QDir>

#include <qt_windows.h>

using namespace Qt::StringLiterals;

namespace namelist {

namespace {

QString systemReason(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    if (length == 0)
        return u"System error %1"_s.arg(error);
    const QString reason = QString::fromWCharArray(text, int(length));
    LocalFree(text);
    return reason;
}

// Closes the handle on every way out, including the throws.
class FileHandle
{
public:
    explicit FileHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

} // namespace

QByteArray readWholeFile(const QString &path)
{
    // Messages name the file as Windows writes paths.
    const QString nativePath = QDir::toNativeSeparators(path);
    // Shared for reading only: while the file is open, other programs may read it but not
    // write it, so a load never sees half of a save.
    const FileHandle file(CreateFileW(reinterpret_cast<const wchar_t *>(nativePath.utf16()),
        GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        throw FileOpenError(nativePath, systemReason(GetLastError()));
    // A device or a pipe could block or never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        throw FileOpenError(nativePath, u"Not a regular file"_s);

    LARGE_INTEGER size {};
    if (!GetFileSizeEx(file.get(), &size))
        throw FileOpenError(nativePath, systemReason(GetLastError()));

    return readUntilEnd(qint64(size.QuadPart), nativePath, [&](char *buffer, qsizetype room) {
        // ReadFile takes at most 4 GiB a call; 1 GiB keeps well clear of it.
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, DWORD(qMin<qsizetype>(room, 1 << 30)), &got, nullptr))
            throw FileOpenError(nativePath, systemReason(GetLastError()));
        return qsizetype(got);
    });
}

} // namespace namelist
