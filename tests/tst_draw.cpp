// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "form1design.h"
#include "mnemoniclabel.h"
#include "pushbutton.h"
#include "qtcompat.h"
#include "support/errorrecorder.h"
#include "support/formfixture.h"
#include "support/recordingopener.h"
#include "support/systemtexts.h"
#include "support/testmain.h"

#include <QDir>
#include <QSignalSpy>
#include <QTimer>

#include <optional>
#include <qpa/qwindowsysteminterface.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The spin-and-stop draw: presses, settle delays, ticks, removal and reload.
class TestDraw : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void stateTable();
    void settleDelayPauses_data();
    void settleDelayPauses();
    void removalAndReload_data();
    void removalAndReload();
    void nestedPresses_data();
    void nestedPresses();
    void stopWithoutATickRemovesNothing();
    void failedLoadsLeaveTheWheelStoppedAndSayItOnce();
    void displayKeepsChangingDuringTheStopDelay();
    void queuedInputIsNeverHandledInsideATick();
    void eachTickPaintsItsNameBeforeItEnds();
    void labelClickDuringASettleDelayOpensThePage();

private:
    // What the error box would have shown during the test.
    std::optional<ErrorRecorder> m_errors;
};

namespace {

const QStringList FiveNames { u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"戊"_s };
using Form1Design::StartCaption;
using Form1Design::StopCaption;

void press(TForm1 &form)
{
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}

// A press that waits in the event queue, to be handled by the next dispatch.
void queuePress(TForm1 &form)
{
    QMetaObject::invokeMethod(form.Button1, &QAbstractButton::click, Qt::QueuedConnection);
}

// The display's paints in each tick, and the window's update requests between ticks: a
// paint left for later.
class PaintsByTick : public QObject
{
public:
    explicit PaintsByTick(TForm1 &form)
        : m_form(form)
    {
        m_form.installEventFilter(this);
        m_form.Label1->installEventFilter(this);
    }
    ~PaintsByTick() override
    {
        m_form.Label1->removeEventFilter(this);
        m_form.removeEventFilter(this);
    }

    bool inTick = false;
    QList<int> paintsInTick;
    int updatesBetweenTicks = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form.Label1 && event->type() == QEvent::Paint && inTick)
            ++paintsInTick.last();
        else if (watched == &m_form && event->type() == QEvent::UpdateRequest && !inTick)
            ++updatesBetweenTicks;
        return false;
    }

private:
    TForm1 &m_form;
};

[[nodiscard]] bool waitForTick(FormFixture &fixture)
{
    const int before = fixture.random.tickDraws;
    return QTest::qWaitFor([&] { return fixture.random.tickDraws > before; }, 2000);
}

} // namespace

void TestDraw::init()
{
    m_errors.emplace();
}

void TestDraw::cleanup()
{
    m_errors.reset();
}

void TestDraw::stateTable()
{
    FormFixture fixture(FiveNames);
    TForm1 &form = fixture.form();
    QSignalSpy drawn(&form, &TForm1::nameDrawn);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Stopped, before the first draw.
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), StartCaption);
    QCOMPARE(form.Label1->text(), Form1Design::Placeholder);

    // Spinning: a new entry at each tick.
    press(form);
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), StopCaption);
    QVERIFY(waitForTick(fixture));
    QVERIFY(waitForTick(fixture));
    const QString shown = form.Label1->text();
    QVERIFY(FiveNames.contains(shown));
    QCOMPARE(form.Label1->text(), FiveNames.at(form.lastIndex()));

    // Stopped, after a draw: the shown entry left the pool and stays on display.
    press(form);
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), StartCaption);
    QCOMPARE(form.Label1->text(), shown);
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(drawn.at(0).at(0).toString(), shown);
    QStringList rest = FiveNames;
    rest.removeOne(shown);
    QCOMPARE(poolOf(form), rest);
    QTest::qWait(50);
    QCOMPARE(form.Label1->text(), shown);
    QVERIFY(m_errors->texts.isEmpty());
}

void TestDraw::settleDelayPauses_data()
{
    QTest::addColumn<std::vector<int>>("draws");
    QTest::addColumn<int>("pauses");
    QTest::addRow("1 at once: no pause") << std::vector<int> { 1 } << 0;
    QTest::addRow("0 then 1: one pause") << std::vector<int> { 0, 1 } << 1;
    QTest::addRow("2 then 1: one pause") << std::vector<int> { 2, 1 } << 1;
    QTest::addRow("0 2 0 2 then 1: four pauses") << std::vector<int> { 0, 2, 0, 2, 1 } << 4;
}

