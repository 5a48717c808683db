#include "platform/application.h"
#include "platform/mnemoniclabel.h"
#include "support/testmain.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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
    void mnemonicMarksAreDropped_data();
    void mnemonicMarksAreDropped();
};

void TestApplication::titleFromProgramFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addRow("upper-case file with extension") << u"/opt/DRAW.EXE"_s << u"Draw"_s;
    QTest::addRow("lower-case file") << u"/usr/bin/kestrune"_s << u"kestrune"_s;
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
    QTest::addRow("ends in a bracket")
        << u"List index out of bounds (3)"_s << u"List index out of bounds (3)"_s;
    QTest::addRow("ends in a quote") << u"No names in \"/x\""_s << u"No names in \"/x\""_s;
    QTest::addRow("ends in a full stop") << u"Done."_s << u"Done."_s;
    QTest::addRow("ends in a slash, just above the full stop") << u"a/"_s << u"a/."_s;
    QTest::addRow("ends in Chinese") << u"名单"_s << u"名单."_s;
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
    bool reachedTheEnd = false;
    app->runHandler([&] {
        QVERIFY(app->isInHandler());
        throw platform::ListIndexError(7);
        reachedTheEnd = true;
    });
    app->runHandler([] { throw std::runtime_error("boom"); });
    app->setErrorReporter({});

    QVERIFY(!reachedTheEnd);
    QVERIFY(!app->isInHandler());
    QCOMPARE(reported, (QStringList { u"List index out of bounds (7)"_s, u"boom."_s }));
}

void TestApplication::errorBoxShowsTitleAndText()
{
    QString title;
    QString text;
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *const box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    platform::Application::instance()->runHandler([] { throw platform::Error(u"Oops"_s); });
    QCOMPARE(title, u"tst_application"_s);
    QCOMPARE(text, u"Oops."_s);
}

void TestApplication::mnemonicMarksAreDropped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addRow("single mark") << u"A&B"_s << u"AB"_s;
    QTest::addRow("doubled mark") << u"A&&B"_s << u"A&B"_s;
    QTest::addRow("trailing mark") << u"AB&"_s << u"AB"_s;
    QTest::addRow("three marks") << u"&&&x"_s << u"&x"_s;
    QTest::addRow("no mark") << u"张三"_s << u"张三"_s;
}

void TestApplication::mnemonicMarksAreDropped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(platform::withoutMnemonicMarks(text), shown);
}

KESTRUNE_TEST_MAIN(TestApplication)
#include "tst_application.moc"
