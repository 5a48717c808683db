// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "namelistdecoding.h"

#include "legacycodepage.h"
#include "qtcompat.h"

namespace namelist {

namespace {

// Qt's UTF-16 decoder passes unpaired surrogates through; they are invalid input like any other.
void replaceLoneSurrogates(QString &text)
{
    QChar *const chars = text.data();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (chars[i].isHighSurrogate() && i + 1 < size && chars[i + 1].isLowSurrogate())
            ++i;
        else if (chars[i].isSurrogate())
            chars[i] = QChar::ReplacementCharacter;
    }
}

QString decodeUtf16(qtcompat::Utf utf, const QByteArray &bytes)
{
    // After the two-byte mark (a second one is text); an odd last byte is not half a character
    // worth reporting: it is ignored.
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text = qtcompat::decode(utf, bytes.constData() + 2, units * 2).text;
    replaceLoneSurrogates(text);
    return text;
}

// Calls line(start, length) for each line of text, as splitNameListLines splits them.
template <typename Line> void forEachLine(const QString &text, Line line)
{
    const QChar *pos = text.constBegin();
    const QChar *const end = text.constEnd();
    while (pos != end && *pos != u'\0') {
        const QChar *start = pos;
        while (pos != end && *pos != u'\0' && *pos != u'\n' && *pos != u'\r')
            ++pos;
        line(start, pos - start);
        if (pos != end && *pos == u'\r')
            ++pos;
        if (pos != end && *pos == u'\n')
            ++pos;
    }
}

} // namespace

QString decodeUnmarked(const QByteArray &bytes, const QByteArray &codeset)
{
    const bool utf8First = codeset.isEmpty() || unmarkedUtf8IsCommon();
    if (utf8First) {
        qtcompat::Decoded utf8
            = qtcompat::decode(qtcompat::Utf::Utf8, bytes.constData(), bytes.size());
        // Pure ASCII reads the same in every legacy code page.
        if (!utf8.hadError && (codeset.isEmpty() || utf8.text.size() < bytes.size()))
            return utf8.text;
    }
    return decodeLegacyCodePage(bytes, codeset.isEmpty() ? QByteArray("GB18030") : codeset);
}

QString decodeNameListBytes(const QByteArray &bytes, const QByteArray &legacyCodeset)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(qtcompat::Utf::Utf16LE, bytes);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(qtcompat::Utf::Utf16BE, bytes);
    // After the mark, as for UTF-16.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return qtcompat::decode(qtcompat::Utf::Utf8, bytes.constData() + 3, bytes.size() - 3).text;
    return decodeUnmarked(bytes, legacyCodeset);
}

qsizetype nameListLineCount(const QString &text)
{
    qsizetype lines = 0;
    forEachLine(text, [&](const QChar *, qsizetype) { ++lines; });
    return lines;
}

QStringList splitNameListLines(const QString &text)
{
    return splitNameListLines(text, nameListLineCount(text));
}

QStringList splitNameListLines(const QString &text, qsizetype lines)
{
    QStringList entries;
    // At its final size at once: a list that grows holds its old and new arrays at a time.
    entries.reserve(int(lines));
    forEachLine(text,
        [&](const QChar *start, qsizetype length) { entries.append(QString(start, int(length))); });
    return entries;
}

} // namespace namelist
