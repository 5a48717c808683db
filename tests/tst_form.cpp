// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "form.h"
#include "form1design.h"
#include "mnemoniclabel.h"
#include "pushbutton.h"
#include "qtcompat.h"
#include "support/formfixture.h"
#include "support/modalboxwatcher.h"
#include "support/systemtexts.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

using namespace Qt::StringLiterals;

// The main window as it opens: layout, fonts, focus, keys, title, start-up and closing.
class TestForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs these private slots in the order declared. A slot ending in _data is not a test
    // of its own: it fills the table of rows for the slot of the same name, which then runs once
    // for each row.
    void layoutIsFixed();
    void opensCentredOnceThenKeepsItsPlace();
    void centredPosition_data();
    void centredPosition();
    void startUpLoadsAndSeeds();
    void missingFileShowsOneErrorBoxBeforeTheWindow();
    void titleCountsTimerTicks();
    void spinTicksAHundredTimesASecond();
    void nameIsDrawnBoldInItsOwnFont();
    void singleAmpersandUnderlinesTheNextCharacter();
    void doubledAmpersandDrawsOne();
    void mnemonicMarksAreDropped_data();
    void mnemonicMarksAreDropped();
    void labelTextIsAccessible();
    void oddNamesKeepTheLayout_data();
    void oddNamesKeepTheLayout();
    void buttonKeys_data();
    void buttonKeys();
    void closeDuringHandlerWaitsForItsEnd();
};

namespace {

// For tests that need a window with a readable file but do not depend on which names are in it.
const QStringList SomeNames { u"甲"_s, u"乙"_s };

// Works on a widget that has not been shown, so the drawing tests need not open the window. One
// fixed pixel format for each grab lets two images be compared pixel by pixel.
QImage render(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts exact matches only. An antialiased edge pixel, blended with the background, does not
// count, so the result follows the solid part of the strokes.
int inkPixels(const QImage &image, QColor ink)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == ink;
    return count;
}

} // namespace

void TestForm::layoutIsFixed()
{
    // Sizes and captions are stated here on purpose, pixel for pixel and byte for byte.
    FormFixture fixture(SomeNames);
    TForm1 &form = fixture.form();
    QCOMPARE(form.size(), QSize(325, 167));
    // Minimum and maximum both equal to the size leave the user nothing to resize.
    QCOMPARE(form.minimumSize(), QSize(325, 167));
    QCOMPARE(form.maximumSize(), QSize(325, 167));
    QCOMPARE(form.Label1->geometry(), QRect(0, 0, 325, 97));
    QCOMPARE(form.Button1->geometry(), QRect(136, 126, 73, 33));

    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QCOMPARE(form.windowTitle(), u"Kestrune"_s);
    QCOMPARE(form.Label1->text(), u"转转转"_s);
    QCOMPARE(form.Button1->text(), u"开始转动"_s);
    QCOMPARE(form.palette().color(QPalette::Window), form.palette().color(QPalette::Button));
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.Button1->font(), form.font());
    QCOMPARE(form.Label1->cursor().shape(), Qt::PointingHandCursor);

    form.show();
    // QApplication::focusWidget() is null until a window of the application is active, so the
    // focus can only be checked after this wait.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QCOMPARE(form.Label1->focusPolicy(), Qt::NoFocus);
}

void TestForm::opensCentredOnceThenKeepsItsPlace()
{
    FormFixture fixture(SomeNames);
    TForm1 &form = fixture.form();
    form.move(3, 4); // a stored position that the first show replaces
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The expected place is worked out from the frame, not the client area, and from the whole
    // virtual desktop, not one monitor. The frame's size is known only once the window is on
    // screen, so this follows the wait.
    QCOMPARE(form.pos(),
        platform::centredPosition(form.screen()->virtualGeometry(), form.frameGeometry().size()));

    // Any place other than the centre will do: if the second show centred the window again, the
    // position would no longer be (10, 20).
    form.move(10, 20);
    form.hide();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), QPoint(10, 20));
}

