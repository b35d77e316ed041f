// Start-up time of the program against a bare Qt program that shows one
// frameless window, measured side by side.
//
// Both run as child processes of this benchmark (the same executable, in a
// child mode, so that both pay for the same binary and libraries), on the
// offscreen platform, from a temporary copy without a Resources folder (no
// edition data), with an empty temporary HOME (the first start, which creates
// the preferences file) or with a HOME kept from an earlier start (a usual
// start, which only opens it). The
// parent reads the monotonic clock just before it starts the child; the
// child prints the monotonic clock once its start-up is done:
//   program:  right after the last step of App::Open (the real start-up code,
//             RunVocabularista, with the real subsystems connected);
//   baseline: after QApplication, one frameless 300 x 46 window shown and
//             one turn of the event loop;
//   baseline with a text field: the same window holding one line edit, so
//             that it pays for the font system as the search window does.
// The iteration time is the difference of the two clock readings.

#include "support/Program.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr const char *kProgramMode = "--startup-program";
constexpr const char *kBaselineMode = "--startup-baseline";
constexpr const char *kTextBaselineMode = "--startup-baseline-text";

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void reportReady()
{
    std::printf("%lld\n", static_cast<long long>(monotonicNanoseconds()));
    std::fflush(stdout);
}

// The program's own subsystems; the last step of App::Open also reports.
class ReportingSubsystems : public ProgramSubsystems
{
public:
    void CreateResultWin() override
    {
        ProgramSubsystems::CreateResultWin();
        reportReady();
        App::Instance()->Quit(0);
    }
};

int runProgram(int &argc, char **argv)
{
    ReportingSubsystems subsystems;
    return RunVocabularista(argc, argv, QStringLiteral("Vocabularista 1.0 English"), subsystems);
}

int runBaseline(int &argc, char **argv, bool withTextField)
{
    QApplication qtApp(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(300, 46);
    if (withTextField)
        (new QLineEdit(&window))->setGeometry(5, 20, 269, 22); // owned by the window
    window.show();
    QTimer::singleShot(0, [] {
        reportReady();
        QCoreApplication::quit();
    });
    return qtApp.exec();
}

// A copy of this executable in bin/ of a temporary tree without Resources.
class ChildSetup
{
public:
    ChildSetup()
    {
        QDir(m_tree.path()).mkpath(QStringLiteral("bin"));
        m_executable = m_tree.filePath(QStringLiteral("bin/bench_startup"));
        QFile::copy(QCoreApplication::applicationFilePath(), m_executable);
        QFile::setPermissions(m_executable, QFile::permissions(m_executable) | QFile::ExeOwner);
    }

    // Nanoseconds from the start of the child to its report; -1 on failure.
    // Without a home folder the child gets a new, empty one.
    qint64 run(const char *mode, const QTemporaryDir *keptHome = nullptr) const
    {
        QTemporaryDir freshHome;
        const QTemporaryDir &home = keptHome ? *keptHome : freshHome;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess child;
        child.setProcessEnvironment(environment);
        child.setStandardErrorFile(QProcess::nullDevice());
        const qint64 start = monotonicNanoseconds();
        child.start(m_executable, {QString::fromLatin1(mode)});
        if (!child.waitForFinished(30000) || child.exitCode() != 0)
            return -1;
        bool ok = false;
        const qint64 ready = child.readAllStandardOutput().trimmed().toLongLong(&ok);
        return ok ? ready - start : -1;
    }

    // The HOME of the usual starts, whose preferences an earlier start made.
    const QTemporaryDir usualHome;

private:
    QTemporaryDir m_tree;
    QString m_executable;
};

const ChildSetup *gChildren = nullptr;

void measure(benchmark::State &state, const char *mode, const QTemporaryDir *keptHome = nullptr)
{
    for (auto _ : state) {
        const qint64 nanoseconds = gChildren->run(mode, keptHome);
        if (nanoseconds < 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(double(nanoseconds) / 1e9);
    }
}

void BM_StartupBaseline(benchmark::State &state)
{
    measure(state, kBaselineMode);
}

void BM_StartupBaselineWithTextField(benchmark::State &state)
{
    measure(state, kTextBaselineMode);
}

void BM_StartupProgram(benchmark::State &state)
{
    measure(state, kProgramMode);
}

void BM_StartupProgramUsual(benchmark::State &state)
{
    measure(state, kProgramMode, &gChildren->usualHome);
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

BENCHMARK(BM_StartupBaseline)->Apply(thirtyStarts);
BENCHMARK(BM_StartupBaselineWithTextField)->Apply(thirtyStarts);
BENCHMARK(BM_StartupProgram)->Apply(thirtyStarts);
BENCHMARK(BM_StartupProgramUsual)->Apply(thirtyStarts);
BENCHMARK(BM_StartupBaseline)->Apply(thirtyStarts);
BENCHMARK(BM_StartupBaselineWithTextField)->Apply(thirtyStarts);
BENCHMARK(BM_StartupProgram)->Apply(thirtyStarts);
BENCHMARK(BM_StartupProgramUsual)->Apply(thirtyStarts);

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], kProgramMode) == 0)
        return runProgram(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kBaselineMode) == 0)
        return runBaseline(argc, argv, false);
    if (argc > 1 && std::strcmp(argv[1], kTextBaselineMode) == 0)
        return runBaseline(argc, argv, true);

    QCoreApplication app(argc, argv);
    ChildSetup children;
    gChildren = &children;
    children.run(kProgramMode, &children.usualHome); // creates the preferences of the usual starts
    return bench::RunBenchmarks(argc, argv);
}
