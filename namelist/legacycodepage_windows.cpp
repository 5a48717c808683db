// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "legacycodepage.h"

#include <qt_windows.h>

namespace namelist {

namespace {

constexpr UINT Gb18030 = 54936;

// The code page a codeset names: "CP936" and the like, or one of the names tests and the
// UTF-8 fallback use.
UINT codePageOf(const QByteArray &codeset)
{
    const QByteArray upper = codeset.toUpper();
    if (upper.startsWith("CP")) {
        bool ok = false;
        const uint number = upper.mid(2).toUInt(&ok);
        if (ok)
            return number;
    }
    if (upper == "GBK")
        return 936;
    if (upper == "GB18030")
        return Gb18030;
    if (upper == "ISO-8859-1" || upper == "LATIN1")
        return 28591;
    return 0;
}

// The UTF-16 units bytes decode to, or -1 when they are not valid in the code page.
int convert(UINT codePage, const char *bytes, int size, wchar_t *out, int room)
{
    const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, size, out, room);
    return units > 0 ? units : -1;
}

} // namespace

QByteArray systemLegacyCodeset()
{
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8)
        return {};
    return "CP" + QByteArray::number(codePage);
}

bool unmarkedUtf8IsCommon()
{
    return true;
}

QString decodeLegacyCodePage(const QByteArray &bytes, const QByteArray &codeset)
{
    UINT codePage = codePageOf(codeset);
    // Wine has no GB18030; GBK is all of it but the four-byte characters.
    if (codePage == Gb18030 && !IsValidCodePage(Gb18030))
        codePage = 936;
    if (codePage == 0 || !IsValidCodePage(codePage))
        return QString::fromLatin1(bytes);

    // No code page needs more than two UTF-16 units per byte.
    QString text(bytes.size() * 2, Qt::Uninitialized);
    auto *const out = reinterpret_cast<wchar_t *>(text.data());
    const int whole = bytes.isEmpty()
        ? 0
        : convert(codePage, bytes.data(), int(bytes.size()), out, int(text.size()));
    if (whole >= 0) {
        text.truncate(whole);
        return text;
    }

    // Some bytes are invalid: take the shortest valid character at each place, and where
    // there is none, one replacement character for the first byte, as on Linux. Code pages
    // have characters of one, two or (GB18030) four bytes.
    qsizetype used = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        int units = -1;
        int length = 0;
        for (const int tried : { 1, 2, 4 }) {
            if (at + tried > bytes.size())
                break;
            units
                = convert(codePage, bytes.data() + at, tried, out + used, int(text.size() - used));
            if (units > 0) {
                length = tried;
                break;
            }
        }
        if (units > 0) {
            used += units;
            at += length;
        } else {
            out[used++] = QChar::ReplacementCharacter;
            ++at;
        }
    }
    text.truncate(used);
    return text;
}

} // namespace namelist
