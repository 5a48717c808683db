#include "stringlist.h"
#include "support/namelistfile.h"
#include "support/testmain.h"

#include <QFile>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

// A 200 MB name list loads whole, in memory bounded by a small multiple of its size.
class TestBigFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loads200MegabytesInBoundedMemory();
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
    QVERIFY2(peak < 3 * 1024, "the load took more than 3 GiB");
}

KESTRUNE_TEST_MAIN(TestBigFile)
#include "tst_bigfile.moc"
