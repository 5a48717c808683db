// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

namespace namelist {

// The legacy code page of this system: the locale's character set, or "" where the locale
// is UTF-8 or plain ASCII (see decodeUnmarked).
QByteArray systemLegacyCodeset();

// Decodes bytes in the named legacy code page. Each invalid byte, and an incomplete
// sequence at the end, becomes U+FFFD; an unknown code page reads as Latin-1.
QString decodeLegacyCodePage(const QByteArray &bytes, const QByteArray &codeset);

// Whether valid UTF-8 is read as UTF-8 even where the system has a legacy code page: on
// Windows, whose Notepad has saved UTF-8 without a mark by default since 2019.
bool unmarkedUtf8IsCommon();

} // namespace namelist
