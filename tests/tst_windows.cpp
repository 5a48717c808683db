// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "errors.h"
#include "filereading.h"
#include "legacycodepage.h"
#include "namelistdecoding.h"
#include "qtcompat.h"
#include "shellutils.h"
#include "stringlist.h"
#include "support/errorof.h"
#include "support/namelistfile.h"
#include "support/systemtexts.h"
#include "support/testmain.h"

#include <QDir>
#include <QElapsedTimer>

#include <qt_windows.h>

using namespace Qt::StringLiterals;

// What Windows does its own way: the file's share mode, the ANSI code page, the system's
// error texts, the shell and the program file's name.
class TestWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadSharesTheFileWithReadersOnly_data();
    void loadSharesTheFileWithReadersOnly();
    void unmarkedBytesFollowTheAnsiCodePage_data();
    void unmarkedBytesFollowTheAnsiCodePage();
    void systemReasonIsCleanedUp();
    void shellOpenOfAMissingTargetGivesFalse();
    void titleFromExeName_data();
    void titleFromExeName();
};

namespace {

// Another program's handle on the file, open while it lives.
class OtherProgramsHandle
{
public:
    OtherProgramsHandle(const QString &path, DWORD access, DWORD share)
        : m_handle(
            CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OtherProgramsHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

} // namespace

void TestWindows::loadSharesTheFileWithReadersOnly_data()
{
    // Windows grants an open only when it agrees with every handle already open both ways,
    // so a load that shares with readers only cannot start while a writer has the file, and
    // no writer can open it while a load reads.
    QTest::addColumn<uint>("access");
    QTest::addColumn<uint>("share");
    QTest::addColumn<bool>("loads");
    QTest::addRow("a reader that shares with readers")
        << uint(GENERIC_READ) << uint(FILE_SHARE_READ) << true;
    QTest::addRow("a reader that shares with everyone")
        << uint(GENERIC_READ) << uint(FILE_SHARE_READ | FILE_SHARE_WRITE) << true;
    QTest::addRow("a writer that shares with everyone")
        << uint(GENERIC_WRITE) << uint(FILE_SHARE_READ | FILE_SHARE_WRITE) << false;
    QTest::addRow("a reader that shares with no one") << uint(GENERIC_READ) << uint(0) << false;
}

void TestWindows::loadSharesTheFileWithReadersOnly()
{
    QFETCH(uint, access);
    QFETCH(uint, share);
    QFETCH(bool, loads);
    const NameListFile file({ u"甲"_s, u"乙"_s });
    const OtherProgramsHandle other(file.path(), access, share);
    QVERIFY(other.isOpen());

    namelist::StringList list;
    const QString error = errorOf([&] { list.loadFromFile(file.path()); });
    if (loads) {
        QCOMPARE(error, QString());
        QCOMPARE(list.entries(), (QStringList { u"甲"_s, u"乙"_s }));
    } else {
        QVERIFY2(error.startsWith(cannotOpenText(file.path(), QString())), qPrintable(error));
        QCOMPARE(list.count(), 0);
    }
}

void TestWindows::unmarkedBytesFollowTheAnsiCodePage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::addRow("CP936 bytes") << "\xBC\xD7\r\n\xD2\xD2"_ba // 甲 CRLF 乙 in GBK
                                 << QStringList { u"甲"_s, u"乙"_s };
    QTest::addRow("valid UTF-8 without a mark, as Notepad saves it")
        << "\xE7\x94\xB2\r\n\xE4\xB9\x99"_ba // 甲 CRLF 乙 in UTF-8
        << QStringList { u"甲"_s, u"乙"_s };
    QTest::addRow("UTF-16 with a mark") << "\xFF\xFE\x32\x75\r\0\n\0\x59\x4E"_ba // mark, 甲 CRLF 乙
                                        << QStringList { u"甲"_s, u"乙"_s };
    QTest::addRow("ASCII") << "Li Lei\r\nHan Meimei"_ba
                           << QStringList { u"Li Lei"_s, u"Han Meimei"_s };
    QTest::addRow("an invalid byte in CP936") << "\xBC\xD7\n\xFF\n\xD2\xD2"_ba // 甲, bad byte, 乙
                                              << QStringList { u"甲"_s, u"\uFFFD"_s, u"乙"_s };
    QTest::addRow("a lead byte at the end") << "\xBC\xD7\n\x81"_ba // 甲, half a character
                                            << QStringList { u"甲"_s, u"\uFFFD"_s };
}

void TestWindows::unmarkedBytesFollowTheAnsiCodePage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    // The test runs on a Chinese system, as the script that starts it asks of Wine.
    QCOMPARE(GetACP(), UINT(936));
    QCOMPARE(namelist::systemLegacyCodeset(), "CP936"_ba);

    const NameListFile file;
    file.write(bytes);
    namelist::StringList list;
    list.loadFromFile(file.path());
    QCOMPARE(list.entries(), entries);
}

void TestWindows::systemReasonIsCleanedUp()
{
    const NameListFile file;
    file.remove();
    const QString error = errorOf([&] { namelist::readWholeFile(file.path()); });
    QCOMPARE(error, cannotOpenText(file.path(), missingFileReason()));
    QVERIFY2(error.contains(u"\\名单.txt\""_s), qPrintable(error)); // the native path
    QVERIFY2(!error.endsWith(u'.') && !error.endsWith(u'\n') && !error.endsWith(u' '),
        qPrintable(error));
}

void TestWindows::shellOpenOfAMissingTargetGivesFalse()
{
    const NameListFile file;
    file.remove();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!util::ShellOpen(QDir::toNativeSeparators(file.path()), QString()));
    qInfo("refused in %lld ms", clock.elapsed());
}

void TestWindows::titleFromExeName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addRow("lower-case exe") << u"C:\\Kestrune\\kestrune.exe"_s << u"kestrune"_s;
    QTest::addRow("upper-case exe") << u"D:\\TOOLS\\DRAW.EXE"_s << u"Draw"_s;
    QTest::addRow("this test program")
        << QCoreApplication::applicationFilePath() << u"tst_windows"_s;
}

void TestWindows::titleFromExeName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(platform::applicationTitleFor(path), title);
}

KESTRUNE_TEST_MAIN(TestWindows)
#include "tst_windows.moc"
