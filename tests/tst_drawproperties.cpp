// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "mnemoniclabel.h"
#include "pushbutton.h"
#include "qtcompat.h"
#include "support/errorrecorder.h"
#include "support/formfixture.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTimer>

#include <optional>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>

using namespace Qt::StringLiterals;

// Many rounds with the real generator: every round draws each entry of the file exactly
// once, only a name on display leaves the pool, and the draws are uniform.
class TestDrawProperties : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void everyRoundDrawsEachEntryOnce();
    void drawsAreUniform();
    void soakOf20000Presses();

private:
    // What the error box would have shown during the test.
    std::optional<ErrorRecorder> m_errors;
};

namespace {

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Checks each draw as it happens and counts the rounds it completes.
class RoundChecker
{
public:
    RoundChecker(TForm1 &form, const QStringList &file)
        : m_form(form)
        , m_file(sorted(file))
    {
        QObject::connect(
            &form, &TForm1::nameDrawn, &form, [this](const QString &name) { check(name); });
    }

    int rounds = 0;
    QString failure;
    // The names of the round in progress, in the order drawn.
    QStringList round;
    std::function<void(const QStringList &round)> onRound;

private:
    void check(const QString &name)
    {
        if (!failure.isEmpty())
            return;
        if (m_form.Label1->text() != name || m_form.Timer1->isActive())
            failure = u"drew %1 while %2 was on display"_s.arg(name, m_form.Label1->text());
        round.append(name);
        const QStringList pool = poolOf(m_form);
        if (sorted(pool + round) != m_file)
            failure
                = u"pool %1 and round %2 are not the file"_s.arg(pool.join(u','), round.join(u','));
        if (!pool.isEmpty())
            return;
        ++rounds;
        if (onRound)
            onRound(round);
        round.clear();
    }

    TForm1 &m_form;
    const QStringList m_file;
};

// The program's generator, seeded by the test alone: the window's reseeding from the clock is
// ignored, so that a run repeats.
class RepeatableRandom final : public platform::ClockSeededRandom
{
public:
    using ClockSeededRandom::ClockSeededRandom;
    void seedFromClock() override { }
};

// A window on file with the real generator, seeded so that a run repeats, ticking at every
// dispatch so that many rounds run quickly; its draws are checked as they happen.
struct RealDraws
{
    RealDraws(const QStringList &file, unsigned seed)
        : fixture(file)
        , generator(seed)
        , form(makeForm())
        , checker(form, file)
    {
    }

    FormFixture fixture;
    RepeatableRandom generator;
    TForm1 &form;
    RoundChecker checker;

private:
    TForm1 &makeForm()
    {
        fixture.generator = &generator;
        fixture.form().Timer1->setInterval(0);
        return fixture.form();
    }
};

// Chi-square of observed counts against a uniform distribution.
double chiSquare(const std::array<int, 7> &counts)
{
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    const double expected = double(total) / counts.size();
    double sum = 0;
    for (const int count : counts)
        sum += (count - expected) * (count - expected) / expected;
    return sum;
}

// Upper 0.001 point of the chi-square distribution with 6 degrees of freedom.
constexpr double ChiSquareCritical6 = 22.458;

} // namespace

void TestDrawProperties::init()
{
    m_errors.emplace();
}

void TestDrawProperties::cleanup()
{
    m_errors.reset();
}

