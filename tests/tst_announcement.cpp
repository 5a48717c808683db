// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1design.h"
#include "mnemoniclabel.h"
#include "pushbutton.h"
#include "qtcompat.h"
#include "support/errorrecorder.h"
#include "support/formfixture.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace Qt::StringLiterals;

// What a screen reader hears of a draw: the drawn name, once, after the stop, while the focus
// stays on the button.
class TestAnnouncement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void drawnNameIsAnnouncedOnceAfterTheStop_data();
    void drawnNameIsAnnouncedOnceAfterTheStop();
    void stopWithoutATickAnnouncesNothing();
    void nameDisplayIsToldOfTheStopOnly_data();
    void nameDisplayIsToldOfTheStopOnly();
    void windowKeepsItsNameWhileTheTitleCounts();

private:
    std::optional<ErrorRecorder> m_errors;
};

namespace {

// An accessibility event as a screen reader would have read it when it came: for an
// announcement its message, for anything else the name of its object.
struct Heard
{
    QAccessible::Event type;
    QAccessible::Role role;
    QString text;
};

QList<Heard> heard;

void recordEvent(QAccessibleEvent *event)
{
    QAccessibleInterface *const source = event->accessibleInterface();
    if (!source)
        return;
    QString text = source->text(QAccessible::Name);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        text = static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#endif
    heard.append({ event->type(), source->role(), text });
}

// What a screen reader speaks from an object that does not have the focus: Qt's
// announcement, or before Qt 6.8 a notification that shows itself.
bool isAnnouncement(const Heard &event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return event.type == QAccessible::Announcement;
#else
    return event.role == QAccessible::Notification && event.type == QAccessible::ObjectShow;
#endif
}

QStringList announcements()
{
    QStringList texts;
    for (const Heard &event : std::as_const(heard)) {
        if (isAnnouncement(event))
            texts.append(event.text);
    }
    return texts;
}

// What the objects of one role have told (the name display is the window's one static
// text): each event's type and name, one after the other, in a string that a failed
// comparison shows whole.
QString heardFrom(QAccessible::Role role)
{
    const QMetaEnum types = QMetaEnum::fromType<QAccessible::Event>();
    QStringList texts;
    for (const Heard &event : std::as_const(heard)) {
        if (event.role == role)
            texts.append(QString::fromLatin1(types.valueToKey(event.type)) + u' ' + event.text);
    }
    return texts.join(u"; "_s);
}

void press(TForm1 &form)
{
    QTest::mouseClick(form.Button1, Qt::LeftButton);
}

// Exactly one tick, given by hand.
void tick(TForm1 &form)
{
    QMetaObject::invokeMethod(form.Timer1, "timeout");
}

QString accessibleName(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

} // namespace

// As when a screen reader runs, with the events sent to the test instead of a bridge.
void TestAnnouncement::initTestCase()
{
    QAccessible::installUpdateHandler(recordEvent);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}

void TestAnnouncement::cleanupTestCase()
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
}

void TestAnnouncement::init()
{
    m_errors.emplace();
    heard.clear();
}

void TestAnnouncement::cleanup()
{
    QVERIFY(m_errors->texts.isEmpty());
    m_errors.reset();
}

void TestAnnouncement::drawnNameIsAnnouncedOnceAfterTheStop_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QString>("spoken");
    QTest::addRow("a name") << QStringList { u"甲"_s, u"张三"_s } << u"张三"_s;
    QTest::addRow("read as shown, without the underline's mark")
        << QStringList { u"甲"_s, u"李&四"_s } << u"李四"_s;
    QTest::addRow("the last name, before the pool is read again")
        << QStringList { u"张三"_s } << u"张三"_s;
}