void TestDraw::settleDelayPauses()
{
    QFETCH(std::vector<int>, draws);
    QFETCH(int, pauses);

    // Three names: as many as the settle delay has outcomes, which a pick must not be taken for.
    FormFixture fixture({ u"甲"_s, u"乙"_s, u"丙"_s });
    TForm1 &form = fixture.form();
    for (const bool spinning : { false, true }) {
        fixture.pauses = 0;
        fixture.random.settleDraws.assign(draws.begin(), draws.end());
        press(form);
        QCOMPARE(fixture.pauses, pauses);
        QVERIFY(fixture.random.settleDraws.empty());
        QCOMPARE(form.Timer1->isActive(), !spinning);
        if (pauses > 0)
            QCOMPARE(fixture.lastPauseLength, 50ms);
        if (!spinning)
            QVERIFY(waitForTick(fixture));
    }
}

void TestDraw::removalAndReload_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QList<int>>("shownIndex"); // what every tick of each round shows
    QTest::addColumn<QStringList>("fileDuringLastRound");
    QTest::addColumn<QStringList>("drawn");
    QTest::addColumn<QStringList>("poolAfter");

    QTest::addRow("a one-name pool is reloaded at once")
        << QStringList { u"甲"_s } << QList<int> { 0, 0 } << QStringList {}
        << QStringList { u"甲"_s, u"甲"_s } << QStringList { u"甲"_s };
    QTest::addRow("a removed name stays out until the reload")
        << QStringList { u"甲"_s, u"乙"_s } << QList<int> { 1, 0, 1 } << QStringList {}
        << QStringList { u"乙"_s, u"甲"_s, u"乙"_s } << QStringList { u"甲"_s };
    QTest::addRow("a name on two lines is drawn twice before the reload")
        << QStringList { u"甲"_s, u"甲"_s } << QList<int> { 0, 0 } << QStringList {}
        << QStringList { u"甲"_s, u"甲"_s } << QStringList { u"甲"_s, u"甲"_s };
    QTest::addRow("an empty entry is drawn like any other")
        << QStringList { QString(), u"乙"_s } << QList<int> { 0 } << QStringList {}
        << QStringList { QString() } << QStringList { u"乙"_s };
    QTest::addRow("the file is read again at the reload")
        << QStringList { u"甲"_s } << QList<int> { 0 } << QStringList { u"丙"_s, u"丁"_s }
        << QStringList { u"甲"_s } << QStringList { u"丙"_s, u"丁"_s };
}

void TestDraw::removalAndReload()
{
    QFETCH(QStringList, file);
    QFETCH(QList<int>, shownIndex);
    QFETCH(QStringList, fileDuringLastRound);
    QFETCH(QStringList, drawn);
    QFETCH(QStringList, poolAfter);

    FormFixture fixture(file);
    int round = 0;
    fixture.random.tickDraw = [&](int) { return shownIndex.at(round); };
    TForm1 &form = fixture.form();
    QStringList drawnNames;
    connect(&form, &TForm1::nameDrawn, this, [&](const QString &name) {
        QCOMPARE(form.Label1->text(), name);
        drawnNames.append(name);
    });

    for (; round < shownIndex.size(); ++round) {
        press(form);
        if (round == shownIndex.size() - 1 && !fileDuringLastRound.isEmpty())
            fixture.file.writeNames(fileDuringLastRound);
        QVERIFY(waitForTick(fixture));
        press(form);
    }
    QCOMPARE(drawnNames, drawn);
    QCOMPARE(poolOf(form), poolAfter);
    QCOMPARE(form.Button1->text(), StartCaption);
    QVERIFY(m_errors->texts.isEmpty());
}

void TestDraw::nestedPresses_data()
{
    QTest::addColumn<bool>("spinning");
    QTest::addColumn<int>("pressAfterPause"); // 0: during the last draw, after every dispatch
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("spinningAfter");
    QTest::addColumn<int>("removed");

    // The first press has three pauses. The second press's own delay has one when it runs
    // after the first, none when nested.
    QTest::addRow("stop press, second press after pause 1") << true << 1 << true << true << 1;
    QTest::addRow("stop press, second press after pause 3") << true << 3 << true << true << 1;
    QTest::addRow("stop press, second press after the last dispatch")
        << true << 0 << false << true << 1;
    QTest::addRow("start press, second press after pause 1") << false << 1 << true << false << 1;
    QTest::addRow("start press, second press after pause 3, no tick between")
        << false << 3 << true << false << 0;
    QTest::addRow("start press, second press after the last dispatch")
        << false << 0 << false << false << 1;
}

