// How soon a key press reaches the search field while a search for "er" runs
// on the German edition, beside the same figure with no search running,
// measured side by side in one run of the real program.
//
// The program starts as usual (the real subsystems, the German edition's
// data, the offscreen platform, a temporary HOME whose preferences point the
// online services at a local port that refuses them, and a desktop that
// shows no message boxes). Once its start-up is done, the benchmarks run
// inside its event loop. Each press is a key event posted to the search field
// as the window system would deliver it; its latency is the time from the
// post to the field's text change. The presses alternate a letter and
// backspace, so the field keeps "er". While searching, a press is counted
// only when one of the local search threads runs at the moment it is posted;
// a search that has ended is started again between presses. The search timer
// that each press restarts is switched off again between presses, so that it
// never aborts the search under way.
//
// Left out: the window system (the key events are posted to the field, not
// typed through an X server), painting on a screen (the offscreen platform
// draws into memory), and the online answers (their requests are refused at
// once).

#include "framework/Thread.h"
#include "search/PMC.h"
#include "support/Measure.h"
#include "support/Program.h"
#include "support/RecordingDesktop.h"
#include "support/SteppedStartup.h"
#include "ui/SearchWin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPresses = 50;

bool localSearchRunning()
{
    return PMC::gSynonymSearchRunning || PMC::gFragmentSearchRunning || PMC::gSoundexSearchRunning;
}

void pumpUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        fw::DoEvents(10);
}

// Nanoseconds from posting the key to the field's text change; -1 when the
// change did not come within a second.
qint64 pressKey(QLineEdit *field, int key, const QString &text)
{
    QEventLoop loop;
    bool changed = false;
    const QMetaObject::Connection connection = QObject::connect(field, &QLineEdit::textChanged, &loop, [&] {
        changed = true;
        loop.quit();
    });
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    loop.exec();
    const qint64 elapsed = clock.nsecsElapsed();
    QObject::disconnect(connection);
    return changed ? elapsed : -1;
}

void stopSearch()
{
    PMC::SearchAbort();
    pumpUntil([] { return !PMC::IsAnySearchRunning(); }, 15000);
}

void startSearch(SearchWin *window)
{
    stopSearch();
    PMC::gSearchWord.clear();
    window->UserInput()->setText(QStringLiteral("er"));
    window->SearchTimer().SetMode(fw::Timer::ModeOff);
    PMC::SearchNow();
}

void measure(benchmark::State &state, bool whileSearching)
{
    SearchWin *const window = SearchWin::Instance();
    QLineEdit *const field = window->UserInput();
    field->setFocus();
    for (auto _ : state) {
        std::vector<double> latencies;
        int restarts = 0;
        if (whileSearching) {
            startSearch(window);
        } else {
            stopSearch();
            field->setText(QStringLiteral("er"));
        }
        while (int(latencies.size()) < kPresses) {
            if (whileSearching && !localSearchRunning()) {
                if (++restarts > 200) {
                    state.SkipWithError("the search for \"er\" does not run");
                    return;
                }
                startSearch(window);
                continue;
            }
            const bool typing = latencies.size() % 2 == 0;
            const qint64 nanoseconds = typing ? pressKey(field, Qt::Key_X, QStringLiteral("x"))
                                              : pressKey(field, Qt::Key_Backspace, QStringLiteral("\b"));
            window->SearchTimer().SetMode(fw::Timer::ModeOff);
            if (nanoseconds < 0) {
                state.SkipWithError("a key press never reached the field");
                return;
            }
            latencies.push_back(double(nanoseconds) / 1e6);
        }
        double total = 0;
        for (double latency : latencies)
            total += latency;
        state.SetIterationTime(total / 1000.0 / double(latencies.size()));
        state.counters["p50_ms"] = bench::Percentile(latencies, 0.50);
        state.counters["p95_ms"] = bench::Percentile(latencies, 0.95);
        state.counters["max_ms"] = bench::Percentile(latencies, 1.0);
        state.counters["restarts"] = restarts;
    }
    PMC::SearchAbort();
    window->SearchTimer().SetMode(fw::Timer::ModeOff);
}

void BM_KeyPressToField_Idle(benchmark::State &state)
{
    measure(state, false);
}

void BM_KeyPressToField_WhileSearchingEr(benchmark::State &state)
{
    measure(state, true);
}

void fivePasses(benchmark::internal::Benchmark *benchmark)
{
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
}

BENCHMARK(BM_KeyPressToField_Idle)->Apply(fivePasses);
BENCHMARK(BM_KeyPressToField_WhileSearchingEr)->Apply(fivePasses);

// An address at a local port that refuses connections, so that the online
// requests end at once and nothing leaves the machine.
QString closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    return url;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    bench::UseOffscreenPlatformByDefault();
    benchmark::Initialize(&argc, argv);
    // Boxes and beeps would block or disturb an unattended run.
    RecordingDesktop quiet;
    const fw::Seam<fw::Desktop::Backend>::Override quietInstalled(quiet);

    {
        // The preferences need the application's folders, hence a first,
        // bare application object that is gone before the program's own.
        int bareArgc = 1;
        QCoreApplication bare(bareArgc, argv);
        PointServicesAt(closedPort());
    }
    // The program's own start-up; its last step hands over to the benchmarks.
    SteppedSubsystems subsystems([] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
    return RunVocabularista(argc, argv, QStringLiteral("Vocabularista 1.0 Deutsch"), subsystems);
}
