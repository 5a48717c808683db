// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "namelistdecoding.h"
#include "qtcompat.h"
#include "support/testmain.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

// Bytes of a name-list file to the entries of the pool, with the legacy code page given.
class TestNameListDecoding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesAndSplits_data();
    void decodesAndSplits();
    void theSameBytesReadDifferentlyWithoutTheMark();
};

void TestNameListDecoding::decodesAndSplits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("codeset");
    QTest::addColumn<QStringList>("entries");

    const QByteArray utf8Locale; // a UTF-8 or ASCII locale

    // Line ends.
    QTest::addRow("CR LF, LF and CR each end a line")
        << "\xEF\xBB\xBF\xE7\x94\xB2\r\n\xE4\xB9\x99\n\xE4\xB8\x99\r\xE4\xB8\x81"_ba // mark, 甲
                                                                                     // CRLF 乙 LF
                                                                                     // 丙 CR 丁
        << utf8Locale << QStringList { u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s };
    QTest::addRow("a final line end adds no entry")
        << "\xE7\x94\xB2\r\n"_ba << utf8Locale << QStringList { u"甲"_s }; // 甲 CRLF
    QTest::addRow("an empty line is an empty entry")
        << "\xE7\x94\xB2\r\n\r\n\xE4\xB9\x99"_ba << utf8Locale // 甲 CRLF CRLF 乙
        << QStringList { u"甲"_s, QString(), u"乙"_s };
    QTest::addRow("CR then CR LF is two line ends")
        << "\xE7\x94\xB2\r\r\n\xE4\xB9\x99"_ba << utf8Locale // 甲 CR CRLF 乙
        << QStringList { u"甲"_s, QString(), u"乙"_s };
    QTest::addRow("LF then CR is two line ends")
        << "a\n\rb"_ba << utf8Locale << QStringList { u"a"_s, QString(), u"b"_s };
    QTest::addRow("spaces and tabs are kept")
        << "  a b\t\r\n\tc "_ba << utf8Locale << QStringList { u"  a b\t"_s, u"\tc "_s };
    QTest::addRow("a lone line end is one empty entry")
        << "\n"_ba << utf8Locale << QStringList { QString() };

    // NUL ends the list.
    QTest::addRow("NUL ends the list")
        << "a\r\nb\0c\r\nd"_ba << utf8Locale << QStringList { u"a"_s, u"b"_s };
    QTest::addRow("a text that begins with NUL is empty")
        << "\0a"_ba << utf8Locale << QStringList {};
    QTest::addRow("UTF-32 LE is taken for UTF-16 LE and reads as empty")
        << "\xFF\xFE\0\0a\0\0\0"_ba << utf8Locale << QStringList {}; // UTF-32LE mark, a

    // Empty files.
    QTest::addRow("empty file") << QByteArray() << utf8Locale << QStringList {};
    QTest::addRow("UTF-8 mark only") << "\xEF\xBB\xBF"_ba << utf8Locale << QStringList {};
    QTest::addRow("UTF-16 LE mark only") << "\xFF\xFE"_ba << utf8Locale << QStringList {};
    QTest::addRow("UTF-16 BE mark only") << "\xFE\xFF"_ba << utf8Locale << QStringList {};

    // Marks.
    QTest::addRow("UTF-16 LE") << "\xFF\xFE\x32\x75\r\0\n\0\x59\x4E"_ba // mark, 甲 CRLF 乙
                               << utf8Locale << QStringList { u"甲"_s, u"乙"_s };
    QTest::addRow("UTF-16 BE") << "\xFE\xFF\x75\x32\0\n\x4E\x59"_ba // mark, 甲 LF 乙
                               << utf8Locale << QStringList { u"甲"_s, u"乙"_s };
    QTest::addRow("UTF-16 odd last byte is ignored") << "\xFF\xFE\x32\x75\x59"_ba // mark, 甲, half
                                                     << utf8Locale << QStringList { u"甲"_s };
    QTest::addRow("UTF-16 surrogate pair") << "\xFF\xFE\x3D\xD8\x00\xDE"_ba // mark, 😀
                                           << utf8Locale << QStringList { u"😀"_s };
    QTest::addRow("a second mark is text") << "\xEF\xBB\xBF\xEF\xBB\xBF"
                                              "a"_ba // two marks, a
                                           << utf8Locale << QStringList { u"\uFEFFa"_s };
    QTest::addRow("UTF-8 mark on a legacy system") << "\xEF\xBB\xBF\xE7\x94\xB2"_ba // mark, 甲
                                                   << "GBK"_ba << QStringList { u"甲"_s };

    // No mark.
    QTest::addRow("no mark, valid UTF-8 on a UTF-8 system")
        << "\xE7\x94\xB2\n\xE4\xB9\x99"_ba << utf8Locale << QStringList { u"甲"_s, u"乙"_s };
    QTest::addRow("no mark, GBK bytes on a UTF-8 system")
        << "\xBC\xD7\r\n\xD2\xD2"_ba << utf8Locale // 甲 CRLF 乙 in GBK
        << QStringList { u"甲"_s, u"乙"_s };
    QTest::addRow("no mark, GB18030 four-byte character on a UTF-8 system")
        << "\x94\x39\xFC\x36"_ba << utf8Locale << QStringList { u"😀"_s }; // 😀 in GB18030
    QTest::addRow("no mark, GBK system") << "\xBC\xD7\n\xD2\xD2"_ba
                                         << "GBK"_ba << QStringList { u"甲"_s, u"乙"_s };
    QTest::addRow("no mark, Latin-1 system") << "caf\xE9"_ba
                                             << "ISO-8859-1"_ba // café
                                             << QStringList { u"café"_s };

    // Invalid bytes become U+FFFD and the rest of the list stays.
    QTest::addRow("invalid byte in mark-selected UTF-8")
        << "\xEF\xBB\xBF\xE7\x94\xB2\r\n\xFFx\r\n\xE4\xB9\x99"_ba // mark, 甲, bad byte + x, 乙
        << utf8Locale << QStringList { u"甲"_s, u"\uFFFDx"_s, u"乙"_s };
    QTest::addRow("truncated sequence at the end of mark-selected UTF-8")
        << "\xEF\xBB\xBF"
           "a\n\xE7\x94"_ba
        << utf8Locale // mark, a, first two bytes of 甲
        << QStringList { u"a"_s, u"\uFFFD\uFFFD"_s };
    QTest::addRow("lone surrogate in UTF-16") << "\xFF\xFE\x3D\xD8"
                                                 "a\0\n\0b\0"_ba // mark, D83D, a LF b
                                              << utf8Locale << QStringList { u"\uFFFDa"_s, u"b"_s };
    QTest::addRow("invalid byte in GB18030")
        << "\xBC\xD7\n\xFF\n\xD2\xD2"_ba // 甲, bad byte, 乙
        << utf8Locale << QStringList { u"甲"_s, u"\uFFFD"_s, u"乙"_s };
    QTest::addRow("truncated GB18030 at the end")
        << "\xBC\xD7\n\x81"_ba << utf8Locale // 甲, lead byte
        << QStringList { u"甲"_s, u"\uFFFD"_s };
    QTest::addRow("invalid byte on a GBK system")
        << "a\xFF\x7F\nb"_ba
        << "GBK"_ba << QStringList { u"a\uFFFD\x7F"_s, u"b"_s };
}

