// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Spinning, measured: the real main window on short names and on long ones, against a bare Qt
// window whose 10 ms timer sets a plain QLabel in the same font, what Qt itself costs, and
// against the display repainted every 10 ms with nothing in it, what every tick costs
// whatever it draws.
//   bench_spin [--seconds S] [--big N] [--accessibility]   (N: names in the big pool)
// With --accessibility it first waits for Qt's accessibility to be on, as it is when assistive
// technology listens (bench/with-atspi.sh).
#include "application.h"
#include "benchsupport.h"
#include "form1design.h"
#include "mnemoniclabel.h"
#include "pushbutton.h"
#include "qtcompat.h"
#include "randomsource.h"
#include "unit1.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {

struct SpinFigures
{
    QList<double> intervalsMs;
    double seconds = 0;
    double cpuMs = 0;
    int paints = 0;
};

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

void showAndWait(QWidget *window)
{
    window->show();
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop for the given time, noting the time of each tick of timer.
SpinFigures measure(QTimer *timer, QWidget *label, double seconds)
{
    SpinFigures figures;
    PaintCounter counter;
    label->installEventFilter(&counter);
    QElapsedTimer clock;
    qint64 last = -1;
    const QMetaObject::Connection noteTick = QObject::connect(timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            figures.intervalsMs.append(double(now - last) / 1e6);
        last = now;
    });
    const auto cpuBefore = bench::cpuTime();
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(milliseconds(qint64(seconds * 1000)), &loop, &QEventLoop::quit);
    loop.exec();
    figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    figures.cpuMs = double(duration_cast<microseconds>(bench::cpuTime() - cpuBefore).count()) / 1e3;
    figures.paints = counter.paints;
    QObject::disconnect(noteTick);
    label->removeEventFilter(&counter);
    return figures;
}

// Segments of one subject: their intervals together, their CPU per tick as a median.
struct Segments
{
    QList<SpinFigures> runs;

    double cpuPerTick() const
    {
        QList<double> perTick;
        for (const SpinFigures &f : runs)
            perTick.append(f.cpuMs / (f.intervalsMs.size() + 1));
        return bench::median(perTick);
    }
};

void print(const char *subject, int names, const Segments &segments)
{
    QList<double> intervals;
    double seconds = 0;
    double cpuMs = 0;
    double ticks = 0;
    int paints = 0;
    for (const SpinFigures &f : segments.runs) {
        intervals += f.intervalsMs;
        seconds += f.seconds;
        cpuMs += f.cpuMs;
        ticks += f.intervalsMs.size() + 1;
        paints += f.paints;
    }
    std::printf("%-18s %9d %8.1f %8.2f %7.2f %7.2f %9.3f %6.1f%% %7.2f\n", subject, names,
        ticks / seconds, bench::median(intervals), bench::percentile(intervals, 0.99),
        bench::percentile(intervals, 1.0), segments.cpuPerTick(), 100 * cpuMs / 1e3 / seconds,
        paints / ticks);
}

// A bare Qt window: a QLabel in the same font set by its own 10 ms timer.
class BareWindow
{
public:
    BareWindow(const QFont &font, const QStringList &names)
        : m_label(new QLabel(Form1Design::Placeholder, &m_window))
    {
        m_window.setFixedSize(Form1Design::ClientArea);
        m_label->setGeometry(Form1Design::Label1);
        m_label->setFont(font);
        QPalette fuchsia = m_label->palette();
        fuchsia.setColor(QPalette::WindowText, Form1Design::NameColor);
        m_label->setPalette(fuchsia);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(Form1Design::SpinInterval);
        QObject::connect(&m_timer, &QTimer::timeout, m_label, [this, names] {
            m_label->setText(
                names.at(m_random.below(int(names.size()), platform::RandomSource::Purpose::Pick)));
        });
        m_window.move(0, 0);
        showAndWait(&m_window);
    }

    SpinFigures spin(double seconds)
    {
        m_timer.start();
        SpinFigures figures = measure(&m_timer, m_label, seconds);
        m_timer.stop();
        return figures;
    }

private:
    QWidget m_window;
    QLabel *const m_label;
    QTimer m_timer;
    platform::ClockSeededRandom m_random;
};

// The real main window on a name list of its own, spun by presses of its button.
class SpinningForm
{
public:
    explicit SpinningForm(const QStringList &names)
        : m_form(writeList(names), &m_random)
    {
        showAndWait(&m_form.form);
    }

    QFont font() const { return m_form.form.Label1->font(); }
    platform::MnemonicLabel *display() const { return m_form.form.Label1; }

