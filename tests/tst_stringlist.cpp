// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "errors.h"
#include "qtcompat.h"
#include "stringlist.h"
#include "support/errorof.h"
#include "support/namelistfile.h"
#include "support/systemtexts.h"
#include "support/testmain.h"

#include <QDir>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

// Loads real files from disk into a namelist::StringList and checks the entries, their order and
// the error texts. The tests write a NameListFile, load it by path and read the result back
// through count(), get() and entries(). Where a file must be missing, odd or changed, the data
// rows carry a PathSetUp function, which the test runs on the path just before the load under
// test. The failure tests load a good list first, so that they can show it survives.
class TestStringList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsTheFileInOrder();
    void deleteMovesLaterEntriesDown();
    void indexOutsideTheListFails_data();
    void indexOutsideTheListFails();
    void unreadablePathFailsAndKeepsEntries_data();
    void unreadablePathFailsAndKeepsEntries();
    void emptyFileLoadsWithoutError();
    void fileChangesBetweenLoads_data();
    void fileChangesBetweenLoads();
    void oddContentLoadsByTheRules_data();
    void oddContentLoadsByTheRules();
};

// What a row does to the file at a path before the load; false when it could not.
using PathSetUp = std::function<bool(const QString &path)>;
// QTest::addColumn and QFETCH pass values through Qt's meta-type system, so the function type has
// to be declared to it before a row can carry a lambda.
Q_DECLARE_METATYPE(PathSetUp)

void TestStringList::loadsTheFileInOrder()
{
    // The repeated 乙 and the empty last name both count: duplicates are not merged and a trailing
    // empty entry is not dropped, which makes four.
    const NameListFile file({ u"乙"_s, u"甲"_s, u"乙"_s, QString() });
    namelist::StringList list;
    list.loadFromFile(file.path());
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.entries(), (QStringList { u"乙"_s, u"甲"_s, u"乙"_s, QString() }));
    QCOMPARE(list.get(2), u"乙"_s);

    // A second load replaces the entries, it does not add to them.
    file.writeNames({ u"丙"_s });
    list.loadFromFile(file.path());
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.get(0), u"丙"_s);
}

void TestStringList::deleteMovesLaterEntriesDown()
{
    const NameListFile file({ u"a"_s, u"b"_s, u"c"_s });
    namelist::StringList list;
    list.loadFromFile(file.path());
    list.deleteAt(0);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.get(0), u"b"_s);
    QCOMPARE(list.get(1), u"c"_s);
}

void TestStringList::indexOutsideTheListFails_data()
{
    QTest::addColumn<int>("index");
    QTest::addRow("negative") << -1;
    // With two entries the valid indexes are 0 and 1, so 2 is the first one past the end.
    QTest::addRow("count") << 2;
    QTest::addRow("far beyond") << 1000;
}

void TestStringList::indexOutsideTheListFails()
{
    QFETCH(int, index);
    const NameListFile file({ u"a"_s, u"b"_s });
    namelist::StringList list;
    list.loadFromFile(file.path());
    const QString expected = u"List index out of bounds (%1)"_s.arg(index);
    QCOMPARE(errorOf([&] { list.get(index); }), expected);
    QCOMPARE(errorOf([&] { list.deleteAt(index); }), expected);
    // The count is still 2, so the refused deleteAt() removed nothing.
    QCOMPARE(list.count(), 2);
}

void TestStringList::unreadablePathFailsAndKeepsEntries_data()
{
    QTest::addColumn<PathSetUp>("setUp");
    QTest::addColumn<QString>("reason");
    // Nothing is done to the path, but the function must still return true, because the test stops
    // on a set-up that reports failure.
    QTest::addRow("missing file") << PathSetUp([](const QString &) { return true; })
                                  << missingFileReason();
    QTest::addRow("a folder in its place")
        << PathSetUp([](const QString &path) { return QDir().mkpath(path); })
        << folderInPlaceReason();
#ifndef Q_OS_WIN
    // The target is captured by value: the function runs later, in the test itself, when the
    // parameter of linkTo no longer exists.
    const auto linkTo = [](const QString &target) {
        return PathSetUp([target](const QString &path) { return QFile::link(target, path); });
    };
    QTest::addRow("a dangling link")
        << PathSetUp([](const QString &path) { return QFile::link(path + u".gone"_s, path); })
        << u"No such file or directory"_s;
    // A plain blocking open of a FIFO for reading waits until a writer appears, so a load that
    // tried it would hang here instead of failing.
    QTest::addRow("a FIFO with no writer") << PathSetUp([](const QString &path) {
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }) << u"Not a regular file"_s;
    // Reading /dev/zero never reaches an end, so the load has to refuse it by its file type and
    // not by its content.
    QTest::addRow("a link to /dev/zero") << linkTo(u"/dev/zero"_s) << u"Not a regular file"_s;
    QTest::addRow("a link to /dev/urandom") << linkTo(u"/dev/urandom"_s) << u"Not a regular file"_s;
#endif
}

