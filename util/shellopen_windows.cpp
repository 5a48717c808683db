// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shellutils.h"

#include <qt_windows.h>
#include <shellapi.h>

namespace util {

namespace {

const wchar_t *wide(const QString &text)
{
    return text.isEmpty() ? nullptr : reinterpret_cast<const wchar_t *>(text.utf16());
}

} // namespace

bool ShellOpen(const QString &Target, const QString &Parameters)
{
    const QString folder = FolderPart(Target);
    // The owner of any message the shell shows: the window active at this moment.
    const HWND owner = GetActiveWindow();
    const HINSTANCE result = ShellExecuteW(
        owner, nullptr, wide(Target), wide(Parameters), wide(folder), SW_SHOWNORMAL);
    // Values of 32 or less are the shell's error codes.
    return reinterpret_cast<quintptr>(result) > 32;
}

} // namespace util
