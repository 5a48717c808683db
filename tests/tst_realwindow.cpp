// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "form1design.h"
#include "mnemoniclabel.h"
#include "pushbutton.h"
#include "qtcompat.h"
#include "support/formfixture.h"
#include "support/recordingopener.h"
#include "support/testmain.h"

#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

using namespace Qt::StringLiterals;

// The window on a real X server with a window manager, driven by real key events.
class TestRealWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void enterStartsAndSpaceStops();
    void displayKeepsChangingWhenARealKeyStops();
    void clickOnTheNameOpensTheHomePage();
    void aLongNameIsDrawnWholeOnScreen();
};

namespace {

// The window manager activates a new window within milliseconds, seconds on a loaded machine.
constexpr int ActivationTimeout = 20000;

QStringList someNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(u"名字%1"_s.arg(i));
    return names;
}

// A left click on the X server at a point of widget.
void click(QWidget *widget, QPoint point)
{
    const QPoint global = widget->mapToGlobal(point);
    QCOMPARE(QProcess::execute(u"xdotool"_s,
                 { u"mousemove"_s, QString::number(global.x()), QString::number(global.y()),
                     u"click"_s, u"1"_s }),
        0);
}

// A key typed on the X server, as a user types it, to the focused window.
void type(const QString &key)
{
    QCOMPARE(QProcess::execute(u"xdotool"_s, { u"key"_s, key }), 0);
}

// The first and last columns of image that hold a pixel other than background; -1 if none.
std::pair<int, int> inkColumns(const QImage &image, QColor background)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != background) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return { first, last };
}

} // namespace

void TestRealWindow::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
}

void TestRealWindow::enterStartsAndSpaceStops()
{
    FormFixture fixture(someNames(5));
    TForm1 &form = fixture.form();
    QSignalSpy drawn(&form, &TForm1::nameDrawn);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form, ActivationTimeout));

    type(u"Return"_s);
    QTRY_VERIFY(form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), Form1Design::StopCaption);
    QTRY_VERIFY(fixture.random.tickDraws >= 3);

    type(u"space"_s);
    QTRY_VERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Button1->text(), Form1Design::StartCaption);
    QCOMPARE(drawn.count(), 1);
    QCOMPARE(drawn.at(0).at(0).toString(), form.Label1->text());
    QCOMPARE(form.nameList().count(), 4);
}

void TestRealWindow::displayKeepsChangingWhenARealKeyStops()
{
    FormFixture fixture(someNames(3));
    fixture.realPause = true;
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form, ActivationTimeout));

    // The ticks counted at each pause of the stop's settle delay. A key handled inside a
    // tick would see no further tick until its delay ended.
    QList<int> ticksAtPause;
    fixture.onPause = [&](int) { ticksAtPause.append(fixture.random.tickDraws); };
    for (int round = 0; round < 10; ++round) {
        type(u"Return"_s);
        QTRY_VERIFY(form.Timer1->isActive());
        QTRY_VERIFY(fixture.random.tickDraws > 0);
        QTest::qWait(round * 3);

        ticksAtPause.clear();
        fixture.random.settleDraws = { 0, 0, 1 };
        fixture.pauses = 0;
        QSignalSpy clicked(form.Button1, &QPushButton::clicked);
        type(u"Return"_s);
        // A real event loop, as the program's: QTest::qWait's own sleeps would hide a press
        // that waits for the loop's next wake-up. Handled at once, it takes a few ms; left
        // waiting for the next unrelated X event, it took up to a second.
        QVERIFY(clicked.wait(500));
        QVERIFY(!form.Timer1->isActive());
        const int ticksAtEnd = fixture.random.tickDraws;
        QCOMPARE(ticksAtPause.size(), 2);
        QVERIFY2(ticksAtPause.at(1) > ticksAtPause.at(0) && ticksAtEnd > ticksAtPause.at(1),
            qPrintable(u"round %1: ticks %2, %3, %4"_s.arg(round)
                           .arg(ticksAtPause.at(0))
                           .arg(ticksAtPause.at(1))
                           .arg(ticksAtEnd)));
    }
}

void TestRealWindow::clickOnTheNameOpensTheHomePage()
{
    const RecordingOpener opener;
    FormFixture fixture(someNames(5));
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form, ActivationTimeout));
    const QStringList homePage { QDir::currentPath(), Form1Design::homePage() };

    click(form.Label1, { 100, 40 });
    QVERIFY(opener.waitForRecords(1));
    QCOMPARE(opener.records().last(), homePage);
    QVERIFY(!form.Timer1->isActive());

    // While spinning, the click opens the page and the spin goes on.
    type(u"Return"_s);
    QTRY_VERIFY(form.Timer1->isActive());
    click(form.Label1, { 200, 60 });
    QVERIFY(opener.waitForRecords(2));
    QCOMPARE(opener.records().last(), homePage);
    const int ticks = fixture.random.tickDraws;
    QTRY_VERIFY(fixture.random.tickDraws > ticks + 3);
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(form.nameList().count(), 5);
}

void TestRealWindow::aLongNameIsDrawnWholeOnScreen()
{
    // Four characters: a quarter wider than the display at the design size.
    FormFixture fixture({ u"欧阳明月"_s });
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form, ActivationTimeout));
    type(u"Return"_s);
    QTRY_VERIFY(fixture.random.tickDraws > 0);
    type(u"space"_s);
    QTRY_VERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Label1->text(), u"欧阳明月"_s);

    // What the X server shows of the display, once the name has reached it: its ink runs
    // further right than the placeholder's, which ends before 90 % of the width.
    const QRect display = form.Label1->geometry();
    const QColor background = form.palette().color(QPalette::Window);
    QImage shown;
    std::pair<int, int> ink;
    const auto screenshot = [&] {
        shown = form.screen()
                    ->grabWindow(
                        form.winId(), display.x(), display.y(), display.width(), display.height())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
        ink = inkColumns(shown, background);
        return ink.second;
    };
    QTRY_VERIFY(screenshot() > shown.width() * 9 / 10);
    // Ink across most of the display, and none in its last two columns.
    const int lastColumns = 2 * int(shown.devicePixelRatio());
    QVERIFY2(
        ink.first >= 0 && ink.first < shown.width() / 20, qPrintable(QString::number(ink.first)));
    QVERIFY2(ink.second < shown.width() - lastColumns,
        qPrintable(u"ink up to column %1 of %2"_s.arg(ink.second).arg(shown.width())));
}

KESTRUNE_TEST_MAIN(TestRealWindow)
#include "tst_realwindow.moc"
