#include "framework/Thread.h"
#include "framework/Timer.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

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

// A clock that stands still until the test moves it.
class HandClock : public fw::TimerClock
{
public:
    TimePoint Now() override { return now; }

    static TimePoint At(int milliseconds) { return TimePoint(std::chrono::milliseconds(milliseconds)); }

    TimePoint now = At(0);

private:
    const fw::Seam<fw::TimerClock>::Override m_installed{*this};
};

// The schedule of a repeating timer counts from its previous due time, so a
// late firing does not shift the ones after it; periods missed entirely are
// dropped. Each firing moves the clock to where the next one is to happen,
// so the real event loop only decides when, never what, the timer computes.
TEST_F(TimerTest, RepeatingKeepsItsScheduleOnTheClock)
{
    HandClock clock;
    const struct
    {
        int firesAt;
        int nextDue;
    } steps[] = {
        {27, 40},   // 7 ms late: the next one is still due at 40
        {95, 100},  // 60 and 80 were missed
        {100, 120}, // right on time
    };
    fw::Timer timer;
    QList<fw::TimerClock::TimePoint> due;
    timer.SetAction([&] {
        due.append(timer.DueTime());
        if (due.size() < qsizetype(std::size(steps)))
            clock.now = HandClock::At(steps[due.size()].firesAt);
    });
    timer.SetPeriod(20);
    timer.SetMode(fw::Timer::ModeMultiple);
    EXPECT_EQ(timer.DueTime(), HandClock::At(20));
    clock.now = HandClock::At(steps[0].firesAt);
    ASSERT_TRUE(WaitUntil([&] { return due.size() == qsizetype(std::size(steps)); }));
    timer.SetMode(fw::Timer::ModeOff);
    for (std::size_t i = 0; i < std::size(steps); ++i)
        EXPECT_EQ(due.at(i), HandClock::At(steps[i].nextDue)) << "firing " << i + 1 << " at " << steps[i].firesAt;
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

// A repeating timer fires while two threads spin in loops that only yield,
// and they go on spinning between its firings. The event loop gets its turn
// after every slice, so no more slices run between two firings than fit
// into one period (and the millisecond a timer rounds up to), each lasting
// its full time slice at least, and the one under way when the timer falls
// due. Counted in slices rather than milliseconds: a busy machine stretches
// slices and periods alike.
TEST_F(TimerTest, FiresWhileThreadsLoopYielding)
{
    int slices = 0;
    const void *lastRunner = nullptr; // a thread that finds another one here has begun a slice
    QList<int> slicesAtFiring;
    constexpr int kPeriod = 10;
    fw::Timer timer([&] {
        slicesAtFiring.append(slices);
        lastRunner = nullptr;
    });
    const auto spin = [&](const void *self) {
        return [&, self] {
            for (;;) {
                if (lastRunner != self) {
                    lastRunner = self;
                    ++slices;
                }
                fw::Yield();
            }
        };
    };
    fw::Thread first;
    fw::Thread second;
    first.SetBody(spin(&first));
    second.SetBody(spin(&second));
    first.Run();
    second.Run();
    timer.SetPeriod(kPeriod);
    timer.SetMode(fw::Timer::ModeMultiple);
    ASSERT_TRUE(WaitUntil([&] { return slicesAtFiring.size() >= 10; }));
    timer.SetMode(fw::Timer::ModeOff);

    const std::chrono::duration<double, std::milli> slice = fw::Seam<fw::TimeSlice>::Get().length;
    const int mostPerPeriod = int(std::ceil((kPeriod + 1) / slice.count())) + 1;
    for (qsizetype i = 1; i < slicesAtFiring.size(); ++i) {
        const int between = slicesAtFiring.at(i) - slicesAtFiring.at(i - 1);
        EXPECT_GE(between, 1) << "before firing " << i + 1;
        EXPECT_LE(between, mostPerPeriod) << "before firing " << i + 1;
    }
    EXPECT_EQ(first.State(), fw::Thread::Running);
    EXPECT_EQ(second.State(), fw::Thread::Running);
}

} // namespace
