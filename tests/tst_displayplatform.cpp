// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displayplatform.h"
#include "support/testmain.h"

#include <QScopeGuard>

#include <array>

namespace {

// A null value stands for a variable that is not set at all, an empty one for one set empty.
const QByteArray Unset;
const QByteArray Empty("");

// What the choice reads.
constexpr std::array<const char *, 4> Variables { "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY",
    "QT_QPA_PLATFORM" };

QByteArray read(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return Unset;
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? Empty : value;
}

void write(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

// Which platform the program asks Qt for, from the session's environment and the user's choice,
// and that the programs it starts get the environment back as it was.
class TestDisplayPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void choosesPlatform_data();
    void choosesPlatform();
};

void TestDisplayPlatform::choosesPlatform_data()
{
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray x(":0"), socket("wayland-0"), wayland("wayland"), x11("x11"), xcb("xcb");
    const QByteArray offscreen("offscreen");
    QTest::addRow("Wayland by its socket, with XWayland") << socket << Unset << x << Unset << xcb;
    QTest::addRow("Wayland by the session type only") << Unset << wayland << x << Unset << xcb;
    QTest::addRow("user's platform set but empty") << socket << Unset << x << Empty << xcb;
    QTest::addRow("X11 session") << Unset << x11 << x << Unset << Unset;
    QTest::addRow("Wayland socket set but empty") << Empty << x11 << x << Unset << Unset;
    QTest::addRow("Wayland without XWayland") << socket << wayland << Unset << Unset << Unset;
    QTest::addRow("Wayland, DISPLAY set but empty") << socket << Unset << Empty << Unset << Unset;
    QTest::addRow("user chose Wayland") << socket << wayland << x << wayland << wayland;
    QTest::addRow("user chose offscreen") << socket << Unset << x << offscreen << offscreen;
}

void TestDisplayPlatform::choosesPlatform()
{
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    std::array<QByteArray, Variables.size()> saved;
    for (std::size_t i = 0; i < Variables.size(); ++i)
        saved[i] = read(Variables[i]);
    const auto restore = qScopeGuard([&saved] {
        for (std::size_t i = 0; i < Variables.size(); ++i)
            write(Variables[i], saved[i]);
    });
    const std::array<QByteArray, Variables.size()> row { waylandDisplay, sessionType, display,
        before };
    for (std::size_t i = 0; i < Variables.size(); ++i)
        write(Variables[i], row[i]);

    platform::preferXWaylandOnWayland();
    QCOMPARE(read("QT_QPA_PLATFORM").isNull(), after.isNull());
    QCOMPARE(read("QT_QPA_PLATFORM"), after);

    // Once the application object has its platform the variable is as before, or unset where
    // it was empty: Qt takes the two alike, and so does QByteArray's comparison.
    platform::restoreSessionPlatform();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), before);
}

KESTRUNE_TEST_MAIN(TestDisplayPlatform)
#include "tst_displayplatform.moc"
