// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qtcompat.h"
#include "shellutils.h"
#include "support/recordingopener.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// Handing targets to the desktop's open command, with a recorder standing in for xdg-open.
class TestShellUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folderPart_data();
    void folderPart();
    void shellOpen_data();
    void shellOpen();
    void noOpenCommandGivesFalse();
};

// The expected folder keeps its closing separator, which can be a slash, a backslash or a colon:
// "C:\dir\app.exe" gives "C:\dir\", and "C:app.exe" gives "C:". A target with no separator gives
// an empty string.
void TestShellUtils::folderPart_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("folder");
    QTest::addRow("absolute path") << u"/home/u/doc.txt"_s << u"/home/u/"_s;
    QTest::addRow("bare file name") << u"doc.txt"_s << QString();
    QTest::addRow("root") << u"/"_s << u"/"_s;
    QTest::addRow("backslashes") << u"C:\\dir\\app.exe"_s << u"C:\\dir\\"_s;
    QTest::addRow("drive letter only") << u"C:app.exe"_s << u"C:"_s;
    QTest::addRow("web address") << u"http://example.com"_s << u"http:"_s;
    QTest::addRow("web address with a path") << u"https://example.com/a/b"_s << u"https:"_s;
    QTest::addRow("empty") << QString() << QString();
}

void TestShellUtils::folderPart()
{
    QFETCH(QString, target);
    QFETCH(QString, folder);
    QCOMPARE(util::FolderPart(target), folder);
}

void TestShellUtils::shellOpen_data()
{
    // @DIR@ is a folder holding doc.txt, a file with a hostile name, a file named -rf and an
    // executable tool. A record is the working folder, then the arguments; @CWD@ is the
    // test's own working folder.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<QStringList>("record");

    // shellOpen() creates a file under this same literal name, so the two must change together or
    // the row would point at a missing file. If a shell evaluated the name, its touch commands
    // would leave pwned or pwned2 behind, which shellOpen() looks for.
    const QString hostileName = u"it's \"a b\";$(touch pwned) `touch pwned2`.txt"_s;
    const QString hostileAddress = u"http://example.com/?q=\"a b';$(touch pwned)|touch x"_s;
    QTest::addRow("web address") << u"http://example.com"_s << QString() << true
                                 << QStringList { u"@CWD@"_s, u"http://example.com"_s };
    QTest::addRow("hostile web address is one argument")
        << hostileAddress << QString() << true << QStringList { u"@CWD@"_s, hostileAddress };
    // For a local path the opener runs in the file's own folder, while for an address it stays in
    // the caller's working folder.
    QTest::addRow("local file") << u"@DIR@/doc.txt"_s << QString() << true
                                << QStringList { u"@DIR@"_s, u"@DIR@/doc.txt"_s };
    QTest::addRow("hostile file name is one argument")
        << u"@DIR@/"_s + hostileName << QString() << true
        << QStringList { u"@DIR@"_s, u"@DIR@/"_s + hostileName };
    QTest::addRow("leading dash becomes an absolute path")
        << u"-rf"_s << QString() << true << QStringList { u"@CWD@"_s, u"@CWD@/-rf"_s };
    QTest::addRow("file address") << u"file://@DIR@/doc.txt"_s << QString() << true
                                  << QStringList { u"@CWD@"_s, u"@DIR@/doc.txt"_s };
    QTest::addRow("document with parameters is still opened")
        << u"@DIR@/doc.txt"_s << u"--x"_s << true << QStringList { u"@DIR@"_s, u"@DIR@/doc.txt"_s };
    // Parameters split at spaces, and double quotes hold a piece together, so this text gives six
    // arguments. The tool is itself a recorder, so the record holds its arguments and not its own
    // path.
    QTest::addRow("program with parameters runs without a shell")
        << u"@DIR@/tool"_s << u"-v \"two three\" $(touch pwned) ; x"_s << true
        << QStringList { u"@DIR@"_s, u"-v"_s, u"two three"_s, u"$(touch"_s, u"pwned)"_s, u";"_s,
               u"x"_s };
    // Rows that expect false leave the record empty, because shellOpen() replaces it with that of
    // a follow-up request.
    QTest::addRow("missing local file")
        << u"@DIR@/missing.txt"_s << QString() << false << QStringList {};
    QTest::addRow("missing file address")
        << u"file://@DIR@/missing.txt"_s << QString() << false << QStringList {};
    QTest::addRow("empty target") << QString() << QString() << false << QStringList {};
}

void TestShellUtils::shellOpen()
{
#ifdef Q_OS_WIN
    QSKIP("The recorder that stands in for xdg-open is a shell script");
#endif
    QFETCH(QString, target);
    QFETCH(QString, parameters);
    QFETCH(bool, handedOver);
    QFETCH(QStringList, record);

    const RecordingOpener opener;
    QTemporaryDir folder;
    QTemporaryDir workingFolder;
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingFolder.path()));
    // Declared after workingFolder, so it runs first on every exit: the process leaves the
    // temporary folder before that folder is removed.
    const auto restoreCurrent = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });
    const QStringList files { u"doc.txt"_s, u"it's \"a b\";$(touch pwned) `touch pwned2`.txt"_s };
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The relative name -rf resolves against the current folder, so this file belongs in
    // workingFolder and not beside the others.
    QFile dashed(workingFolder.filePath(u"-rf"_s));
    QVERIFY(dashed.open(QIODevice::WriteOnly));
    RecordingOpener::installRecorder(folder.filePath(u"tool"_s));

    // The text is taken by value because QString::replace changes the string it is called on.
    auto expand = [&](QString text) {
        return text.replace(u"@DIR@"_s, folder.path()).replace(u"@CWD@"_s, workingFolder.path());
    };
    QCOMPARE(util::ShellOpen(expand(target), parameters), handedOver);

    // A request that is refused starts nothing: the next request's record is the only one.
    if (!handedOver) {
        // There is no moment at which a missing record could be waited for, so an accepted request
        // follows and gives the test something to wait for.
        QVERIFY(util::ShellOpen(u"http://example.com/next"_s, QString()));
        record = QStringList { u"@CWD@"_s, u"http://example.com/next"_s };
    }
    QVERIFY(opener.waitForRecords(1));
    for (QString &field : record)
        field = expand(field);
    // Comparing the whole list also catches a target that was opened twice.
    QCOMPARE(opener.records(), QList<QStringList> { record });
    // A shell's touch would write into its working folder, which is folder for local files and
    // workingFolder for addresses, so both are searched. The name x comes from the "|touch x" in
    // the hostile address.
    for (const QString &name : { u"pwned"_s, u"pwned2"_s, u"x"_s }) {
        QVERIFY2(!QFile::exists(workingFolder.filePath(name)), qPrintable(name));
        QVERIFY2(!QFile::exists(folder.filePath(name)), qPrintable(name));
    }
}

void TestShellUtils::noOpenCommandGivesFalse()
{
#ifdef Q_OS_WIN
    QSKIP("Windows always has its shell");
#endif
    RecordingOpener opener;
    opener.hideOpenCommand();
    // shellOpen_data() expects this same address to be handed over, so false here comes from the
    // hidden command and not from the target.
    QVERIFY(!util::ShellOpen(u"http://example.com"_s, QString()));
}

KESTRUNE_TEST_MAIN(TestShellUtils)
#include "tst_shellutils.moc"
