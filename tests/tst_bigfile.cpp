// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filereading.h"
#include "qtcompat.h"
#include "stringlist.h"
#include "support/namelistfile.h"
#include "support/testmain.h"

#include <QFile>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

// A 200 MB name list loads whole, in memory bounded by what it must hold.
class TestBigFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loads200MegabytesInBoundedMemory();
    void readsIntoABufferOfTheFileSize();
};

namespace {

long peakRssMib()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

void TestBigFile::loads200MegabytesInBoundedMemory()
{
    // 18.2 million lines of eleven bytes: a three-character name and CR LF.
    const QByteArray line = "\xE5\xBC\xA0\xE4\xB8\x89\xE4\xB8\xB0\r\n"_ba; // 张三丰 CRLF
    constexpr int Lines = 200'000'000 / 11;
    const NameListFile file;
    {
        QFile out(file.path());
        QVERIFY(out.open(QIODevice::WriteOnly));
        const QByteArray block = line.repeated(100'000);
        for (int written = 0; written < Lines; written += 100'000)
            QVERIFY(out.write(block) == block.size());
    }
    const long before = peakRssMib();
    namelist::StringList list;
    list.loadFromFile(file.path());
    QCOMPARE(list.count(), (Lines + 99'999) / 100'000 * 100'000);
    QCOMPARE(list.get(list.count() - 1), u"张三丰"_s);
    const long peak = peakRssMib();
    qInfo("200 MB name list: %d entries, peak RSS %ld MiB (%ld MiB before the load)", list.count(),
        peak, before);

    // What the load must hold at its peak, while the text is split: the text, 5 UTF-16 units
    // of 2 bytes a line (10 bytes), and the entries, a 24-byte QString in the list and its 3
    // characters in a 32-byte heap block (56 bytes); the file's bytes are freed before.
    // 66 bytes a line, 1,201 MB; a tenth more for the allocators' own pages.
    qint64 bound = qint64(list.count()) * 66 * 11 / 10;
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's heap blocks carry red zones of their own (64 bytes for a block of
    // 24), its shadow is an eighth more, and freed memory waits in a quarantine of 256 MiB.
    bound = qint64(list.count()) * (10 + 24 + 64) * 9 / 8 * 11 / 10 + (256 << 20);
#endif
    const long boundMib = long(bound >> 20);
    QVERIFY2(peak - before < boundMib,
        qPrintable(u"the load took %1 MiB, more than %2"_s.arg(peak - before).arg(boundMib)));
}

void TestBigFile::readsIntoABufferOfTheFileSize()
{
    // A buffer grown past the file's size would cost its size once more, in address space
    // and, where the allocator copies on growth, in a copy.
    const NameListFile file;
    const QByteArray content(50 << 20, 'x');
    file.write(content);
    const QByteArray bytes = namelist::readWholeFile(file.path());
    QCOMPARE(bytes.size(), content.size());
    QVERIFY2(
        bytes.capacity() <= content.size() + 4096, qPrintable(QString::number(bytes.capacity())));
}

KESTRUNE_TEST_MAIN(TestBigFile)
#include "tst_bigfile.moc"
