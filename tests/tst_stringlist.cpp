#include "platform/errors.h"
#include "platform/stringlist.h"
#include "support/namelistfile.h"
#include "support/testmain.h"

#include <QDir>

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
};

namespace {

QString errorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const platform::Error &error) {
        return error.message();
    }
    return {};
}

} // namespace

void TestStringList::loadsTheFileInOrder()
{
    const NameListFile file({ u"乙"_s, u"甲"_s, u"乙"_s, QString() });
    platform::StringList list;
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
    platform::StringList list;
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
    platform::StringList list;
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
}

void TestStringList::unreadablePathFailsAndKeepsEntries()
{
    QFETCH(QString, setUp);
    QFETCH(QString, reason);

    const NameListFile good({ u"甲"_s, u"乙"_s });
    platform::StringList list;
    list.loadFromFile(good.path());

    const NameListFile bad;
    if (setUp == u"folder")
        QVERIFY(QDir().mkpath(bad.path()));
    else if (setUp == u"dangling")
        QVERIFY(QFile::link(bad.path() + u".gone"_s, bad.path()));

    QCOMPARE(errorOf([&] { list.loadFromFile(bad.path()); }),
             u"Cannot open file \"%1\". %2"_s.arg(bad.path(), reason));
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.get(1), u"乙"_s);
}

void TestStringList::emptyFileLoadsWithoutError()
{
    const NameListFile file({ u"a"_s });
    platform::StringList list;
    list.loadFromFile(file.path());
    file.write({});
    list.loadFromFile(file.path());
    QCOMPARE(list.count(), 0);
}

KESTRUNE_TEST_MAIN(TestStringList)
#include "tst_stringlist.moc"
