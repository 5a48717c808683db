#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace namelist {

// The legacy code page of this system: the locale's character set, or "" where the locale
// is UTF-8 or plain ASCII (see decodeUnmarked).
QByteArray systemLegacyCodeset();

// Decodes bytes in the named legacy code page. Each invalid byte, and an incomplete
// sequence at the end, becomes U+FFFD; an unknown code page reads as Latin-1.
QString decodeLegacyCodePage(QByteArrayView bytes, const QByteArray &codeset);

} // namespace namelist