void TestDraw::nestedPresses()
{
    QFETCH(bool, spinning);
    QFETCH(int, pressAfterPause);
    QFETCH(bool, nested);
    QFETCH(bool, spinningAfter);
    QFETCH(int, removed);

    FormFixture fixture(FiveNames);
    fixture.realPause = true;
    TForm1 &form = fixture.form();
    if (spinning) {
        press(form);
        QVERIFY(waitForTick(fixture));
    }

    // Whether each handled press ran inside another one.
    QList<bool> insideAnother;
    connect(form.Button1, &QPushButton::clicked, this,
        [&] { insideAnother.append(platform::Application::instance()->isInHandler()); });

    fixture.onPause = [&](int pause) {
        if (pause == fixture.pauses && pause == pressAfterPause)
            queuePress(form);
    };
    fixture.pauses = 0;
    if (pressAfterPause > 0) {
        fixture.random.settleDraws = { 0, 0, 0, 1 };
        fixture.random.settleDraws.insert(fixture.random.settleDraws.begin() + pressAfterPause, 1);
    } else {
        fixture.random.settleDraws = { 0, 0, 0, 1, 0, 1 };
        fixture.random.onSettleDraw = [&, queued = false](int answer) mutable {
            if (answer == 1 && !queued) {
                queued = true;
                queuePress(form);
            }
        };
    }

    const int before = form.nameList().count();
    press(form);
    QTRY_COMPARE(insideAnother.size(), 2);
    QCOMPARE(insideAnother, (QList<bool> { nested, false }));
    QVERIFY(fixture.random.settleDraws.empty());
    QCOMPARE(form.Timer1->isActive(), spinningAfter);
    QCOMPARE(form.Button1->text(), spinningAfter ? StopCaption : StartCaption);
    QCOMPARE(before - form.nameList().count(), removed);
    QVERIFY(m_errors->texts.isEmpty());
}

void TestDraw::stopWithoutATickRemovesNothing()
{
    FormFixture fixture(FiveNames);
    fixture.random.tickDraw = [](int) { return 4; };
    TForm1 &form = fixture.form();
    QSignalSpy drawn(&form, &TForm1::nameDrawn);

    // A round that leaves LastIndex at 4, past the end of the pool of four that remains.
    press(form);
    QVERIFY(waitForTick(fixture));
    press(form);
    QCOMPARE(form.lastIndex(), 4);
    QCOMPARE(form.nameList().count(), 4);

    // Start and stop with no dispatch between, as a double click or Enter's key repeat can.
    form.Button1->click();
    form.Button1->click();
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(form.nameList().count(), 4);
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), StartCaption);
    QVERIFY2(m_errors->texts.isEmpty(), qPrintable(m_errors->texts.join(u'\n')));
}

void TestDraw::failedLoadsLeaveTheWheelStoppedAndSayItOnce()
{
    FormFixture fixture({ u"甲"_s });
    TForm1 &form = fixture.form();
    const QString cannotOpen = cannotOpenText(fixture.file.path(), missingFileReason()) + u'.';

    // The last name is drawn, and the file is gone when the pool is reloaded.
    press(form);
    QVERIFY(waitForTick(fixture));
    fixture.file.remove();
    press(form);
    QCOMPARE(m_errors->texts, QStringList { cannotOpen });
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), StartCaption);
    QCOMPARE(form.nameList().count(), 0);
    QCOMPARE(form.Label1->text(), u"甲"_s);

    // A start with an empty pool tries the file first and does not spin without names.
    const int ticks = fixture.random.tickDraws;
    press(form);
    QCOMPARE(m_errors->texts, (QStringList { cannotOpen, cannotOpen }));
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), StartCaption);

    fixture.file.write({});
    press(form);
    QCOMPARE(m_errors->texts.size(), 3);
    QCOMPARE(m_errors->texts.last(),
        u"No names in \"%1\""_s.arg(QDir::toNativeSeparators(fixture.file.path())));
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), StartCaption);
    QTest::qWait(50);
    QCOMPARE(fixture.random.tickDraws, ticks);
    QCOMPARE(m_errors->texts.size(), 3);

    // Once the file holds names again, the wheel turns.
    fixture.file.writeNames({ u"乙"_s });
    press(form);
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), StopCaption);
    QVERIFY(waitForTick(fixture));
    QCOMPARE(form.Label1->text(), u"乙"_s);
    QCOMPARE(m_errors->texts.size(), 3);
}

