// SPDX-FileCopyrightText: 2026 Kestrune developers <kestrune@example.com>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up, measured: from process start to the window being mapped and first painted, the
// peak memory, and the CPU the idle program uses with the wheel stopped; beside a bare Qt
// window with a label in the same font and a button.
//   bench_startup [--runs N] [--idle SECONDS]
// It starts itself again as the measured child: bench_startup --child form|bare LIST IDLE
#include "application.h"
#include "benchsupport.h"
#include "form1design.h"
#include "mnemoniclabel.h"
#include "qtcompat.h"
#include "randomsource.h"
#include "unit1.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace {

constexpr auto SettleTime = 2s;

// The parent subtracts its own reading from the child's, which works because Linux counts the
// steady clock from one origin for every process.
qint64 nowNs()
{
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// Notes when the window is first exposed (mapped) and first painted.
class FirstFrame : public QObject
{
public:
    // Zero means not seen yet, so later events leave the first reading alone.
    qint64 exposedNs = 0;
    qint64 paintedNs = 0;
    // A filter runs before the object handles the event, so paintedNs marks the start of the first
    // paint, not its end.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An expose event also arrives when a window stops being visible, hence the isExposed()
        // test.
        if (event->type() == QEvent::Expose && !exposedNs
            && static_cast<QWindow *>(watched)->isExposed())
            exposedNs = nowNs();
        if (event->type() == QEvent::Paint && !paintedNs)
            paintedNs = nowNs();
        return false;
    }
};

// Measures one subject in a fresh process and reports it as a single line on standard output,
// which measureOnce splits by position.
int runChild(const QString &mode, const QString &listPath, double idleSeconds)
{
    platform::ClockSeededRandom random;
    platform::Application app(bench::argcOf(), bench::argvOf());
    // Declared after random and app, so the window is destroyed while both still exist.
    std::unique_ptr<QWidget> window;
    if (mode == u"form") {
        window = std::make_unique<TForm1>(TForm1::Services { listPath, &random });
    } else {
        window = std::make_unique<QWidget>();
        window->setFixedSize(Form1Design::ClientArea);
        auto *const label = new QLabel(Form1Design::Placeholder, window.get());
        label->setGeometry(Form1Design::Label1);
        label->setFont(Form1Design::nameDisplayFont());
        (new QPushButton(Form1Design::StartCaption, window.get()))
            ->setGeometry(Form1Design::Button1);
    }
    FirstFrame frame;
    window->installEventFilter(&frame);
    window->show();
    // Before show() the widget normally has no native window and windowHandle() is null, so this
    // second filter has to wait until here.
    window->windowHandle()->installEventFilter(&frame);
    while (!frame.exposedNs || !frame.paintedNs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // Idle from two seconds on: the first moments after the first paint still finish start-up
    // work (the accessibility bus, the window manager's replies, the first title).
    QTimer::singleShot(SettleTime, &app, &QCoreApplication::quit);
    app.exec();
    // Counting from here leaves start-up out. In form mode Timer2 still renews the title each
    // second, and that work is part of the idle figure.
    const auto cpuBefore = bench::cpuTime();
    QTimer::singleShot(milliseconds(qint64(idleSeconds * 1000)), &app, &QCoreApplication::quit);
    app.exec();
    const double idleCpuMs
        = double(duration_cast<microseconds>(bench::cpuTime() - cpuBefore).count()) / 1e3;
    std::printf("%lld %lld %ld %.3f %s\n", frame.exposedNs, frame.paintedNs, bench::peakRssKib(),
        idleCpuMs, qPrintable(QGuiApplication::platformName()));
    return 0;
}

struct Figures
{
    // One entry per run: times since just before the child was started, and idle CPU as a
    // percentage of one core.
    QList<double> mappedMs, paintedMs, rssMib, idleShare;
    QString platform;
};

// Figures are appended only after both checks pass, so a child that fails them adds nothing to the
// lists.
bool measureOnce(const QString &mode, const QString &listPath, double idleSeconds, Figures &figures)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Read before start(), so the cost of creating the process counts as start-up.
    const qint64 startNs = nowNs();
    child.start(QCoreApplication::applicationFilePath(),
        { u"--child"_s, mode, listPath, QString::number(idleSeconds) });
    // The limit is the idle time plus 40 s for everything else: 10 s idle gives 50000 ms.
    if (!child.waitForFinished(int(idleSeconds * 1000) + 40000))
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 5)
        return false;
    figures.mappedMs.append(double(fields.at(0).toLongLong() - startNs) / 1e6);
    figures.paintedMs.append(double(fields.at(1).toLongLong() - startNs) / 1e6);
    figures.rssMib.append(fields.at(2).toDouble() / 1024);
    // CPU milliseconds become seconds, then a share of the idle time: 5 ms over 10 s is 0.05%.
    figures.idleShare.append(100 * fields.at(3).toDouble() / 1e3 / idleSeconds);
    figures.platform = QString::fromLatin1(fields.at(4));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    bench::keepArguments(argc, argv);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Decided before any application object exists, since runChild creates its own and Qt allows
    // one at a time. value() yields an empty string when the argument is absent.
    if (arguments.value(1) == u"--child")
        return runChild(arguments.value(2), arguments.value(3), arguments.value(4).toDouble());

    QCoreApplication app(argc, argv);
    const int runs = int(bench::option(arguments, u"--runs"_s, 5));
    const double idleSeconds = bench::option(arguments, u"--idle"_s, 10);
    QTemporaryDir folder;
    const QString listPath = folder.filePath(u"名单.txt"_s);
    QFile list(listPath);
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    list.write(bench::makeNames(30).join(u'\n').toUtf8());
    // Closing flushes the names to disk before a child opens the list.
    list.close();

    Figures form;
    Figures bare;
    // The subjects alternate, so a change in the machine's load touches both. The first failure
    // ends the benchmark without printing a table.
    for (int run = 0; run < runs; ++run) {
        if (!measureOnce(u"form"_s, listPath, idleSeconds, form)
            || !measureOnce(u"bare"_s, listPath, idleSeconds, bare))
            return 2;
    }
    std::printf("start-up on %s, median of %d runs, idle over %.1f s after 2 s\n",
        qPrintable(form.platform), runs, idleSeconds);
    std::printf("%-12s %10s %10s %10s %10s\n", "subject", "mapped ms", "painted ms", "peak MiB",
        "idle core");
    auto row = [](const char *subject, const Figures &f) {
        std::printf("%-12s %10.1f %10.1f %10.1f %9.3f%%\n", subject, bench::median(f.mappedMs),
            bench::median(f.paintedMs), bench::median(f.rssMib), bench::median(f.idleShare));
    };
    row("Form1", form);
    row("bare Qt", bare);
    // These are ratios of the two medians, not medians of per-run ratios.
    std::printf("Form1 / bare: mapped %.2f, peak memory %.2f\n",
        bench::median(form.mappedMs) / bench::median(bare.mappedMs),
        bench::median(form.rssMib) / bench::median(bare.rssMib));
    return 0;
}
