// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Name lists, measured: load time and throughput by size and encoding, the cost of one stop
// (a removal) in a pool of a million, and the memory a name takes.
//   bench_namelist [--runs N] [--max COUNT]
#include "benchsupport.h"
#include "qtcompat.h"
#include "stringlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <iconv.h>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray encodeWithIconv(const QString &text, const char *codeset)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open(codeset, "UTF-8");
    QByteArray out(utf8.size() * 2 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *to = out.data();
    size_t outLeft = size_t(out.size());
    iconv(cd, &in, &inLeft, &to, &outLeft);
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray encode(const QString &text, const char *encoding)
{
    if (qstrcmp(encoding, "UTF-8") == 0)
        return text.toUtf8();
    if (qstrcmp(encoding, "UTF-16LE+mark") == 0)
        return "\xFF\xFE"_ba + encodeWithIconv(text, "UTF-16LE");
    return encodeWithIconv(text, "GB18030");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = int(bench::option(arguments, u"--runs"_s, 7));
    const int largest = int(bench::option(arguments, u"--max"_s, 1000000));

    QTemporaryDir folder;
    const QString path = folder.filePath(u"名单.txt"_s);
    std::printf("name-list load, median of %d runs\n", runs);
    std::printf("%-14s %9s %9s %9s %9s\n", "encoding", "names", "MB", "ms", "MB/s");
    for (const int count : { 1000, 100000, 1000000 }) {
        if (count > largest)
            break;
        const QString text = bench::makeNames(count).join(u"\r\n"_s) + u"\r\n"_s;
        for (const char *encoding : { "UTF-8", "UTF-16LE+mark", "GB18030" }) {
            const QByteArray bytes = encode(text, encoding);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return 1;
            file.close();
            QList<double> times;
            for (int run = 0; run < runs; ++run) {
                namelist::StringList list;
                QElapsedTimer clock;
                clock.start();
                list.loadFromFile(path);
                times.append(double(clock.nsecsElapsed()) / 1e6);
                if (list.count() != count)
                    return 2;
            }
            const double ms = bench::median(times);
            std::printf("%-14s %9d %9.2f %9.2f %9.1f\n", encoding, count, bytes.size() / 1e6, ms,
                bytes.size() / 1e6 / (ms / 1e3));
        }
    }

    // One stop. Qt's list drops its first entry without moving the rest, so the worst place
    // is the second: every later entry moves.
    const QString text = bench::makeNames(largest).join(u'\n');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(text.toUtf8());
    file.close();
    // Heap bytes in use, not the resident set: that also holds what the allocator kept of
    // earlier work.
    // (mallinfo2 from glibc 2.33; before it, mallinfo, whose counts stop at 2 GiB.)
    auto heapInUse = [] {
#if __GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33)
        const struct mallinfo2 info = mallinfo2();
#else
        const struct mallinfo info = mallinfo();
#endif
        return double(info.uordblks) + double(info.hblkhd);
    };
    const double heapBefore = heapInUse();
    namelist::StringList pool;
    pool.loadFromFile(path);
    const double heapAfter = heapInUse();
    QList<double> removals;
    for (int run = 0; run < 101 && pool.count() > 0; ++run) {
        QElapsedTimer clock;
        clock.start();
        pool.deleteAt(1);
        removals.append(double(clock.nsecsElapsed()) / 1e6);
    }
    std::printf("stop at %d names: median %.3f ms, max %.3f ms (removal of the second entry)\n",
        largest, bench::median(removals), bench::percentile(removals, 1.0));
    std::printf("memory: %.1f bytes a name of three characters (%d names, heap +%.1f MiB)\n",
        (heapAfter - heapBefore) / largest, largest, (heapAfter - heapBefore) / (1 << 20));
    return 0;
}
