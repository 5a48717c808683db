// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "benchsupport.h"

#include <algorithm>

namespace bench {

// Gives benchmarks repeatable names, order statistics and command-line values. Long names are cut
// from the joined output of the short-name maker, and the median is the percentile at 0.5. The
// kept arguments are process-wide and must be stored before they are read back.
QStringList makeNames(int count)
{
    static const QString surnames = QStringLiteral(
        "王李张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗梁宋郑谢韩唐冯于董萧程曹袁邓许傅沈曾彭吕");
    static const QString given
        = QStringLiteral("伟芳娜秀敏静丽强磊军洋勇艳杰娟涛明超霞平刚桂英华玉兰萍红鹏辉玲");
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        // With 40 surnames and 31 given characters, i = 41 takes index 1 of both; a third
        // character starts at i = 1240.
        QString name = surnames.at(i % surnames.size());
        name += given.at((i / surnames.size()) % given.size());
        if (i >= surnames.size() * given.size())
            name += given.at((i / (surnames.size() * given.size())) % given.size());
        names.append(name);
    }
    return names;
}

QStringList makeLongNames(int count)
{
    // Each part has at least two characters, so 16 of them cover the longest name, 30.
    const QStringList parts = makeNames(count * 16);
    QStringList names;
    names.reserve(count);
    for (int i = 0, part = 0; i < count; ++i) {
        // 7 and 27 share no factor, so 27 names in a row take each length from 4 to 30 once: 4,
        // 11, 18, 25, 5 and so on.
        const int length = 4 + (i * 7) % 27;
        QString name;
        while (name.size() < length)
            name += parts.at(part++);
        names.append(name.left(length));
    }
    return names;
}

double percentile(QList<double> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 before truncation rounds to the nearest rank: ten values at 0.5 give 4.5 + 0.5,
    // index 5.
    const auto index = qsizetype(fraction * double(values.size() - 1) + 0.5);
    return values.at(std::min<qsizetype>(index, values.size() - 1));
}

double median(QList<double> values)
{
    return percentile(std::move(values), 0.5);
}

namespace {
int keptArgc = 0;
char **keptArgv = nullptr;
} // namespace

void keepArguments(int argc, char **argv)
{
    keptArgc = argc;
    keptArgv = argv;
}

// A reference, because QApplication holds on to it and needs the int to outlive it.
int &argcOf()
{
    return keptArgc;
}

char **argvOf()
{
    return keptArgv;
}

double option(const QStringList &arguments, const QString &name, double fallback)
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size())
        return fallback;
    return arguments.at(at + 1).toDouble();
}

} // namespace bench
