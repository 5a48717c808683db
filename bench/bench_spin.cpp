// Spinning, measured: the real main window against a bare Qt window whose 10 ms timer sets
// a plain QLabel in the same font, the floor of what Qt itself costs.
//   bench_spin [--seconds S] [--names N]
#include "app/unit1.h"
#include "benchsupport.h"
#include "platform/application.h"
#include "platform/mnemoniclabel.h"
#include "platform/pushbutton.h"
#include "platform/randomsource.h"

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

void print(const char *subject, int names, const SpinFigures &f)
{
    const double ticks = f.intervalsMs.size() + 1;
    std::printf("%-18s %9d %8.1f %8.2f %7.2f %7.2f %9.3f %6.1f%% %7.2f\n", subject, names,
                ticks / f.seconds, bench::median(f.intervalsMs), bench::percentile(f.intervalsMs, 0.99),
                bench::percentile(f.intervalsMs, 1.0), f.cpuMs / ticks, 100 * f.cpuMs / 1e3 / f.seconds,
                f.paints / ticks);
}

SpinFigures spinBareLabel(const QFont &font, const QStringList &names, double seconds)
{
    QWidget window;
    window.setFixedSize(325, 167);
    auto *const label = new QLabel(u"转转转"_s, &window);
    label->setGeometry(0, 0, 325, 97);
    label->setFont(font);
    QPalette fuchsia = label->palette();
    fuchsia.setColor(QPalette::WindowText, QColor(255, 0, 255));
    label->setPalette(fuchsia);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    platform::ClockSeededRandom random;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, label,
                     [&] { label->setText(names.at(random.below(int(names.size())))); });
    timer.start();
    return measure(&timer, label, seconds);
}

SpinFigures spinForm(const QStringList &names, double seconds, QFont *font)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"名单.txt"_s);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(names.join(u'\n').toUtf8());
    file.close();

    platform::ClockSeededRandom random;
    TForm1 form({ path, &random });
    *font = form.Label1->font();
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    form.Button1->click();
    while (!form.Timer1->isActive())
        QCoreApplication::processEvents();
    SpinFigures figures = measure(form.Timer1, form.Label1, seconds);
    form.Button1->click();
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const double seconds = bench::option(arguments, u"--seconds"_s, 10);
    const int bigPool = int(bench::option(arguments, u"--big"_s, 1000000));

    const QStringList names = bench::makeNames(30);
    std::printf("spin on %s for %.1f s a run\n", qPrintable(QGuiApplication::platformName()), seconds);
    std::printf("%-18s %9s %8s %8s %7s %7s %9s %7s %7s\n", "subject", "names", "ticks/s",
                "median", "p99", "max", "cpu/tick", "core", "paints");
    std::printf("%-18s %9s %8s %8s %7s %7s %9s %7s %7s\n", "", "", "", "ms", "ms", "ms", "ms", "", "/tick");
    QFont font;
    const SpinFigures form = spinForm(names, seconds, &font);
    print("Form1", int(names.size()), form);
    const SpinFigures bare = spinBareLabel(font, names, seconds);
    print("bare QLabel", int(names.size()), bare);
    if (bigPool > 0)
        print("Form1, big pool", bigPool, spinForm(bench::makeNames(bigPool), seconds, &font));

    auto cpuPerTick = [](const SpinFigures &f) { return f.cpuMs / (f.intervalsMs.size() + 1); };
    std::printf("cpu per tick, Form1 / bare QLabel: %.2f\n", cpuPerTick(form) / cpuPerTick(bare));
    return 0;
}
