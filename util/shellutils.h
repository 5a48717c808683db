// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace util {

// Hands a document, program or web address to the desktop, which opens it with the handler
// registered for it: ShellExecuteW on Windows, with the active window as owner, the folder
// part as working folder and Parameters as they are; xdg-open elsewhere, where an
// executable Target with non-empty Parameters is started with them. Nothing passes through
// a command shell. Returns true when the request was handed over; false, showing nothing,
// when Target is empty, does not exist, or nothing could be started. Waits for nothing
// beyond the start.
bool ShellOpen(const QString &Target, const QString &Parameters);

// The folder part of a target: for a web address the text up to its scheme's colon, else the
// text up to and including the last backslash, slash or colon; empty when there is none.
QString FolderPart(const QString &Target);

// The length of a target's scheme with its colon ("http:" is 5), 0 when it has none; a drive
// letter ("C:") is not a scheme.
qsizetype schemeLength(const QString &target);

} // namespace util