void TestForm::centredPosition_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("position");
    // Halves are rounded up: (1024 - 331) / 2 = 346.5 gives 347, and (768 - 193) / 2 = 287.5 gives
    // 288.
    QTest::addRow("one monitor") << QRect(0, 0, 1024, 768) << QSize(331, 193) << QPoint(347, 288);
    QTest::addRow("two monitors side by side")
        << QRect(0, 0, 3840, 1080) << QSize(325, 167) << QPoint(1758, 457);
    // The desktop's own origin is added: -1920 + (3840 - 325) / 2 = -162.5, which becomes -162.
    // Rounding is therefore upwards below zero too, not away from it.
    QTest::addRow("desktop left of the origin")
        << QRect(-1920, 0, 3840, 1080) << QSize(325, 167) << QPoint(-162, 457);
    // Centring alone would give x = 100 + (200 - 325) / 2 = 37.5 and y = 50 + (100 - 167) / 2 =
    // 16.5, both outside the desktop. The top left corner wins, which keeps the start of the
    // window in reach.
    QTest::addRow("window larger than the desktop is clamped to its edge")
        << QRect(100, 50, 200, 100) << QSize(325, 167) << QPoint(100, 50);
}

void TestForm::centredPosition()
{
    QFETCH(QRect, desktop);
    QFETCH(QSize, window);
    QFETCH(QPoint, position);
    QCOMPARE(platform::centredPosition(desktop, window), position);
}

void TestForm::startUpLoadsAndSeeds()
{
    FormFixture fixture({ u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s });
    TForm1 &form = fixture.form();
    QCOMPARE(form.nameList().count(), 4);
    QCOMPARE(fixture.random.seedings, 1); // once more after the load
}

void TestForm::missingFileShowsOneErrorBoxBeforeTheWindow()
{
    FormFixture fixture(SomeNames);
    fixture.file.remove();

    ModalBoxWatcher watcher;
    bool windowWasVisible = false;
    // Runs while the box is up, when form() has not yet returned. The window can therefore only be
    // found by searching the top-level widgets, and the result is gathered in a flag to be checked
    // afterwards.
    watcher.onFound = [&] {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows)
            windowWasVisible |= qobject_cast<TForm1 *>(window) && window->isVisible();
    };
    // The error box comes up inside this call. The file must be gone and the watcher in place
    // before it, and what the watcher saw can be checked as soon as it returns.
    TForm1 &form = fixture.form();

    QCOMPARE(watcher.otherModalWindows, QStringList());
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().title, u"tst_form"_s);
    QCOMPARE(watcher.boxes.first().text,
        cannotOpenText(fixture.file.path(), missingFileReason()) + u'.');
    QVERIFY(!windowWasVisible);
    QCOMPARE(form.nameList().count(), 0);
    QCOMPARE(fixture.random.seedings, 0); // the rest of the start-up handler was skipped
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Label1->text(), Form1Design::Placeholder);
}

void TestForm::titleCountsTimerTicks()
{
    QElapsedTimer clock;
    // Started before the window exists, so the time measured can only be longer than the timer's
    // own second, and the lower bound below holds on a slow machine too.
    clock.start();
    FormFixture fixture(SomeNames);
    TForm1 &form = fixture.form();
    QCOMPARE(form.windowTitle(), u"Kestrune"_s);
    QTRY_COMPARE_WITH_TIMEOUT(form.windowTitle(), u"Kestrune(00:00:01)"_s, 3000);
    // Timers never fire early, so the first second cannot come sooner.
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));

    // The title counts ticks, not clock time.
    form.Timer2->stop();
    // One real tick is already counted. The loop adds 3660 more by emitting the signal directly,
    // which makes 3661 = 3600 + 60 + 1, or 01:01:01. With the timer stopped, no real tick can slip
    // in between.
    for (int tick = 1; tick < 3661; ++tick)
        QMetaObject::invokeMethod(form.Timer2, "timeout");
    QCOMPARE(form.windowTitle(), u"Kestrune(01:01:01)"_s);
}

void TestForm::spinTicksAHundredTimesASecond()
{
    FormFixture fixture(SomeNames);
    TForm1 &form = fixture.form();
    // A real event loop, as the program's: QTest's waits sleep 10 ms between dispatches.
    QEventLoop loop;
    // The loop is the connection's context object, so the connection ends with it and the lambda
    // cannot run on a dead loop.
    connect(form.Timer1, &QTimer::timeout, &loop, [&] {
        if (fixture.random.tickDraws >= 30)
            loop.quit();
    });
    // A way out if the spin never starts or stops early: the loop then ends with fewer than 30
    // draws and the comparison below fails, instead of the test hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    clock.start();
    loop.exec();
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(fixture.random.tickDraws, 30);
    qInfo("30 ticks in %lld ms from the press, settle delay included", elapsed);
    // 30 ticks of 10 ms: never under 300 ms, less a millisecond a tick that the timer may
    // round away; well over a second only on a wrong interval, whatever the machine's load.
    QVERIFY2(elapsed >= 270 && elapsed < 1500, qPrintable(QString::number(elapsed)));
}

