// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

// Small helpers shared by the benchmark programs: figures, not assertions.
namespace bench {

// Made-up Chinese names, two or three characters each, all different up to count 4,000 or so.
QStringList makeNames(int count);
// Made-up long names, each of made-up names run together: 4 to 30 characters, with lengths
// spread over that range, so that most are drawn each at a smaller size of its own and the
// longest are cut at the smallest.
QStringList makeLongNames(int count);

// CPU time (user and system, all threads) this process has used so far.
std::chrono::nanoseconds cpuTime();
// The largest resident set this process has had, in KiB.
long peakRssKib();

double median(QList<double> values);
double percentile(QList<double> values, double fraction);

// The program's own arguments, kept for a QApplication made after main has begun.
void keepArguments(int argc, char **argv);
int &argcOf();
char **argvOf();

// A command-line option's value, or the fallback.
double option(const QStringList &arguments, const QString &name, double fallback);

} // namespace bench
