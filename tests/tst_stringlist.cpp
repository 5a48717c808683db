#include "errors.h"
#include "stringlist.h"
#include "support/namelistfile.h"
#include "support/testmain.h"

#include <QDir>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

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

namespace {

QString errorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const namelist::Error &error) {
        return error.message();
    }
    return {};
}

} // namespace

void TestStringList::loadsTheFileInOrder()
{
    const NameListFile file({ u"乙"_s, u"甲"_s, u"乙"_s, QString() });
    namelist::StringList list;
    list.loadFromFile(file.path());
    QCOMPARE(list.count(), 4);
    QCOMPARE(list.get(0), u"乙"_s);
    QCOMPARE(list.get(1), u"甲"_s);
    QCOMPARE(list.get(2), u"乙"_s);
    QCOMPARE(list.get(3), QString());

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
    QCOMPARE(list.count(), 2);
}

void TestStringList::unreadablePathFailsAndKeepsEntries_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("reason");
    QTest::addRow("missing file") << u"missing"_s << u"No such file or directory"_s;
    QTest::addRow("a folder in its place") << u"folder"_s << u"Is a directory"_s;
    QTest::addRow("a dangling link") << u"dangling"_s << u"No such file or directory"_s;
    QTest::addRow("a FIFO with no writer") << u"fifo"_s << u"Not a regular file"_s;
    QTest::addRow("a link to /dev/zero") << u"/dev/zero"_s << u"Not a regular file"_s;
    QTest::addRow("a link to /dev/urandom") << u"/dev/urandom"_s << u"Not a regular file"_s;
}

void TestStringList::unreadablePathFailsAndKeepsEntries()
{
    QFETCH(QString, setUp);
    QFETCH(QString, reason);

    const NameListFile good({ u"甲"_s, u"乙"_s });
    namelist::StringList list;
    list.loadFromFile(good.path());

    const NameListFile bad;
    if (setUp == u"folder")
        QVERIFY(QDir().mkpath(bad.path()));
    else if (setUp == u"dangling")
        QVERIFY(QFile::link(bad.path() + u".gone"_s, bad.path()));
    else if (setUp == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(bad.path()).constData(), 0600), 0);
    else if (setUp.startsWith(u'/'))
        QVERIFY(QFile::link(setUp, bad.path()));

    QCOMPARE(errorOf([&] { list.loadFromFile(bad.path()); }),
        u"Cannot open file \"%1\". %2"_s.arg(bad.path(), reason));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.get(1), u"乙"_s);
}

void TestStringList::emptyFileLoadsWithoutError()
{
    const NameListFile file({ u"a"_s });
    namelist::StringList list;
    list.loadFromFile(file.path());
    file.write({});
    list.loadFromFile(file.path());
    QCOMPARE(list.count(), 0);
}

void TestStringList::fileChangesBetweenLoads_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("entries");
    QTest::addRow("grown") << u"grow"_s << QStringList { u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s };
    QTest::addRow("truncated") << u"truncate"_s << QStringList { u"甲"_s };
    QTest::addRow("replaced by another file") << u"replace"_s << QStringList { u"戊"_s };
    QTest::addRow("replaced by a link to another file") << u"link"_s << QStringList { u"己"_s };
}

void TestStringList::fileChangesBetweenLoads()
{
    QFETCH(QString, change);
    QFETCH(QStringList, entries);
    const NameListFile file({ u"甲"_s, u"乙"_s });
    namelist::StringList list;
    list.loadFromFile(file.path());

    if (change == u"grow") {
        QFile grown(file.path());
        QVERIFY(grown.open(QIODevice::Append));
        grown.write("\xE4\xB8\x99\r\n\xE4\xB8\x81\r\n"); // 丙 CRLF 丁 CRLF
    } else if (change == u"truncate") {
        QVERIFY(QFile::resize(file.path(), 3 + 3 + 2)); // mark, 甲, CRLF
    } else if (change == u"replace") {
        const NameListFile other({ u"戊"_s });
        QVERIFY(QFile::remove(file.path()));
        QVERIFY(QFile::rename(other.path(), file.path()));
    } else {
        const NameListFile other({ u"己"_s });
        const QString target = file.path() + u".target"_s;
        QVERIFY(QFile::copy(other.path(), target));
        QVERIFY(QFile::remove(file.path()));
        QVERIFY(QFile::link(target, file.path()));
    }
    list.loadFromFile(file.path());
    QStringList loaded;
    for (int i = 0; i < list.count(); ++i)
        loaded.append(list.get(i));
    QCOMPARE(loaded, entries);
}

void TestStringList::oddContentLoadsByTheRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("longest");

    QTest::addRow("a single line of 10 MB") << QByteArray(10 << 20, 'x') << 1 << (10 << 20);
    QTest::addRow("a megabyte of NUL") << QByteArray(1 << 20, '\0') << 0 << 0;
    QTest::addRow("a megabyte of CR: one empty entry each")
        << QByteArray(1 << 20, '\r') << (1 << 20) << 0;
    QTest::addRow("a megabyte of invalid bytes: one line of U+FFFD")
        << QByteArray(1 << 20, '\xFF') << 1 << (1 << 20);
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
    qsizetype longestEntry = 0;
    for (int i = 0; i < list.count(); ++i)
        longestEntry = std::max(longestEntry, list.get(i).size());
    QCOMPARE(longestEntry, qsizetype(longest));
}

KESTRUNE_TEST_MAIN(TestStringList)
#include "tst_stringlist.moc"
