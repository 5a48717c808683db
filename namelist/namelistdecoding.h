// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace namelist {

// Turns the bytes of a name-list file into text. The encoding is chosen by the first bytes:
// FF FE is UTF-16 little-endian, FE FF UTF-16 big-endian, EF BB BF UTF-8; the mark is not
// text. Anything else is decoded by decodeUnmarked with legacyCodeset, the code page
// systemLegacyCodeset gives. Invalid input becomes U+FFFD, so one bad byte never costs the rest of
// the list.
QString decodeNameListBytes(const QByteArray &bytes, const QByteArray &legacyCodeset);

// Decodes text that has no mark. An empty codeset stands for a UTF-8 or ASCII system: the
// bytes are read as UTF-8 when they are valid UTF-8 and as GB18030 otherwise, so a list
// saved by Chinese Windows tools (GBK) reads as well as one from a Linux editor. Where
// editors save UTF-8 without a mark by default (unmarkedUtf8IsCommon), valid UTF-8 with a
// non-ASCII byte is read as UTF-8 whatever the code page; anything else in the code page.
QString decodeUnmarked(const QByteArray &bytes, const QByteArray &codeset);

// Splits text into entries, one per line. A line ends at CR LF, LF or CR; a line end at the
// very end adds no entry; empty lines are entries and nothing is trimmed. A NUL ends the
// list.
QStringList splitNameListLines(const QString &text);
// The same, given the number of entries nameListLineCount counted in text.
QStringList splitNameListLines(const QString &text, qsizetype lines);

// The number of entries splitNameListLines makes of text.
qsizetype nameListLineCount(const QString &text);

} // namespace namelist
