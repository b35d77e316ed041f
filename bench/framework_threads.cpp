// Costs of the cooperative threads: the Yield() that every loop of the
// program calls, a switch to a thread and back, and how punctual a timer
// stays while threads keep the event loop busy.
//
// Left out: the work a thread does between its yields (the loops here do
// none), and painting: no window is shown.

#include "framework/Thread.h"
#include "framework/Timer.h"
#include "support/Program.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

void runUntilFinished(const fw::Thread &thread)
{
    while (thread.State() == fw::Thread::Running)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The baseline: the clock read that Yield()'s fast path is built around.
void BM_SteadyClockNow(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}
BENCHMARK(BM_SteadyClockNow);

void BM_YieldWithoutSwitchOnEventLoop(benchmark::State &state)
{
    for (auto _ : state)
        fw::Yield();
}
BENCHMARK(BM_YieldWithoutSwitchOnEventLoop);

// The benchmark loop itself runs on a thread; a switch back to the event
// loop falls due every 2 ms and costs little against the ~100,000 calls
// in between.
void BM_YieldWithoutSwitchOnThread(benchmark::State &state)
{
    fw::Thread thread([&state] {
        for (auto _ : state)
            fw::Yield();
    });
    thread.Run();
    runUntilFinished(thread);
}
BENCHMARK(BM_YieldWithoutSwitchOnThread);

// With a slice of zero every Yield() switches: the event loop resumes the
// thread, whose Yield() suspends it back.
void BM_SwitchToThreadAndBack(benchmark::State &state)
{
    fw::TimeSlice noSlice{std::chrono::nanoseconds(0)};
    const fw::Seam<fw::TimeSlice>::Override switchAtEveryYield(noSlice);
    std::int64_t slices = 0;
    fw::Thread thread([&slices] {
        for (;;) {
            ++slices;
            fw::Yield();
        }
    });
    thread.Run();
    for (auto _ : state)
        fw::Yield();
    thread.Kill();
    state.counters["slices_per_iteration"] =
        double(slices) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_SwitchToThreadAndBack);

// A 10 ms repeating timer for 100 periods; the argument is the number of
// threads looping on Yield() meanwhile. Each firing is measured against the
// oldest slot of the schedule (start + k * period) it serves, so a stall
// shows up once, at its size, and the periods it swallowed are dropped as
// the timer drops them.
void BM_TimerLateness(benchmark::State &state)
{
    constexpr qint64 Period = 10'000'000; // ns
    constexpr int Firings = 100;
    const int threadCount = int(state.range(0));
    for (auto _ : state) {
        std::vector<std::unique_ptr<fw::Thread>> threads;
        for (int i = 0; i < threadCount; ++i) {
            threads.push_back(std::make_unique<fw::Thread>([] {
                for (;;)
                    fw::Yield();
            }));
            threads.back()->Run();
        }
        QEventLoop loop;
        QElapsedTimer clock;
        std::vector<double> lateness;
        qint64 nextSlot = 1;
        fw::Timer timer([&] {
            const qint64 now = clock.nsecsElapsed();
            lateness.push_back(double(now - nextSlot * Period) / 1e6);
            nextSlot = std::max(nextSlot + 1, now / Period + 1);
            if (int(lateness.size()) == Firings)
                loop.quit();
        });
        timer.SetPeriod(int(Period / 1'000'000));
        clock.start();
        timer.SetMode(fw::Timer::ModeMultiple);
        loop.exec();
        timer.SetMode(fw::Timer::ModeOff);
        threads.clear();

        double sum = 0;
        for (const double late : lateness)
            sum += std::abs(late);
        state.counters["late_max_ms"] = *std::max_element(lateness.begin(), lateness.end());
        state.counters["late_mean_ms"] = sum / double(lateness.size());
    }
}
BENCHMARK(BM_TimerLateness)
    ->Arg(0)
    ->Arg(2)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::UseOffscreenPlatformByDefault();
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