void TestAnnouncement::drawnNameIsAnnouncedOnceAfterTheStop()
{
    QFETCH(QStringList, file);
    QFETCH(QString, spoken);

    FormFixture fixture(file);
    // Every tick shows the last entry of the file.
    fixture.random.tickDraw = [&](int n) { return n - 1; };
    TForm1 &form = fixture.form();
    form.Timer1->setInterval(std::chrono::hours(1));
    // Only the draw is heard here, not the title's count.
    form.Timer2->stop();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Button1);

    press(form);
    for (int ticks = 0; ticks < 3; ++ticks)
        tick(form);
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(accessibleName(form.Label1), spoken);
    QCOMPARE(announcements(), QStringList());

    heard.clear();
    press(form);
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(announcements(), QStringList { spoken });
    // The name comes last, after the button's caption has changed back: a screen reader
    // speaks the focused button's new caption and would cut the name short.
    QVERIFY(!heard.isEmpty() && isAnnouncement(heard.last()));
    const auto captionBack = std::find_if(heard.cbegin(), heard.cend(), [](const Heard &event) {
        return event.type == QAccessible::NameChanged && event.role == QAccessible::Button;
    });
    QVERIFY(captionBack != heard.cend());
    QCOMPARE(captionBack->text, Form1Design::StartCaption);
    // Nothing else changed for the reader: the focus, the button and the display.
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QCOMPARE(accessibleName(form.Button1), Form1Design::StartCaption);
    QCOMPARE(form.Button1->text(), Form1Design::StartCaption);
    QVERIFY(QAccessible::queryAccessibleInterface(form.Button1)
                ->text(QAccessible::Description)
                .isEmpty());
    QCOMPARE(accessibleName(form.Label1), spoken);

    // The next spin says nothing new until its own stop.
    heard.clear();
    press(form);
    tick(form);
    QCOMPARE(announcements(), QStringList());
}

void TestAnnouncement::stopWithoutATickAnnouncesNothing()
{
    FormFixture fixture({ u"张三"_s });
    TForm1 &form = fixture.form();
    form.Timer1->setInterval(std::chrono::hours(1));
    press(form);
    press(form);
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(announcements(), QStringList());
}

void TestAnnouncement::nameDisplayIsToldOfTheStopOnly_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QString>("toldAtTheStop");
    // The default ticks show 甲, 乙, 丙, 甲, 乙.
    QTest::addRow("a new name at each tick")
        << QStringList { u"甲"_s, u"乙"_s, u"丙"_s } << u"NameChanged 乙"_s;
    QTest::addRow("read as shown, without the underline's mark")
        << QStringList { u"甲"_s, u"李&四"_s, u"丙"_s } << u"NameChanged 李四"_s;
    QTest::addRow("the name that was on display before the spin")
        << QStringList { Form1Design::Placeholder } << QString();
}

// A name that changes a hundred times a second is of no use to a listener: the display tells
// none of the changes during a spin, one at the stop, and the drawn name's announcement comes
// after it. A screen reader that asks during the spin still reads what is shown.
void TestAnnouncement::nameDisplayIsToldOfTheStopOnly()
{
    QFETCH(QStringList, file);
    QFETCH(QString, toldAtTheStop);

    FormFixture fixture(file);
    TForm1 &form = fixture.form();
    form.Timer1->setInterval(std::chrono::hours(1));
    form.Timer2->stop();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    heard.clear();
    press(form);
    for (int ticks = 0; ticks < 5; ++ticks) {
        tick(form);
        QCOMPARE(accessibleName(form.Label1), platform::withoutMnemonicMarks(form.Label1->text()));
    }
    QVERIFY(form.Timer1->isActive());
    QCOMPARE(heardFrom(QAccessible::StaticText), QString());

    heard.clear();
    press(form);
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(heardFrom(QAccessible::StaticText), toldAtTheStop);
    QVERIFY(!heard.isEmpty() && isAnnouncement(heard.last()));
}

// The title counts the seconds. A new window name each second would be said each second:
// the window keeps the bare caption as its name for a screen reader.
void TestAnnouncement::windowKeepsItsNameWhileTheTitleCounts()
{
    FormFixture fixture({ u"张三"_s });
    TForm1 &form = fixture.form();
    form.Timer2->stop();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QAccessible::Role window = QAccessible::queryAccessibleInterface(&form)->role();

    heard.clear();
    for (int seconds = 0; seconds < 3; ++seconds)
        QMetaObject::invokeMethod(form.Timer2, "timeout");
    QCOMPARE(form.windowTitle(), u"Kestrune(00:00:03)"_s);
    QCOMPARE(heardFrom(window), QString());
    QCOMPARE(accessibleName(&form), Form1Design::Caption);
}

KESTRUNE_TEST_MAIN(TestAnnouncement)
#include "tst_announcement.moc"
