#include "framework/Thread.h"
#include "framework/Timer.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Notes when a timer fires, in milliseconds since the fixture began.
class TimerTest : public ::testing::Test
{
protected:
    TimerTest() { clock.start(); }

    std::function<void()> recorder()
    {
        return [this] { fired.append(clock.elapsed()); };
    }

    QElapsedTimer clock;
    QList<qint64> fired;
};

TEST_F(TimerTest, SingleShotFiresOnceAndTurnsItselfOff)
{
    fw::Timer timer(recorder());
    timer.SetPeriod(20);
    timer.SetMode(fw::Timer::ModeSingle);
    ASSERT_TRUE(WaitUntil([&] { return !fired.isEmpty(); }));
    EXPECT_EQ(timer.Mode(), fw::Timer::ModeOff);
    PumpEvents(60);
    EXPECT_EQ(fired.size(), 1);
    EXPECT_GE(fired.first(), 20);
}

TEST_F(TimerTest, RepeatingFiresUntilSwitchedOff)
{
    fw::Timer timer(recorder());
    timer.SetPeriod(10);
    timer.SetMode(fw::Timer::ModeMultiple);
    ASSERT_TRUE(WaitUntil([&] { return fired.size() >= 3; }));
    EXPECT_EQ(timer.Mode(), fw::Timer::ModeMultiple);
    timer.SetMode(fw::Timer::ModeOff);
    const auto count = fired.size();
    PumpEvents(40);
    EXPECT_EQ(fired.size(), count);
}

TEST_F(TimerTest, ANewPeriodOrModeWithoutOnTurnsNothingOn)
{
    fw::Timer timer(recorder());
    timer.SetPeriod(5);
    timer.SetMode(fw::Timer::ModeOff);
    PumpEvents(30);
    EXPECT_TRUE(fired.isEmpty());
}

// Each way of re-arming restarts the countdown from the moment it happens.
TEST_F(TimerTest, RearmingRestartsTheCountdown)
{
    const std::pair<const char *, std::function<void(fw::Timer &)>> rearms[] = {
        {"SetMode(1)", [](fw::Timer &timer) { timer.SetMode(fw::Timer::ModeSingle); }},
        {"Reset()", [](fw::Timer &timer) { timer.Reset(); }},
        {"SetPeriod()", [](fw::Timer &timer) { timer.SetPeriod(60); }},
    };
    for (const auto &[name, rearm] : rearms) {
        SCOPED_TRACE(name);
        fired.clear();
        fw::Timer timer(recorder());
        timer.SetPeriod(60);
        timer.SetMode(fw::Timer::ModeSingle);
        // Sleeping, not pumping: however long a busy machine oversleeps,
        // the first countdown cannot end before the re-arm.
        QThread::msleep(30);
        ASSERT_TRUE(fired.isEmpty());
        const qint64 rearmedAt = clock.elapsed();
        rearm(timer);
        ASSERT_TRUE(WaitUntil([&] { return !fired.isEmpty(); }));
        EXPECT_GE(fired.first() - rearmedAt, 60);
    }
}

TEST_F(TimerTest, AnActionMayStartItsSingleShotAgain)
{
    fw::Timer timer;
    timer.SetAction([&] {
        fired.append(clock.elapsed());
        EXPECT_EQ(timer.Mode(), fw::Timer::ModeOff);
        if (fired.size() < 3)
            timer.SetMode(fw::Timer::ModeSingle);
    });
    timer.SetPeriod(5);
    timer.SetMode(fw::Timer::ModeSingle);
    ASSERT_TRUE(WaitUntil([&] { return fired.size() == 3; }));
    PumpEvents(20);
    EXPECT_EQ(fired.size(), 3);
}

TEST_F(TimerTest, FiresWhileThreadsLoopYielding)
{
    auto spin = [] {
        for (;;)
            fw::Yield();
    };
    fw::Thread first(spin);
    fw::Thread second(spin);
    first.Run();
    second.Run();
    fw::Timer timer(recorder());
    timer.SetPeriod(10);
    timer.SetMode(fw::Timer::ModeMultiple);
    ASSERT_TRUE(WaitUntil([&] { return fired.size() >= 10; }));
    // Nine periods take 90 ms. A busy machine delays firings by tens of
    // milliseconds; a timer starved by the threads' slices falls far behind.
    EXPECT_LT(fired.last() - fired.first(), 9 * 10 * 5);
    EXPECT_EQ(first.State(), fw::Thread::Running);
}

} // namespace
