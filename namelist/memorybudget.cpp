// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "memorybudget.h"

#include "errors.h"
#include "systemmemory.h"

#include <cstdlib>
#include <limits>

namespace namelist {

namespace {

// The most a QByteArray, QString or QList holds in bytes, less room for its header: Qt 5's
// sizes are ints, Qt 6's as wide as a pointer.
constexpr qint64 MaxContainerBytes =
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    qint64(std::numeric_limits<int>::max()) - 64;
#else
    qint64(std::numeric_limits<qsizetype>::max()) - 64;
#endif

} // namespace

void requireMemory(qint64 bytes, const QString &path)
{
    if (bytes < 0 || bytes > MaxContainerBytes || bytes > systemMemoryBytes())
        throw NameListTooLargeError(path);
    // A block that the allocator gives now is one the container gets right after: nothing
    // else runs in between. In a 32-bit process, this is what says the address space is full.
    void *const probe = std::malloc(size_t(bytes));
    if (!probe)
        throw NameListTooLargeError(path);
    std::free(probe);
}

} // namespace namelist