void TestDraw::displayKeepsChangingDuringTheStopDelay()
{
    FormFixture fixture(FiveNames);
    fixture.realPause = true;
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    press(form);
    QVERIFY(waitForTick(fixture));

    // What the display shows at each pause: the result of the dispatch before it.
    QStringList shownAtPause;
    fixture.onPause = [&](int) { shownAtPause.append(form.Label1->text()); };
    fixture.random.settleDraws = { 0, 0, 0, 0, 0, 1 };
    const int ticksBefore = fixture.random.tickDraws;
    press(form);

    // One change per pause: every dispatch after a 50 ms pause runs exactly one tick, as
    // missed ticks do not pile up.
    QCOMPARE(fixture.random.tickDraws - ticksBefore, 5);
    QCOMPARE(shownAtPause.size(), 5);
    for (int i = 1; i < shownAtPause.size(); ++i)
        QVERIFY2(shownAtPause.at(i) != shownAtPause.at(i - 1), qPrintable(shownAtPause.join(u' ')));
}

void TestDraw::queuedInputIsNeverHandledInsideATick()
{
    FormFixture fixture(FiveNames);
    fixture.realPause = true;
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWindow *const window = form.windowHandle();
    const QPoint centre = form.Button1->geometry().center();
    const QPoint globalCentre = window->mapToGlobal(centre);

    // A click that the windowing system delivers while a tick runs, queued from inside the
    // tick's own draw. Handled inside the tick, its settle delay would see no further tick.
    bool clickOnNextTick = false;
    int next = 0;
    fixture.random.tickDraw = [&](int) {
        if (clickOnNextTick) {
            clickOnNextTick = false;
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, centre, globalCentre, Qt::LeftButton, Qt::LeftButton,
                QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, centre, globalCentre, Qt::NoButton, Qt::LeftButton,
                QEvent::MouseButtonRelease);
        }
        return next++;
    };

    // The ticks counted at each pause of the stop's settle delay.
    QList<int> ticksAtPause;
    fixture.onPause = [&](int) { ticksAtPause.append(fixture.random.tickDraws); };
    for (int round = 0; round < 4; ++round) {
        press(form);
        QVERIFY(waitForTick(fixture));
        fixture.pauses = 0;
        ticksAtPause.clear();
        fixture.random.settleDraws = { 0, 0, 1 };
        clickOnNextTick = true;
        QSignalSpy clicked(form.Button1, &QPushButton::clicked);
        QVERIFY(clicked.wait(5000));
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(fixture.pauses, 2);
        // A tick after each pause: none would come if the press ran inside a tick.
        const int ticksAtEnd = fixture.random.tickDraws;
        QVERIFY2(ticksAtPause.at(1) > ticksAtPause.at(0) && ticksAtEnd > ticksAtPause.at(1),
            qPrintable(u"round %1: ticks %2, %3, %4"_s.arg(round)
                           .arg(ticksAtPause.at(0))
                           .arg(ticksAtPause.at(1))
                           .arg(ticksAtEnd)));
    }
    QVERIFY(m_errors->texts.isEmpty());
}

void TestDraw::eachTickPaintsItsNameBeforeItEnds()
{
    FormFixture fixture(FiveNames);
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    press(form);
    QVERIFY(waitForTick(fixture));

    // A tick starts with its draw and ends with the last handler of Timer1's timeout.
    PaintsByTick paints(form);
    fixture.random.tickDraw = [&](int n) {
        paints.inTick = true;
        paints.paintsInTick.append(0);
        return (fixture.random.tickDraws - 1) % n;
    };
    connect(form.Timer1, &QTimer::timeout, &paints, [&] { paints.inTick = false; });
    const bool ticked = QTest::qWaitFor([&] { return paints.paintsInTick.size() > 10; }, 5000);
    fixture.random.tickDraw = nullptr;
    QVERIFY(ticked);

    // Every tick shows a new name: one paint each, and none waiting afterwards.
    QCOMPARE(paints.paintsInTick.count(1), paints.paintsInTick.size());
    QCOMPARE(paints.updatesBetweenTicks, 0);
}

void TestDraw::labelClickDuringASettleDelayOpensThePage()
{
#ifdef Q_OS_WIN
    QSKIP("The recorder that stands in for the desktop's open command is a shell script");
#endif
    const RecordingOpener opener;
    FormFixture fixture(FiveNames);
    TForm1 &form = fixture.form();
    press(form);
    QVERIFY(waitForTick(fixture));

    fixture.onPause = [&](int pause) {
        if (pause == 1)
            QTest::mouseClick(form.Label1, Qt::LeftButton);
    };
    fixture.random.settleDraws = { 0, 0, 1 };
    press(form);
    QVERIFY(opener.waitForRecords(1));
    // The working folder, then the address.
    QCOMPARE(opener.records(),
        (QList<QStringList> { { QDir::currentPath(), Form1Design::homePage() } }));
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.nameList().count(), 4);
    QVERIFY(m_errors->texts.isEmpty());
}

KESTRUNE_TEST_MAIN(TestDraw)
#include "tst_draw.moc"
