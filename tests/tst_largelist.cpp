// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mnemoniclabel.h"
#include "pushbutton.h"
#include "qtcompat.h"
#include "stringlist.h"
#include "support/errorof.h"
#include "support/formfixture.h"
#include "support/modalboxwatcher.h"
#include "support/namelistfile.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

// A name list too large for the process is reported as an error, as a missing one is: no
// crash, no hang, no silently empty pool. The files are sparse: they cost no disk.
class TestLargeList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tooLargeListFailsAndKeepsEntries_data();
    void tooLargeListFailsAndKeepsEntries();
    void startUpShowsTheErrorAndTheWindowGoesOn();
};

namespace {

constexpr bool Is32Bit = sizeof(void *) == 4;
// Larger than anything the process can hold: past 4 GB in a 32-bit process, and past any
// machine's memory in a 64-bit one.
constexpr qint64 BeyondAnyMemory = Is32Bit ? qint64(5) << 30 : qint64(8) << 40;

QString tooLargeText(const QString &path)
{
    return u"Cannot load file \"%1\": it is too large for the memory this program can use"_s.arg(
        QDir::toNativeSeparators(path));
}

// Makes the file at path size bytes long, of zeros, without writing them.
bool makeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace

void TestLargeList::tooLargeListFailsAndKeepsEntries_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addRow("beyond any memory") << BeyondAnyMemory;
    // In a 32-bit process the file's 1.5 GB are read, but their text (3 GB in UTF-16) finds no
    // room beside them.
    if (Is32Bit)
        QTest::addRow("the bytes fit, not their text") << (qint64(3) << 29);
}

void TestLargeList::tooLargeListFailsAndKeepsEntries()
{
    QFETCH(const qint64, size);
    const NameListFile file({ u"甲"_s, u"乙"_s });
    namelist::StringList list;
    list.loadFromFile(file.path());
    QVERIFY(makeSparse(file.path(), size));

    QCOMPARE(errorOf([&] { list.loadFromFile(file.path()); }), tooLargeText(file.path()));
    QCOMPARE(list.entries(), (QStringList { u"甲"_s, u"乙"_s }));

    // The same list, back to its size, loads again: nothing was left half-done.
    const NameListFile small({ u"丙"_s });
    list.loadFromFile(small.path());
    QCOMPARE(list.entries(), QStringList { u"丙"_s });
}

void TestLargeList::startUpShowsTheErrorAndTheWindowGoesOn()
{
    FormFixture fixture({ u"甲"_s });
    QVERIFY(makeSparse(fixture.file.path(), BeyondAnyMemory));

    ModalBoxWatcher watcher;
    TForm1 &form = fixture.form();
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().text, tooLargeText(fixture.file.path()) + u'.');
    QCOMPARE(form.nameList().count(), 0);

    // The window works on: once the list is mended, a spin and a stop draw from it.
    fixture.file.writeNames({ u"乙"_s });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Button1->click();
    QTRY_COMPARE(form.Button1->text(), u"停止转动"_s);
    QTRY_VERIFY(fixture.random.tickDraws > 0);
    form.Button1->click();
    QTRY_COMPARE(form.Button1->text(), u"开始转动"_s);
    QCOMPARE(form.Label1->text(), u"乙"_s);
}

KESTRUNE_TEST_MAIN(TestLargeList)
#include "tst_largelist.moc"