void TestStringList::unreadablePathFailsAndKeepsEntries()
{
    QFETCH(PathSetUp, setUp);
    QFETCH(QString, reason);

    const NameListFile good({ u"甲"_s, u"乙"_s });
    namelist::StringList list;
    list.loadFromFile(good.path());

    const NameListFile bad;
    QVERIFY(setUp(bad.path()));

    // The error names the path as well as the reason, and the checks after it show that the two
    // earlier entries are untouched.
    QCOMPARE(errorOf([&] { list.loadFromFile(bad.path()); }), cannotOpenText(bad.path(), reason));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.get(1), u"乙"_s);
}

void TestStringList::emptyFileLoadsWithoutError()
{
    const NameListFile file({ u"a"_s });
    // The list is filled first, so a count of 0 at the end shows that the empty file replaced the
    // old entry.
    namelist::StringList list;
    list.loadFromFile(file.path());
    file.write({});
    list.loadFromFile(file.path());
    QCOMPARE(list.count(), 0);
}

void TestStringList::fileChangesBetweenLoads_data()
{
    QTest::addColumn<PathSetUp>("change");
    QTest::addColumn<QStringList>("entries");
    // Each character takes 3 bytes and each CRLF 2, so a full write is 10. The QFile closes as the
    // function returns, which puts the bytes on disk before the next load.
    QTest::addRow("grown") << PathSetUp([](const QString &path) {
        QFile grown(path);
        return grown.open(QIODevice::Append)
            && grown.write("\xE4\xB8\x99\r\n\xE4\xB8\x81\r\n") == 10; // 丙 CRLF 丁 CRLF
    }) << QStringList { u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s };
    QTest::addRow("truncated") << PathSetUp([](const QString &path) {
        return QFile::resize(path, 3 + 3 + 2); // mark, 甲, CRLF
    }) << QStringList { u"甲"_s };
    // The old file is removed first because QFile::rename does not overwrite an existing one.
    QTest::addRow("replaced by another file") << PathSetUp([](const QString &path) {
        const NameListFile other({ u"戊"_s });
        return QFile::remove(path) && QFile::rename(other.path(), path);
    }) << QStringList { u"戊"_s };
#ifndef Q_OS_WIN // Windows has shortcuts, not links
    // The link points to a copy beside the path, so it does not depend on the file of other, whose
    // object ends with this function.
    QTest::addRow("replaced by a link to another file") << PathSetUp([](const QString &path) {
        const NameListFile other({ u"己"_s });
        const QString target = path + u".target"_s;
        return QFile::copy(other.path(), target) && QFile::remove(path)
            && QFile::link(target, path);
    }) << QStringList { u"己"_s };
#endif
}

void TestStringList::fileChangesBetweenLoads()
{
    QFETCH(PathSetUp, change);
    QFETCH(QStringList, entries);
    const NameListFile file({ u"甲"_s, u"乙"_s });
    namelist::StringList list;
    list.loadFromFile(file.path());

    QVERIFY(change(file.path()));
    // The same object loads the same path again, so entries remembered from the first load would
    // fail the comparison.
    list.loadFromFile(file.path());
    QCOMPARE(list.entries(), entries);
}

void TestStringList::oddContentLoadsByTheRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("longest");

    QTest::addRow("a single line of 10 MB") << QByteArray(10 << 20, 'x') << 1 << (10 << 20);
    QTest::addRow("a megabyte of NUL") << QByteArray(1 << 20, '\0') << 0 << 0;
    // Each of the 1,048,576 CRs ends an empty line, and the last one adds no further entry, so the
    // count equals the number of bytes.
    QTest::addRow("a megabyte of CR: one empty entry each")
        << QByteArray(1 << 20, '\r') << (1 << 20) << 0;
    // Every bad byte gives its own U+FFFD, with no merging of runs, so the entry is as long as the
    // file.
    QTest::addRow("a megabyte of invalid bytes: one line of U+FFFD")
        << QByteArray(1 << 20, '\xFF') << 1 << (1 << 20);
    // The literal is split after the mark because a hex escape takes in all hex digits that
    // follow, and the a would become part of \xFE.
    QTest::addRow("UTF-16 with an odd length") << "\xFF\xFE"
                                                  "a\0\n\0b"_ba
                                               << 1 << 1; // mark, a LF, half of b
    QTest::addRow("only a mark") << "\xFE\xFF"_ba << 0 << 0;
}

void TestStringList::oddContentLoadsByTheRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(int, longest);
    const NameListFile file;
    file.write(bytes);
    namelist::StringList list;
    list.loadFromFile(file.path());
    QCOMPARE(list.count(), count);
    // Starting at 0 gives the right result for an empty list too, as in the rows that expect no
    // entries.
    qsizetype longestEntry = 0;
    for (const QString &entry : list.entries())
        longestEntry = std::max<qsizetype>(longestEntry, entry.size());
    QCOMPARE(longestEntry, qsizetype(longest));
}

KESTRUNE_TEST_MAIN(TestStringList)
#include "tst_stringlist.moc"
