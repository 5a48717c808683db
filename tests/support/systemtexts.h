// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// How this system words the reasons a file cannot be opened, as the error box shows them:
// strerror's texts on Linux, FormatMessageW's on Windows without the final full stop.
QString missingFileReason();
QString folderInPlaceReason();

// The error box's text for a name-list file at path that cannot be opened for reason.
QString cannotOpenText(const QString &path, const QString &reason);