void TestNameListDecoding::decodesAndSplits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, codeset);
    QFETCH(QStringList, entries);

#ifdef Q_OS_WIN
    if (!IsValidCodePage(54936) && QByteArray(QTest::currentDataTag()).contains("four-byte"))
        QEXPECT_FAIL(
            "", "No GB18030 here (Wine): GBK reads all of it but the four-byte characters", Abort);
#endif
    QCOMPARE(namelist::splitNameListLines(namelist::decodeNameListBytes(bytes, codeset)), entries);
}

void TestNameListDecoding::theSameBytesReadDifferentlyWithoutTheMark()
{
    const QByteArray name = "\xE7\x94\xB2"_ba; // 甲 in UTF-8
    QCOMPARE(namelist::decodeNameListBytes("\xEF\xBB\xBF"_ba + name, "GBK"), u"甲"_s);
    const QString withoutMark = namelist::decodeNameListBytes(name, "GBK");
#ifdef Q_OS_WIN
    // Windows editors save UTF-8 without a mark, so valid UTF-8 is read as such.
    QCOMPARE(withoutMark, u"甲"_s);
#else
    QCOMPARE(withoutMark, u"\u9422\uFFFD"_s); // GBK: E7 94 is 鐢, B2 alone is incomplete
#endif
}

KESTRUNE_TEST_MAIN(TestNameListDecoding)
#include "tst_namelistdecoding.moc"
