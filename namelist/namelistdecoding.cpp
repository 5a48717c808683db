#include "namelistdecoding.h"

#include "legacycodepage.h"

#include <QStringDecoder>

namespace namelist {

namespace {

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // The mark has been taken off already, so a second one is text; Stateless turns an
    // incomplete sequence at the end into a replacement character instead of dropping it.
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// Qt's UTF-16 decoder passes unpaired surrogates through; they are invalid input like any other.
void replaceLoneSurrogates(QString &text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

QString decodeUtf16(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // An odd last byte is not half a character worth reporting: it is ignored.
    QString text = decodeWith(encoding, bytes.first(bytes.size() & ~qsizetype(1)));
    replaceLoneSurrogates(text);
    return text;
}

} // namespace

QString decodeUnmarked(const QByteArray &bytes, const QByteArray &codeset)
{
    const bool utf8First = codeset.isEmpty() || unmarkedUtf8IsCommon();
    if (utf8First) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(bytes);
        // Pure ASCII reads the same in every legacy code page.
        if (!utf8.hasError() && (codeset.isEmpty() || text.size() < bytes.size()))
            return text;
    }
    return decodeLegacyCodePage(bytes, codeset.isEmpty() ? QByteArray("GB18030") : codeset);
}

QString decodeNameListBytes(const QByteArray &bytes, const QByteArray &legacyCodeset)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    return decodeUnmarked(bytes, legacyCodeset);
}

QStringList splitNameListLines(const QString &text)
{
    QStringList entries;
    const QChar *pos = text.constBegin();
    const QChar *const end = text.constEnd();
    while (pos != end && *pos != u'\0') {
        const QChar *start = pos;
        while (pos != end && *pos != u'\0' && *pos != u'\n' && *pos != u'\r')
            ++pos;
        entries.append(QString(start, pos - start));
        if (pos != end && *pos == u'\r')
            ++pos;
        if (pos != end && *pos == u'\n')
            ++pos;
    }
    return entries;
}

} // namespace namelist
