// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dateutils.h"
#include "qtcompat.h"
#include "support/testmain.h"

#include <limits>

using namespace Qt::StringLiterals;

// Runs util::SecondsToTimeStr over a table that pairs signed 32-bit counts of seconds with the
// expected text. Qt Test calls the checking slot once for each row of the _data slot with the same
// name. The rows cover the carries at 60 and 3600, hours beyond two digits, negative counts and
// both ends of the range.
class TestDateUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondsToTimeStr_data();
    void secondsToTimeStr();
};

void TestDateUtils::secondsToTimeStr_data()
{
    QTest::addColumn<qint32>("seconds");
    QTest::addColumn<QString>("text");

    QTest::addRow("zero") << 0 << u"00:00:00"_s;
    QTest::addRow("one second") << 1 << u"00:00:01"_s;
    QTest::addRow("59 seconds") << 59 << u"00:00:59"_s;
    QTest::addRow("one minute") << 60 << u"00:01:00"_s;
    QTest::addRow("one second short of an hour") << 3599 << u"00:59:59"_s;
    QTest::addRow("one hour") << 3600 << u"01:00:00"_s;
    QTest::addRow("a day has no day part") << 86400 << u"24:00:00"_s;
    QTest::addRow("a hundred hours") << 360000 << u"100:00:00"_s;
    QTest::addRow("minus one second") << -1 << u"00:00:-01"_s;
    // Division truncates towards zero and each part keeps its own sign: -3660 is -1 hour, then -60
    // seconds left, which is -1 minute and 0 seconds.
    QTest::addRow("minus one hour and one minute") << -3660 << u"-01:-01:00"_s;
    QTest::addRow("largest count") << std::numeric_limits<qint32>::max() << u"596523:14:07"_s;
    QTest::addRow("smallest count") << std::numeric_limits<qint32>::min() << u"-596523:-14:-08"_s;
}

void TestDateUtils::secondsToTimeStr()
{
    QFETCH(qint32, seconds);
    QFETCH(QString, text);
    QCOMPARE(util::SecondsToTimeStr(seconds), text);
}

KESTRUNE_TEST_MAIN(TestDateUtils)
#include "tst_dateutils.moc"
