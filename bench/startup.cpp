// Start-up time of the program, German and English editions, against a bare
// Qt program built on its own (bench/bare: Qt Widgets only, one frameless
// 300 x 46 window holding a line edit), in pairs measured one right after
// the other in one run.
//
// Each start is a child process exec'd as a desktop starts it: the program's
// own executable (build/bin/vocabularista-de or -en, in place, so that it
// finds and loads its edition data from the build's Resources folder: word
// list database, synonym-group file, translations, pictures; and the system's
// Hunspell dictionaries as far as it loads them at start) or the bare one,
// with the same environment, on a virtual X display (Xvfb) that this
// benchmark starts. The benchmark is an X client of that display too and
// watches for the child's window being mapped. The time of a start runs from
// just before the exec to the moment the benchmark learns of the map: process
// start, dynamic linking, the application object, the start-up sequence up
// to showing the search window.
//
// Every child has a HOME that an earlier start has already given its
// preferences file (a usual start, not the first one). Within a pair the
// order alternates, so that neither program always follows the other's exit.
// Left out: what follows the map (for the program the creation of the hidden
// drawer and the first paint, for both the first paint), the window manager
// (Xvfb has none), and the child's exit.

#include "support/Children.h"
#include "support/Measure.h"
#include "support/Program.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

struct Pairs
{
    std::vector<double> bareMs;
    std::vector<double> programMs;
};

struct Setting
{
    bench::ChildDesktop desktop;
    std::map<QString, Pairs> pairs;
};

Setting *gSetting = nullptr;

double msToMap(const QString &program)
{
    const qint64 nanoseconds = bench::TimeToMap(program, gSetting->desktop);
    return nanoseconds < 0 ? -1 : double(nanoseconds) / 1e6;
}

void measure(benchmark::State &state, const QString &edition, const QString &program)
{
    Pairs &pairs = gSetting->pairs[edition];
    for (auto _ : state) {
        const bool bareFirst = pairs.programMs.size() % 2 == 0;
        const double first = msToMap(bareFirst ? bench::Programs::Bare() : program);
        const double second = msToMap(bareFirst ? program : bench::Programs::Bare());
        if (first < 0 || second < 0) {
            state.SkipWithError("a child did not show its window");
            break;
        }
        const double bare = bareFirst ? first : second;
        const double ms = bareFirst ? second : first;
        pairs.bareMs.push_back(bare);
        pairs.programMs.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        state.counters["bare_ms"] = bare;
        state.counters["ratio"] = ms / bare;
    }
}

void BM_StartupGerman(benchmark::State &state)
{
    measure(state, QStringLiteral("German"), bench::Programs::German());
}

void BM_StartupEnglish(benchmark::State &state)
{
    measure(state, QStringLiteral("English"), bench::Programs::English());
}

// One pair per repetition, so that the median is reported beside the mean:
// a start now and then takes several times as long as usual.
void twentyOnePairs(benchmark::internal::Benchmark *benchmark)
{
    benchmark->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(21)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_StartupGerman)->Apply(twentyOnePairs);
BENCHMARK(BM_StartupEnglish)->Apply(twentyOnePairs);

double median(const std::vector<double> &values)
{
    return bench::Percentile(values, 0.5);
}

void printSummary(const std::map<QString, Pairs> &allPairs)
{
    std::printf("\nMedians, ms from the exec to the mapped window:\n");
    for (const auto &[edition, pairs] : allPairs) {
        const double bare = median(pairs.bareMs);
        const double program = median(pairs.programMs);
        std::printf("  %-8s %6.1f ms   bare %6.1f ms   ratio %.2f x   (%zu pairs)\n", qPrintable(edition),
                    program, bare, program / bare, pairs.programMs.size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qunsetenv("XDG_CONFIG_HOME");
    QCoreApplication app(argc, argv);
    Setting setting;
    if (!bench::StartEachProgramOnce(setting.desktop))
        return 1;
    gSetting = &setting;
    const int status = bench::RunBenchmarks(argc, argv);
    printSummary(setting.pairs);
    return status;
}