void TestForm::nameIsDrawnBoldInItsOwnFont()
{
    FormFixture fixture(SomeNames);
    TForm1 &form = fixture.form();
    const QFont font = form.Label1->font();
    QCOMPARE(font.families().value(0), u"楷体_GB2312"_s);
    QVERIFY(font.bold());
    QCOMPARE(font.pixelSize(), 96);
    // QFont repeats the family that was asked for, while QFontInfo tells which one was found. The
    // ink comparison below is about the Kai face, so the test first makes sure that another font
    // has not taken its place.
    QVERIFY2(QFontInfo(font).family().startsWith(u"AR PL"_s), qPrintable(QFontInfo(font).family()));

    // The Kai faces have no bold variant: the bold must be synthesised even at this size.
    const QColor fuchsia(255, 0, 255);
    QCOMPARE(form.Label1->palette().color(QPalette::WindowText), fuchsia);
    // The same label is drawn twice with only the weight changed, so the difference in ink is the
    // bold alone. It must exceed a tenth: with 1000 regular pixels, more than 1100 bold ones.
    const int boldInk = inkPixels(render(form.Label1), fuchsia);
    QFont regular = font;
    regular.setBold(false);
    form.Label1->setFont(regular);
    const int regularInk = inkPixels(render(form.Label1), fuchsia);
    QVERIFY2(
        boldInk > regularInk * 11 / 10, qPrintable(u"%1 vs %2"_s.arg(boldInk).arg(regularInk)));
}

void TestForm::singleAmpersandUnderlinesTheNextCharacter()
{
    FormFixture fixture(SomeNames);
    platform::MnemonicLabel *const label = fixture.form().Label1;
    label->setText(u"AB"_s);
    const QImage plain = render(label);
    label->setText(u"A&B"_s);
    const QImage marked = render(label);

    const QFontMetrics metrics(label->font());
    // The text starts at the top of the label, so its baseline lies one ascent down. Neither A nor
    // B reaches below it, which leaves the underline as the only ink to be expected there.
    const int baseline = metrics.ascent();
    const int bStart = metrics.horizontalAdvance(u"A"_s);
    const QColor fuchsia = label->palette().color(QPalette::WindowText);
    int underlineRun = 0;
    for (int y = 0; y < plain.height(); ++y) {
        int run = 0;
        for (int x = 0; x < plain.width(); ++x) {
            // The A is drawn alike; the B may differ by a shade where its format changes.
            if (x < bStart - 1)
                QCOMPARE(marked.pixel(x, y), plain.pixel(x, y));
            if (y <= baseline)
                continue;
            QVERIFY2(plain.pixelColor(x, y) != fuchsia, "plain text has ink below the baseline");
            // Length of the unbroken stretch of ink ending at this pixel. A gap sets it back to 0,
            // so scattered pixels cannot add up to an underline.
            run = marked.pixelColor(x, y) == fuchsia ? run + 1 : 0;
            underlineRun = std::max(underlineRun, run);
            if (run > 0)
                QVERIFY2(x >= bStart - 1, "the underline reaches under the A");
        }
    }
    // Half the letter is enough, since the line's ends may be blended and not count as ink: for a
    // B 48 pixels wide, a run of more than 24.
    QVERIFY2(underlineRun > metrics.horizontalAdvance(u"B"_s) / 2, "no underline under B");
}

void TestForm::doubledAmpersandDrawsOne()
{
    FormFixture fixture(SomeNames);
    platform::MnemonicLabel *const label = fixture.form().Label1;
    label->setText(u"A&&B"_s);
    const QImage shown = render(label);

    // The reference is painted by hand with the text already reduced to one ampersand. Without
    // Qt::TextShowMnemonic, QPainter draws that ampersand as it stands.
    QImage expected(label->size(), QImage::Format_RGB32);
    expected.fill(label->palette().color(QPalette::Window));
    QPainter painter(&expected);
    painter.setFont(label->font());
    painter.setPen(label->palette().color(QPalette::WindowText));
    painter.drawText(label->rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, u"A&B"_s);
    painter.end();

    // The label rasterises its glyphs apart from Qt's text drawing, so edges may differ by a
    // shade, or sit a pixel over (Qt 6.8 on Windows places glyphs at fractions of a pixel);
    // the shapes may not. A pixel differs when nothing within a pixel of it matches.
    const auto matchesNear = [&](int x, int y) {
        // Fuchsia has no green, so this channel falls towards 0 as ink covers a pixel, and one
        // channel is enough to compare shades.
        const int green = shown.pixelColor(x, y).green();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint near(x + dx, y + dy);
                // At the border some neighbours lie outside the image and must be skipped before
                // their colour is read.
                if (expected.valid(near)
                    && std::abs(expected.pixelColor(near).green() - green) <= 96)
                    return true;
            }
        }
        return false;
    };
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            differing += !matchesNear(x, y);
    }