    SpinFigures spin(double seconds)
    {
        TForm1 &form = m_form.form;
        form.Button1->click();
        while (!form.Timer1->isActive())
            QCoreApplication::processEvents();
        SpinFigures figures = measure(form.Timer1, form.Label1, seconds);
        form.Button1->click();
        return figures;
    }

private:
    struct FormOnFile
    {
        FormOnFile(const QString &path, platform::RandomSource *random)
            : form({ path, random })
        {
        }
        TForm1 form;
    };
    QString writeList(const QStringList &names)
    {
        const QString path = m_folder.filePath(u"名单.txt"_s);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(names.join(u'\n').toUtf8());
        return path;
    }

    QTemporaryDir m_folder;
    platform::ClockSeededRandom m_random;
    FormOnFile m_form;
};

// The floor: the display of a main window repainted by its own 10 ms timer, with no text.
class BlankDisplay
{
public:
    explicit BlankDisplay(platform::MnemonicLabel *display)
        : m_display(display)
    {
        m_display->setText({});
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(Form1Design::SpinInterval);
        QObject::connect(&m_timer, &QTimer::timeout, m_display, [this] { m_display->repaint(); });
    }

    SpinFigures spin(double seconds)
    {
        m_timer.start();
        SpinFigures figures = measure(&m_timer, m_display, seconds);
        m_timer.stop();
        return figures;
    }

private:
    platform::MnemonicLabel *const m_display;
    QTimer m_timer;
};

// Qt turns its accessibility bridge on once it has reached the accessibility bus, a moment
// after start-up.
bool waitForAccessibility()
{
    const QDeadlineTimer deadline(seconds(20));
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (QAccessible::isActive() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(milliseconds(50));
    loop.exec();
    return QAccessible::isActive();
}

} // namespace

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const double seconds = bench::option(arguments, u"--seconds"_s, 10);
    const int bigPool = int(bench::option(arguments, u"--big"_s, 1000000));
    const bool accessibility = arguments.contains(u"--accessibility"_s);
    if (accessibility && !waitForAccessibility()) {
        std::fprintf(stderr, "bench_spin: accessibility did not come on\n");
        return 1;
    }
    // The subjects take turns, so that the machine's changing load falls on all of them.
    const int segmentCount = seconds >= 5 ? 5 : 1;
    const double segmentSeconds = seconds / segmentCount;

    const QStringList names = bench::makeNames(30);
    const QStringList longNames = bench::makeLongNames(30);
    SpinningForm form(names);
    SpinningForm longForm(longNames);
    BareWindow bare(form.font(), names);
    SpinningForm blankForm(names);
    BlankDisplay blank(blankForm.display());
    Segments formSegments;
    Segments longSegments;
    Segments bareSegments;
    Segments blankSegments;
    for (int segment = 0; segment < segmentCount; ++segment) {
        formSegments.runs.append(form.spin(segmentSeconds));
        longSegments.runs.append(longForm.spin(segmentSeconds));
        bareSegments.runs.append(bare.spin(segmentSeconds));
        blankSegments.runs.append(blank.spin(segmentSeconds));
    }

    std::printf("spin on %s%s, %.1f s a subject in %d turns; cpu/tick is the median of the turns\n",
        qPrintable(QGuiApplication::platformName()), accessibility ? " with accessibility on" : "",
        seconds, segmentCount);
    std::printf("%-18s %9s %8s %8s %7s %7s %9s %7s %7s\n", "subject", "names", "ticks/s", "median",
        "p99", "max", "cpu/tick", "core", "paints");
    std::printf(
        "%-18s %9s %8s %8s %7s %7s %9s %7s %7s\n", "", "", "", "ms", "ms", "ms", "ms", "", "/tick");
    print("Form1", int(names.size()), formSegments);
    print("Form1, long names", int(longNames.size()), longSegments);
    print("bare QLabel", int(names.size()), bareSegments);
    print("floor: empty", 0, blankSegments);
    if (bigPool > 0) {
        SpinningForm big(bench::makeNames(bigPool));
        Segments bigSegments;
        bigSegments.runs.append(big.spin(seconds / 2));
        print("Form1, big pool", bigPool, bigSegments);
    }
    std::printf("cpu per tick, Form1 / bare QLabel: %.2f\n",
        formSegments.cpuPerTick() / bareSegments.cpuPerTick());
    std::printf("cpu per tick, Form1 long names / short names: %.2f\n",
        longSegments.cpuPerTick() / formSegments.cpuPerTick());
    std::printf("cpu per tick, Form1 / floor: %.2f\n",
        formSegments.cpuPerTick() / blankSegments.cpuPerTick());
    return 0;
}
