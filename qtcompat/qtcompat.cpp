// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtcompat.h"

#include <QGuiApplication>
#include <QMouseEvent>

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#else
#include <QStringDecoder>
#endif

namespace qtcompat {

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)

Decoded decode(Utf utf, const char *bytes, qsizetype size)
{
    const char *const names[] = { "UTF-8", "UTF-16LE", "UTF-16BE" };
    QTextCodec *const codec = QTextCodec::codecForName(names[int(utf)]);
    // IgnoreHeader keeps a mark as text; the state holds an incomplete last sequence.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    Decoded decoded { codec->toUnicode(bytes, int(size), &state), false };
    decoded.text.append(QString(state.remainingChars, QChar::ReplacementCharacter));
    decoded.hadError = state.invalidChars > 0 || state.remainingChars > 0;
    return decoded;
}

QPoint position(const QMouseEvent *event)
{
    return event->pos();
}

void enableHighDpiScaling()
{
    QGuiApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

#else

Decoded decode(Utf utf, const char *bytes, qsizetype size)
{
    const QStringConverter::Encoding encodings[]
        = { QStringConverter::Utf8, QStringConverter::Utf16LE, QStringConverter::Utf16BE };
    // Stateless turns an incomplete sequence at the end into replacement characters
    // instead of keeping it for more input.
    QStringDecoder decoder(encodings[int(utf)],
        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    Decoded decoded { decoder.decode(QByteArrayView(bytes, size)), false };
    decoded.hadError = decoder.hasError();
    return decoded;
}

QPoint position(const QMouseEvent *event)
{
    return event->position().toPoint();
}

void enableHighDpiScaling()
{
}

#endif

} // namespace qtcompat
