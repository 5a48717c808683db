#include "unit1.h"

#include "platform/application.h"
#include "platform/mnemoniclabel.h"
#include "platform/pushbutton.h"
#include "platform/randomsource.h"
#include "util/dateutils.h"
#include "util/shellutils.h"

#include "homepage.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The fixed layout, in pixels at 96 dots per inch, relative to the client area.
namespace Layout {
constexpr QSize ClientArea { 325, 167 };
constexpr QRect Label1 { 0, 0, 325, 97 };
constexpr QRect Button1 { 136, 126, 73, 33 };
} // namespace Layout

constexpr auto SpinInterval = 10ms;
constexpr auto TitleInterval = 1000ms;
constexpr auto SettlePause = 50ms;

const QString StartCaption = u"开始转动"_s;
const QString StopCaption = u"停止转动"_s;

QFont windowFont()
{
    QFont font(u"MS Sans Serif"_s);
    font.setPixelSize(11);
    return font;
}

// A large bold Kai face able to show Chinese: the classic GB2312 name first, then the Kai
// faces Debian ships, then any CJK face fontconfig finds for the glyphs.
QFont nameDisplayFont()
{
    QFont font;
    font.setFamilies({ u"楷体_GB2312"_s, u"AR PL KaitiM GB"_s, u"AR PL UKai CN"_s,
        u"Noto Serif CJK SC"_s, u"Noto Sans CJK SC"_s });
    font.setBold(true);
    font.setPixelSize(96);
    return font;
}

} // namespace

QString TForm1::defaultNameListPath()
{
    // On Linux Qt takes the program's path from /proc/self/exe, not from argv[0].
    return QCoreApplication::applicationDirPath() + u"/名单.txt"_s;
}

TForm1::TForm1(Services services, QWidget *parent)
    : platform::Form(Layout::ClientArea, parent)
    , Label1(new platform::MnemonicLabel(u"转转转"_s, this))
    , Button1(new platform::PushButton(StartCaption, this))
    , Timer1(new QTimer(this))
    , Timer2(new QTimer(this))
    , m_services(std::move(services))
{
    setWindowTitle(u"Kestrune"_s);
    setFont(windowFont());

    Label1->setGeometry(Layout::Label1);
    Label1->setFont(nameDisplayFont());
    QPalette fuchsia = Label1->palette();
    fuchsia.setColor(QPalette::WindowText, QColor(255, 0, 255));
    Label1->setPalette(fuchsia);
    Label1->setCursor(Qt::PointingHandCursor);

    Button1->setGeometry(Layout::Button1);
    Button1->setFocusPolicy(Qt::StrongFocus);
    Button1->setFocus();

    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(SpinInterval);
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setInterval(TitleInterval);

    platform::connectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    platform::connectHandler(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    platform::connectHandler(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    platform::connectHandler(Label1, &platform::MnemonicLabel::clicked, this, &TForm1::Label1Click);

    Timer2->start();
    platform::Application::instance()->runHandler([this] { FormCreate(); });
}

void TForm1::FormCreate()
{
    ElapsedSeconds = 0;
    NameList.loadFromFile(m_services.nameListPath);
    m_services.random->seedFromClock();
}

void TForm1::Button1Click()
{
    // Whatever fails below, the caption ends up telling whether the wheel turns.
    const auto captionFollowsSpin = qScopeGuard([this] { showSpinState(); });
    settleDelay();
    if (Timer1->isActive())
        stopSpin();
    else
        startSpin();
}

void TForm1::settleDelay()
{
    // Ends after k pauses with probability (2/3)^k * 1/3: two pauses on average.
    while (m_services.random->below(3) != 1) {
        m_services.pause(SettlePause);
        platform::processMessages();
    }
}

void TForm1::startSpin()
{
    // The ticks need a name to show. Every removal stops the spin first, so with this check
    // the pool is never empty while Timer1 runs.
    if (NameList.count() == 0)
        reloadNameList();
    m_shownThisSpin = false;
    Timer1->start();
}

void TForm1::stopSpin()
{
    Timer1->stop();
    // With no tick since the start, LastIndex names an entry that was never on display.
    if (!m_shownThisSpin)
        return;
    m_shownThisSpin = false;
    const QString drawn = NameList.get(LastIndex);
    NameList.deleteAt(LastIndex);
    Q_EMIT nameDrawn(drawn);
    if (NameList.count() == 0)
        NameList.loadFromFile(m_services.nameListPath);
}

void TForm1::reloadNameList()
{
    NameList.loadFromFile(m_services.nameListPath);
    if (NameList.count() == 0)
        throw platform::Error(u"No names in \"%1\""_s.arg(m_services.nameListPath));
}

void TForm1::showSpinState()
{
    Button1->setText(Timer1->isActive() ? StopCaption : StartCaption);
}

void TForm1::Timer1Timer()
{
    const int index = m_services.random->below(NameList.count());
    Label1->setText(NameList.get(index));
    LastIndex = index;
    m_shownThisSpin = true;
    // Paints the new name at once and dispatches nothing else: a press handled inside a tick
    // would run its whole settle delay where no further tick can come, and input that a
    // dispatch sets aside waits for the next wake-up of the event loop, up to a second.
    Label1->repaint();
}

void TForm1::Timer2Timer()
{
    ++ElapsedSeconds;
    setWindowTitle(u"Kestrune("_s + util::SecondsToTimeStr(ElapsedSeconds) + u')');
}

void TForm1::Label1Click()
{
    // Whether the page opened is not reported: the desktop says so itself if it cannot.
    util::ShellOpen(QString::fromUtf16(HomePageAddress), QString());
}