#if defined(Q_OS_WIN) && QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Must come before the check it applies to. Continue lets the test go on after the expected
    // failure, and should the check pass there after all, Qt Test reports that as a failure.
    QEXPECT_FAIL("",
        "Qt 5.15's offscreen platform on Windows places the label's glyphs apart"
        " from QPainter's text",
        Continue);
#endif
    // At most one pixel in 200 may differ: 325 x 97 / 200 gives a limit of 157 in whole numbers.
    QVERIFY2(
        differing < shown.width() * shown.height() / 200, qPrintable(QString::number(differing)));
}

void TestForm::mnemonicMarksAreDropped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addRow("single mark") << u"A&B"_s << u"AB"_s;
    QTest::addRow("doubled mark") << u"A&&B"_s << u"A&B"_s;
    QTest::addRow("trailing mark") << u"AB&"_s << u"AB"_s;
    // Marks are read from the left: the first two make one ampersand, and the third marks the x
    // and disappears.
    QTest::addRow("three marks") << u"&&&x"_s << u"&x"_s;
    QTest::addRow("no mark") << u"张三"_s << u"张三"_s;
}

void TestForm::mnemonicMarksAreDropped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(platform::withoutMnemonicMarks(text), shown);
}

void TestForm::labelTextIsAccessible()
{
    FormFixture fixture(SomeNames);
    platform::MnemonicLabel *const label = fixture.form().Label1;
    label->setText(u"李&四"_s);
    // Qt keeps ownership of the interface, so it is not deleted here.
    QAccessibleInterface *const accessible = QAccessible::queryAccessibleInterface(label);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    QCOMPARE(accessible->text(QAccessible::Name), u"李四"_s);
}

void TestForm::oddNamesKeepTheLayout_data()
{
    QTest::addColumn<QString>("name");
    // False means only that the right edge is not checked for this row, not that the text must
    // stop short of it.
    QTest::addColumn<bool>("reachesTheRightEdge");
    QTest::addRow("ampersands") << u"A&B&&C&"_s << false;
    QTest::addRow("tabs") << u"甲\t乙\t丙"_s << false;
    QTest::addRow("right-to-left text") << u"مرحبا"_s << false;
    QTest::addRow("mixed directions") << u"甲 שלום 乙"_s << true;
    QTest::addRow("emoji") << u"😀👍🏽👨‍👩‍👧"_s << false;
    QTest::addRow("combining marks") << u"Z\u0351\u0352\u0353\u0354a\u0301\u0302\u0303"_s << false;
    QTest::addRow("very long") << QString(u"张三李四王五"_s).repeated(2000) << true;
    // U+2028 and U+2029 are Unicode's line and paragraph separators. If they broke the line, the
    // last character would move down and leave the right edge empty.
    QTest::addRow("line breaks stay on the line") << u"甲\u2028乙\u2029丙"_s << true;
}

