// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The few places where Qt 5.15, which the Windows 7 build uses, and Qt 6 differ for this
// program. Everything else is written against both as it is.

#include <QByteArray>
#include <QPoint>
#include <QString>

class QMouseEvent;

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Qt 6.4's string literals: u"..."_s is a QString, "..."_ba a QByteArray, embedded nulls
// included.
namespace Qt {
inline namespace Literals {
inline namespace StringLiterals {

inline QString operator""_s(const char16_t *text, size_t size)
{
    return QString(reinterpret_cast<const QChar *>(text), int(size));
}

inline QByteArray operator""_ba(const char *bytes, size_t size)
{
    return QByteArray(bytes, int(size));
}

} // namespace StringLiterals
} // namespace Literals
} // namespace Qt
#endif

namespace qtcompat {

enum class Utf { Utf8, Utf16LE, Utf16BE };

struct Decoded
{
    QString text;
    bool hadError = false;
};

// Decodes size bytes as utf. A byte-order mark at the start is text (the caller has taken
// off the one that chose the encoding); each invalid sequence becomes U+FFFD, and so does
// each byte of an incomplete sequence at the end.
Decoded decode(Utf utf, const char *bytes, qsizetype size);

// Where the pointer was, in the widget's coordinates.
QPoint position(const QMouseEvent *event);

// Before the application object exists: on Qt 5, scale with the screen's DPI, by the exact
// factor (120 dpi is 1.25); Qt 6 always does.
void enableHighDpiScaling();

} // namespace qtcompat
