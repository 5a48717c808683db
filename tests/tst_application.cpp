// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "application.h"
#include "errors.h"
#include "qtcompat.h"
#include "support/modalboxwatcher.h"
#include "support/testmain.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

// The application object's own rules: its title, the error box's text, and handlers that fail.
class TestApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void titleFromProgramFile_data();
    void titleFromProgramFile();
    void errorBoxText_data();
    void errorBoxText();
    void failingHandlerIsReportedAndEnds();
    void errorBoxShowsTitleAndText();
};

void TestApplication::titleFromProgramFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // Capitals after the first character are lowered, so DRAW gives Draw, but the first one is
    // kept as it is: the next row stays kestrune.
    QTest::addRow("upper-case file with extension") << u"/opt/DRAW.EXE"_s << u"Draw"_s;
    QTest::addRow("lower-case file") << u"/usr/bin/kestrune"_s << u"kestrune"_s;
    // The full stop in the folder a.b must not count. The cut is made in the file name alone, at
    // its first full stop, so Wheel goes as well as bin.
    QTest::addRow("cut before the first full stop") << u"/a.b/Name.Wheel.bin"_s << u"Name"_s;
    QTest::addRow("mixed case") << u"/x/KesTRune"_s << u"Kestrune"_s;
}

void TestApplication::titleFromProgramFile()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(platform::applicationTitleFor(path), title);
}

void TestApplication::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::addRow("ends in a letter") << u"Cannot open file \"/x\". Is a directory"_s
                                      << u"Cannot open file \"/x\". Is a directory."_s;
    // In these rows a full stop is added when the last character's code is above U+002E. The
    // bracket is U+0029 and the quote U+0022, so both texts stay unchanged.
    QTest::addRow("ends in a bracket")
        << u"List index out of bounds (3)"_s << u"List index out of bounds (3)"_s;
    QTest::addRow("ends in a quote") << u"No names in \"/x\""_s << u"No names in \"/x\""_s;
    QTest::addRow("ends in a full stop") << u"Done."_s << u"Done."_s;
    QTest::addRow("ends in a slash, just above the full stop") << u"a/"_s << u"a/."_s;
    QTest::addRow("ends in Chinese") << u"名单"_s << u"名单."_s;
    // Nothing may be added to an empty message. QString compares null and empty as equal, so this
    // row does not tell them apart.
    QTest::addRow("empty") << QString() << QString();
}

void TestApplication::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(platform::errorBoxText(message), text);
}

void TestApplication::failingHandlerIsReportedAndEnds()
{
    auto *const app = platform::Application::instance();
    QStringList reported;
    app->setErrorReporter([&](const QString &text) { reported.append(text); });
    // The reporter holds a reference to the local list, while the application object outlives this
    // function. The guard also runs when a failed check returns early, and
    // errorBoxShowsTitleAndText needs the real box back.
    const auto restoreReporter = qScopeGuard([app] { app->setErrorReporter({}); });

    // An error in a handler nested in another ends the inner one only: the outer handler
    // goes on, still inside a handler, as a press nested in a settle delay does.
    bool outerWentOn = false;
    app->runHandler([&] {
        app->runHandler([] { throw namelist::ListIndexError(7); });
        outerWentOn = app->isInHandler();
    });
    // An exception from the standard library must be caught too, with its what() text reported.
    app->runHandler([] { throw std::runtime_error("boom"); });

    QVERIFY(outerWentOn);
    QVERIFY(!app->isInHandler());
    // Inner error first, then the later one. Only boom gains a full stop, as the other text ends
    // in a bracket.
    QCOMPARE(reported, (QStringList { u"List index out of bounds (7)"_s, u"boom."_s }));
}

void TestApplication::errorBoxShowsTitleAndText()
{
    // The watcher must exist before the handler runs, because the box opens inside runHandler.
    ModalBoxWatcher watcher;
    platform::Application::instance()->runHandler(
        [] { throw namelist::Error(u"名单 \"x\" oops"_s); });
    QCOMPARE(watcher.otherModalWindows, QStringList());
    QCOMPARE(watcher.boxes.size(), 1);
    const ModalBoxWatcher::Box &box = watcher.boxes.first();
    QCOMPARE(box.title, u"tst_application"_s);
    QCOMPARE(box.text, u"名单 \"x\" oops."_s);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::Ok);
}

KESTRUNE_TEST_MAIN(TestApplication)
#include "tst_application.moc"
