// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWindow>

namespace platform {

// Raises a UI Automation notification (kind Other, processing All, as Qt 6.8's announcements)
// with text from the native window: what Narrator and NVDA speak from any window on Windows 10
// 1709 and later. Qt 5.15 raises none itself. The function is looked up at run time: where
// Windows lacks it (7, 8.1, early 10) or no screen reader listens, nothing is raised, and
// false is returned.
bool raiseUiaNotification(WId window, const QString &text);

} // namespace platform
