// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "legacycodepage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

namespace namelist {

namespace {

// iconv into UTF-16 of the host's byte order, so the output is QString's own storage.
constexpr const char *HostUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

} // namespace

QString decodeLegacyCodePage(const QByteArray &bytes, const QByteArray &codeset)
{
    iconv_t cd = iconv_open(HostUtf16, codeset.constData());
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);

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
        const char16_t replacement = QChar::ReplacementCharacter;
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

QByteArray systemLegacyCodeset()
{
    const QByteArray codeset(nl_langinfo(CODESET));
    const QByteArray upper = codeset.toUpper();
    if (upper == "UTF-8" || upper == "UTF8" || upper == "ANSI_X3.4-1968" || upper == "ASCII"
        || upper == "US-ASCII")
        return {};
    return codeset;
}

bool unmarkedUtf8IsCommon()
{
    return false;
}

} // namespace namelist
