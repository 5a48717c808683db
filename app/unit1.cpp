// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unit1.h"

#include "announcer.h"
#include "application.h"
#include "dateutils.h"
#include "errors.h"
#include "form1design.h"
#include "mnemoniclabel.h"
#include "pushbutton.h"
#include "qtcompat.h"
#include "randomsource.h"
#include "shellutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace Design = Form1Design;

QString TForm1::defaultNameListPath()
{
    // On Linux Qt takes the program's path from /proc/self/exe, not from argv[0].
    return QCoreApplication::applicationDirPath() + u"/名单.txt"_s;
}

TForm1::TForm1(Services services, QWidget *parent)
    : platform::Form(Design::ClientArea, parent)
    , Label1(new platform::MnemonicLabel(Design::Placeholder, this))
    , Button1(new platform::PushButton(Design::StartCaption, this))
    , Timer1(new QTimer(this))
    , Timer2(new QTimer(this))
    , m_services(std::move(services))
    , m_drawAnnouncer(new platform::Announcer(this))
{
    setWindowTitle(Design::Caption);
    // The title counts the seconds; a screen reader would say each new count of the window's
    // name (Orca does when the window has its attention), so that name is the bare caption.
    setAccessibleName(Design::Caption);
    setFont(Design::windowFont());

    Label1->setGeometry(Design::Label1);
    Label1->setFont(Design::nameDisplayFont());
    Label1->setSmallestPixelSize(Design::SmallestNamePixelSize);
    QPalette fuchsia = Label1->palette();
    fuchsia.setColor(QPalette::WindowText, Design::NameColor);
    Label1->setPalette(fuchsia);
    Label1->setCursor(Qt::PointingHandCursor);

    Button1->setGeometry(Design::Button1);
    Button1->setFocusPolicy(Qt::StrongFocus);
    Button1->setFocus();

    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(Design::SpinInterval);
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setInterval(Design::TitleInterval);

    platform::connectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    platform::connectHandler(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    platform::connectHandler(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    platform::connectHandler(Label1, &platform::MnemonicLabel::clicked, this, &TForm1::Label1Click);

    Timer2->start();
    platform::Application::instance()->runHandler([this] { FormCreate(); });
}

void TForm1::FormCreate()
{
    // Already 0 unless Timer2 has ticked; the count starts from here.
    ElapsedSeconds = 0;
    loadPool(PoolLoad::AtStartUp);
    m_services.random->seedFromClock();
}

void TForm1::Button1Click()
{
    // Whatever fails below, the caption ends up telling whether the wheel turns. A drawn name
    // is told after that: a screen reader speaks the focused button's new caption, and
    // speaking it later would cut the name short.
    const auto finishPress = qScopeGuard([this] {
        showSpinState();
        if (m_nameToAnnounce) {
            // Read as the display reads it, without the marks of underlined characters.
            m_drawAnnouncer->announce(
                platform::withoutMnemonicMarks(*std::exchange(m_nameToAnnounce, std::nullopt)));
        }
    });
    settleDelay();
    if (Timer1->isActive())
        stopSpin();
    else
        startSpin();
}

void TForm1::settleDelay()
{
    // Ends after k pauses with probability (2/3)^k * 1/3: two pauses on average.
    while (m_services.random->below(3, platform::RandomSource::Purpose::SettleDelay) != 1) {
        m_services.pause(Design::SettlePause);
        platform::processMessages();
    }
}

void TForm1::startSpin()
{
    // The ticks need a name to show. Every removal stops the spin first, so with this check
    // the pool is never empty while Timer1 runs.
    if (NameList.count() == 0)
        loadPool(PoolLoad::BeforeASpin);
    m_shownThisSpin = false;
    // A screen reader hears the name left on display when the spin stops, not every tick.
    Label1->setNameChangesHeld(true);
    Timer1->start();
}

void TForm1::stopSpin()
{
    Timer1->stop();
    // Told before the drawn name's announcement, which must be the last thing heard.
    Label1->setNameChangesHeld(false);
    // With no tick since the start, LastIndex names an entry that was never on display.
    if (!m_shownThisSpin)
        return;
    m_shownThisSpin = false;
    const QString drawn = NameList.get(LastIndex);
    NameList.deleteAt(LastIndex);
    m_nameToAnnounce = drawn;
    Q_EMIT nameDrawn(drawn);
    if (NameList.count() == 0)
        loadPool(PoolLoad::AfterTheLastDraw);
}

// The pool is loaded from the file at three moments: at start-up, when a stop has drawn the
// last name, and when a start finds the pool empty (the file was missing or empty last time).
// A file that is missing or cannot be read throws FileOpenError at each of them and leaves
// the pool as it was. An empty file leaves the pool empty; only a start, which needs a name
// to show, reports that, and the wheel stays stopped.
void TForm1::loadPool(PoolLoad moment)
{
    NameList.loadFromFile(m_services.nameListPath);
    if (moment == PoolLoad::BeforeASpin && NameList.count() == 0)
        throw namelist::Error(
            u"No names in \"%1\""_s.arg(QDir::toNativeSeparators(m_services.nameListPath)));
}

void TForm1::showSpinState()
{
    Button1->setText(Timer1->isActive() ? Design::StopCaption : Design::StartCaption);
}

void TForm1::Timer1Timer()
{
    const int index
        = m_services.random->below(NameList.count(), platform::RandomSource::Purpose::Pick);
    // Paints the new name at once and dispatches nothing else: a press handled inside a tick
    // would run its whole settle delay where no further tick can come, and input that a
    // dispatch sets aside waits for the next wake-up of the event loop, up to a second.
    Label1->setText(NameList.get(index), platform::MnemonicLabel::Paint::Now);
    LastIndex = index;
    m_shownThisSpin = true;
}

void TForm1::Timer2Timer()
{
    ++ElapsedSeconds;
    setWindowTitle(Design::Caption + u'(' + util::SecondsToTimeStr(ElapsedSeconds) + u')');
}

void TForm1::Label1Click()
{
    // Whether the page opened is not reported: the desktop says so itself if it cannot.
    util::ShellOpen(Design::homePage(), QString());
}