void TestForm::oddNamesKeepTheLayout()
{
    QFETCH(QString, name);
    QFETCH(bool, reachesTheRightEdge);
    FormFixture fixture(SomeNames);
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.Label1->setText(name);
    const QImage shown = render(form.Label1);

    // Drawn from the left edge on one line, smaller or cut when too long; nothing else moves.
    QCOMPARE(form.Label1->geometry(), Form1Design::Label1);
    QCOMPARE(form.Button1->geometry(), Form1Design::Button1);
    QCOMPARE(form.size(), Form1Design::ClientArea);
    const QColor background = form.Label1->palette().color(QPalette::Window);
    auto columnHasInk = [&](int x) {
        for (int y = 0; y < shown.height(); ++y)
            if (shown.pixelColor(x, y) != background)
                return true;
        return false;
    };
    // Stays -1 when the label is blank, which fails the check below. The limit of 20 columns
    // leaves room for the blank margin of a first glyph, and right-to-left names have to meet it
    // too.
    int firstInk = -1;
    for (int x = 0; x < shown.width() && firstInk < 0; ++x)
        if (columnHasInk(x))
            firstInk = x;
    QVERIFY2(firstInk >= 0 && firstInk < 20, qPrintable(QString::number(firstInk)));
    if (reachesTheRightEdge) {
        bool inkNearTheRight = false;
        // The last 40 columns, 285 to 324 at the label's width of 325. Ink in one of them is
        // enough, since a cut or shrunk text need not end exactly at the edge.
        for (int x = shown.width() - 40; x < shown.width(); ++x)
            inkNearTheRight |= columnHasInk(x);
        QVERIFY(inkNearTheRight);
    }
}

void TestForm::buttonKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Auto-repeated presses that follow the first one, so 2 stands for three key presses in all.
    QTest::addColumn<int>("repeats");
    QTest::addColumn<int>("clicksOnPress");
    // The total since the start of the row, not the clicks added by the release. Return has the
    // same number in both columns because it acts on the press; Space goes from 0 to 1.
    QTest::addColumn<int>("clicksAfterRelease");

    // Typed as the flags and not left as the enum value, because Qt Test requires a cell to have
    // exactly the type of its column.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::addRow("Return presses on key-down") << int(Qt::Key_Return) << none << 0 << 1 << 1;
    // The keypad's Enter arrives with KeypadModifier set, so the button must not treat this one as
    // a modifier that blocks the key.
    QTest::addRow("keypad Enter presses on key-down")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 0 << 1 << 1;
    QTest::addRow("Return held presses once per repeat")
        << int(Qt::Key_Return) << none << 2 << 3 << 3;
    QTest::addRow("Shift+Return does nothing")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0 << 0 << 0;
    QTest::addRow("Ctrl+Return does nothing")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0 << 0 << 0;
    QTest::addRow("Alt+Return does nothing")
        << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << 0 << 0 << 0;
    QTest::addRow("Space presses on release") << int(Qt::Key_Space) << none << 0 << 0 << 1;
    QTest::addRow("Space held presses once") << int(Qt::Key_Space) << none << 3 << 0 << 1;
    QTest::addRow("Escape does nothing") << int(Qt::Key_Escape) << none << 0 << 0 << 0;
}

void TestForm::buttonKeys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, repeats);
    QFETCH(int, clicksOnPress);
    QFETCH(int, clicksAfterRelease);

    FormFixture fixture(SomeNames);
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy clicks(form.Button1, &QPushButton::clicked);

    for (int i = 0; i <= repeats; ++i) {
        // The last argument marks the event as auto-repeat: false for the first press, true for
        // those after it, as when a key is held down.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), i > 0);
        // sendEvent delivers before it returns, so the clicks can be counted straight away without
        // running the event loop.
        QApplication::sendEvent(form.Button1, &press);
    }
    QCOMPARE(clicks.count(), clicksOnPress);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(form.Button1, &release);
    QCOMPARE(clicks.count(), clicksAfterRelease);
    // Checked after every key, but meant above all for Escape, which would close a dialog.
    QVERIFY(form.isVisible());
}

void TestForm::closeDuringHandlerWaitsForItsEnd()
{
    FormFixture fixture(SomeNames);
    TForm1 &form = fixture.form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QList<bool> visibleAtPause;
    // Called at the pauses within the press. The visibility is noted after close(), so the entry
    // for that very pause already shows whether the window stayed open.
    fixture.onPause = [&](int pause) {
        if (pause == 1)
            form.close();
        visibleAtPause.append(form.isVisible());
    };
    // Scripted draws in place of random ones, so that the press runs the same way each time and
    // the list below can expect exactly three pauses.
    fixture.random.settleDraws = { 0, 2, 0, 1 };
    QTest::mouseClick(form.Button1, Qt::LeftButton);

    QCOMPARE(visibleAtPause, (QList<bool> { true, true, true }));
    // The request to close was put off, not dropped: once the click has returned, the window is
    // gone.
    QVERIFY(!form.isVisible());
    QCOMPARE(form.Button1->text(), Form1Design::StopCaption); // the press ran to its end
}

KESTRUNE_TEST_MAIN(TestForm)
#include "tst_form.moc"
