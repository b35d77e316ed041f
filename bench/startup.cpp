// Start-up time of the program, German and English editions, against a bare
// Qt program that shows one frameless window holding a line edit, measured
// side by side in one run.
//
// Each start is a child process: this executable in a child mode, run in
// place in the build tree, so that the program finds and loads its edition
// data from the build's Resources folder (word list database, synonym-group
// file, Hunspell dictionaries of the system, translations, pictures). The
// children draw on a virtual X display that this benchmark starts itself
// when Xvfb is installed (`apt-get install xvfb`); otherwise on the offscreen
// platform, which leaves out mapping the window on a real display. Which one
// was used is printed first.
//
// Every child has a HOME that an earlier start has already given its
// preferences file (a usual start, not the first one). The parent reads the
// monotonic clock just before it starts the child; the child reads it at the
// first paint of its window (for the program: the search window, after the
// whole of App::Open, with the real subsystems) and prints it. The iteration
// time is the difference: process start, dynamic linking, the application
// object, the start-up sequence and the first paint. Left out: the exit of
// the child, and the window manager (Xvfb has none).

#include "support/Children.h"
#include "support/Program.h"
#include "ui/SearchWin.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr const char *kChildMode = "--startup-child";
const QString kBaseline = QStringLiteral("baseline");

// The program's own subsystems; the first paint of the search window is the
// end of its start-up.
class ReportingSubsystems : public ProgramSubsystems
{
public:
    void ShowSearchWin() override
    {
        new bench::FirstPaint(SearchWin::Instance(), [] { // owned by the window
            bench::Report(QByteArray::number(bench::MonotonicNanoseconds()));
            App::Instance()->Quit(0);
        });
        ProgramSubsystems::ShowSearchWin();
    }
};

int runProgram(int &argc, char **argv, const QString &edition)
{
    ReportingSubsystems subsystems;
    return RunVocabularista(argc, argv, QStringLiteral("Vocabularista 1.0 ") + edition, subsystems);
}

int runBaseline(int &argc, char **argv)
{
    QApplication qtApp(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(300, 46);
    (new QLineEdit(&window))->setGeometry(5, 20, 269, 22); // owned by the window
    new bench::FirstPaint(&window, [] { // owned by the window
        bench::Report(QByteArray::number(bench::MonotonicNanoseconds()));
        QCoreApplication::quit();
    });
    window.show();
    return qtApp.exec();
}

struct Children
{
    bench::ChildDisplay display;
    bench::ChildHome home;

    // Nanoseconds from the start of the child to the first paint; -1 on failure.
    qint64 run(const QString &what) const
    {
        qint64 start = 0;
        const std::optional<QByteArray> output =
            bench::RunChild({QString::fromLatin1(kChildMode), what}, home, display, &start);
        bool ok = false;
        const qint64 painted = output ? output->trimmed().toLongLong(&ok) : 0;
        return ok ? painted - start : -1;
    }
};

const Children *gChildren = nullptr;

void measure(benchmark::State &state, const QString &what)
{
    for (auto _ : state) {
        const qint64 nanoseconds = gChildren->run(what);
        if (nanoseconds < 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(double(nanoseconds) / 1e9);
    }
}

void BM_StartupBaseline(benchmark::State &state)
{
    measure(state, kBaseline);
}

void BM_StartupGerman(benchmark::State &state)
{
    measure(state, QStringLiteral("Deutsch"));
}

void BM_StartupEnglish(benchmark::State &state)
{
    measure(state, QStringLiteral("English"));
}

// One child per repetition, so that the median is reported beside the mean:
// a start-up now and then takes several times as long as usual.
void thirtyStarts(benchmark::internal::Benchmark *benchmark)
{
    benchmark->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(30)
        ->ReportAggregatesOnly(true);
}

// Twice each, interleaved, so that a change in the machine's load shows as
// a difference between the two rounds rather than between the programs.
BENCHMARK(BM_StartupBaseline)->Apply(thirtyStarts);
BENCHMARK(BM_StartupGerman)->Apply(thirtyStarts);
BENCHMARK(BM_StartupEnglish)->Apply(thirtyStarts);
BENCHMARK(BM_StartupBaseline)->Apply(thirtyStarts);
BENCHMARK(BM_StartupGerman)->Apply(thirtyStarts);
BENCHMARK(BM_StartupEnglish)->Apply(thirtyStarts);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], kChildMode) == 0) {
        const QString what = QString::fromLocal8Bit(argv[2]);
        return what == kBaseline ? runBaseline(argc, argv) : runProgram(argc, argv, what);
    }

    qunsetenv("XDG_CONFIG_HOME");
    QCoreApplication app(argc, argv);
    const Children children;
    gChildren = &children;
    std::printf("Children draw on the %s.\n", qPrintable(children.display.Description()));
    // The first start of each edition writes the rest of its preferences.
    if (children.run(QStringLiteral("Deutsch")) < 0 || children.run(QStringLiteral("English")) < 0) {
        std::fprintf(stderr, "The program did not start; is the edition data in %s?\n",
                     qPrintable(bench::GermanProgram::Resources()));
        return 1;
    }
    return bench::RunBenchmarks(argc, argv);
}
