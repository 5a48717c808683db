#include "namelistdecoding.h"

#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr char16_t ReplacementCharacter = 0xFFFD;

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
            text[i] = QChar(ReplacementCharacter);
    }
}

QString decodeUtf16(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // An odd last byte is not half a character worth reporting: it is ignored.
    QString text = decodeWith(encoding, bytes.first(bytes.size() & ~qsizetype(1)));
    replaceLoneSurrogates(text);
    return text;
}

// iconv into UTF-16 of the host's byte order, so the output is QString's own storage.
constexpr const char *HostUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

QString decodeWithIconv(QByteArrayView bytes, const QByteArray &codeset)
{
    iconv_t cd = iconv_open(HostUtf16, codeset.constData());
    if (cd == iconv_t(-1))
        return decodeWith(QStringConverter::Latin1, bytes);

    // No legacy code page needs more than two UTF-16 units per input byte, and an invalid
    // byte becomes one unit, so this buffer is never too small.
    QString text(bytes.size() * 2, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *out = reinterpret_cast<char *>(text.data());
    size_t outLeft = size_t(text.size()) * sizeof(char16_t);

    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // An invalid byte, or an incomplete sequence at the end: one replacement character
        // for the first byte, then go on with the next.
        const char16_t replacement = ReplacementCharacter;
        std::memcpy(out, &replacement, sizeof replacement);
        out += sizeof replacement;
        outLeft -= sizeof replacement;
        ++in;
        --inLeft;
    }
    iconv_close(cd);

    text.truncate((out - reinterpret_cast<char *>(text.data())) / qsizetype(sizeof(char16_t)));
    return text;
}

} // namespace

QByteArray systemLegacyCodeset()
{
    const QByteArray codeset(nl_langinfo(CODESET));
    const QByteArray upper = codeset.toUpper();
    if (upper == "UTF-8" || upper == "UTF8" || upper == "ANSI_X3.4-1968" || upper == "ASCII"
        || upper == "US-ASCII")
        return {};
    return codeset;
}

QString decodeLegacy(const QByteArray &bytes, const QByteArray &codeset)
{
    if (codeset.isEmpty()) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
        return decodeWithIconv(bytes, "GB18030");
    }
    return decodeWithIconv(bytes, codeset);
}

QString decodeNameListBytes(const QByteArray &bytes, const QByteArray &legacyCodeset)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    return decodeLegacy(bytes, legacyCodeset);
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

} // namespace platform