void TestDrawProperties::everyRoundDrawsEachEntryOnce()
{
    // Duplicates and an empty entry are entries like the others.
    const QStringList file { u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"甲"_s, QString(), u"戊"_s };
    RealDraws draws(file, 20261216);
    FormFixture &fixture = draws.fixture;
    TForm1 &form = draws.form;
    RoundChecker &checker = draws.checker;

    // Presses in a random rhythm: some right after another with no tick between, some
    // queued during a settle delay and so nested in it.
    std::mt19937 rhythm(7);
    fixture.onPause = [&](int) {
        if (rhythm() % 4 == 0)
            QMetaObject::invokeMethod(form.Button1, &QAbstractButton::click, Qt::QueuedConnection);
    };
    // Presses that ran inside another press's settle delay.
    int nested = 0;
    connect(form.Button1, &QPushButton::clicked, this,
        [&] { nested += platform::Application::instance()->isInHandler(); });
    for (int presses = 0; checker.rounds < 300 && presses < 200000; ++presses) {
        form.Button1->click();
        for (int dispatches = int(rhythm() % 4); dispatches > 0; --dispatches)
            QCoreApplication::processEvents();
        QVERIFY2(checker.failure.isEmpty(), qPrintable(checker.failure));
    }
    QCOMPARE(checker.rounds, 300);
    QVERIFY(nested > 100);
    QVERIFY2(m_errors->texts.isEmpty(), qPrintable(m_errors->texts.join(u'\n')));
}

void TestDrawProperties::drawsAreUniform()
{
    const QStringList file { u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"戊"_s, u"己"_s, u"庚"_s };
    RealDraws draws(file, 42);
    TForm1 &form = draws.form;
    RoundChecker &checker = draws.checker;

    // How often each name is drawn at each place of a round: the first draw of a fresh
    // round, the second, and so on.
    std::array<std::array<int, 7>, 7> counts {};
    checker.onRound = [&](const QStringList &round) {
        for (int place = 0; place < round.size(); ++place)
            ++counts[place][file.indexOf(round.at(place))];
    };

    // One tick a spin, given by hand: the draws then depend on the seed alone, not on how many
    // ticks the machine's timing lets through, so every run and build counts the same.
    form.Timer1->setInterval(std::chrono::hours(1));
    constexpr int Draws = 100002; // whole rounds of 7
    for (int draw = 0; draw < Draws; ++draw) {
        form.Button1->click();
        QVERIFY(form.Timer1->isActive());
        QMetaObject::invokeMethod(form.Timer1, "timeout");
        form.Button1->click();
        QVERIFY2(checker.failure.isEmpty(), qPrintable(checker.failure));
    }
    QCOMPARE(checker.rounds, Draws / 7);

    for (int place = 0; place < 7; ++place) {
        const double chi = chiSquare(counts[place]);
        qInfo("place %d of the round: chi-square %.2f over %d rounds", place + 1, chi,
            checker.rounds);
        QVERIFY2(chi < ChiSquareCritical6, qPrintable(u"place %1: %2"_s.arg(place + 1).arg(chi)));
    }
    QVERIFY(m_errors->texts.isEmpty());
}

void TestDrawProperties::soakOf20000Presses()
{
    QStringList file;
    for (int i = 0; i < 23; ++i)
        file.append(u"名字%1"_s.arg(i % 20)); // three names twice
    RealDraws draws(file, 99);
    FormFixture &fixture = draws.fixture;
    TForm1 &form = draws.form;
    RoundChecker &checker = draws.checker;
    QSignalSpy handled(form.Button1, &QPushButton::clicked);

    std::mt19937 rhythm(2026);
    fixture.onPause = [&](int) {
        if (rhythm() % 3 == 0)
            QMetaObject::invokeMethod(form.Button1, &QAbstractButton::click, Qt::QueuedConnection);
    };
    while (handled.count() < 20000) {
        form.Button1->click();
        for (int dispatches = int(rhythm() % 5); dispatches > 0; --dispatches)
            QCoreApplication::processEvents();
        QVERIFY2(checker.failure.isEmpty(), qPrintable(checker.failure));
    }
    QCoreApplication::processEvents(); // a press still queued
    QVERIFY2(checker.failure.isEmpty(), qPrintable(checker.failure));
    qInfo("%lld presses, %d whole rounds, %lld names drawn", qlonglong(handled.count()),
        checker.rounds, qlonglong(checker.rounds) * file.size() + checker.round.size());
    QVERIFY(checker.rounds > 100);
    QVERIFY(m_errors->texts.isEmpty());
}

KESTRUNE_TEST_MAIN(TestDrawProperties)
#include "tst_drawproperties.moc"
