#include "framework/Thread.h"

#include "support/RecordingDesktop.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Counts destructions, to show that a killed thread's stack was unwound.
struct UnwindProbe
{
    explicit UnwindProbe(int &count) : count(count) {}
    ~UnwindProbe() { ++count; }
    int &count;
};

// A thread that loops until killed and notes how far it got.
struct EndlessLoop
{
    int iterations = 0;
    int unwound = 0;
    int starts = 0;
    bool pastLoop = false;
    fw::Thread thread{[this] {
        ++starts;
        const UnwindProbe probe(unwound);
        for (;;) {
            ++iterations;
            fw::Yield();
        }
        pastLoop = true;
    }};
};

TEST(Thread, RunsToTheEndThroughTheEventLoop)
{
    int iterations = 0;
    fw::Thread thread([&] {
        for (int i = 0; i < 200; ++i) {
            ++iterations;
            fw::Yield();
        }
    });
    EXPECT_EQ(thread.State(), fw::Thread::NotRunning);
    thread.Run();
    EXPECT_EQ(thread.State(), fw::Thread::Running);
    EXPECT_EQ(iterations, 0) << "the body starts on the event loop, not inside Run()";
    ASSERT_TRUE(WaitUntil([&] { return thread.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(iterations, 200);
}

TEST(Thread, CurrentNamesTheThreadWhoseCodeRuns)
{
    fw::Thread *seen = nullptr;
    fw::Thread thread;
    thread.SetBody([&] { seen = fw::Thread::Current(); });
    thread.Run();
    ASSERT_TRUE(WaitUntil([&] { return thread.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(seen, &thread);
    EXPECT_EQ(fw::Thread::Current(), nullptr);
}

TEST(Thread, SlicesOfTwoThreadsInterleave)
{
    // Each thread notes its turns until four have been noted; the clock only
    // keeps a scheduler that never switches from looping forever.
    QString log;
    QElapsedTimer clock;
    clock.start();
    auto body = [&](QChar mark) {
        return [&, mark] {
            while (log.size() < 4 && clock.elapsed() < 5000) {
                if (!log.endsWith(mark))
                    log += mark;
                fw::Yield();
            }
        };
    };
    fw::Thread first(body(u'a'));
    fw::Thread second(body(u'b'));
    first.Run();
    second.Run();
    ASSERT_TRUE(WaitUntil([&] {
        return first.State() == fw::Thread::NotRunning && second.State() == fw::Thread::NotRunning;
    }));
    EXPECT_GE(log.size(), 4) << qPrintable(log);
}

TEST(Thread, YieldOnTheEventLoopRunsSlicesOfThreads)
{
    EndlessLoop loop;
    loop.thread.Run();
    QElapsedTimer clock;
    clock.start();
    while (loop.iterations == 0 && clock.elapsed() < 5000)
        fw::Yield(); // no event processing here
    EXPECT_GT(loop.iterations, 0);
}

TEST(Thread, KillOfASuspendedThreadUnwindsItAtOnce)
{
    EndlessLoop loop;
    loop.thread.Run();
    ASSERT_TRUE(WaitUntil([&] { return loop.iterations > 0; }));

    loop.thread.Kill();
    EXPECT_EQ(loop.unwound, 1);
    EXPECT_EQ(loop.thread.State(), fw::Thread::NotRunning);

    const int iterations = loop.iterations;
    PumpEvents(20);
    EXPECT_EQ(loop.iterations, iterations);
    EXPECT_FALSE(loop.pastLoop);
}

TEST(Thread, KillBeforeTheFirstSliceRunsNothing)
{
    EndlessLoop loop;
    loop.thread.Run();
    loop.thread.Kill();
    PumpEvents(20);
    EXPECT_EQ(loop.starts, 0);
    EXPECT_EQ(loop.thread.State(), fw::Thread::NotRunning);
}

TEST(Thread, SelfKillUnwindsAtTheNextYield)
{
    int unwound = 0;
    bool beforeYield = false;
    bool afterYield = false;
    fw::Thread thread;
    thread.SetBody([&] {
        const UnwindProbe probe(unwound);
        thread.Kill();
        beforeYield = true;
        fw::Yield();
        afterYield = true;
    });
    thread.Run();
    ASSERT_TRUE(WaitUntil([&] { return thread.State() == fw::Thread::NotRunning; }));
    PumpEvents(5);
    EXPECT_TRUE(beforeYield);
    EXPECT_FALSE(afterYield);
    EXPECT_EQ(unwound, 1);
}

TEST(Thread, DoEventsOnAThreadRunsOtherThreadsButNeverItself)
{
    // Each pump of outer fires the scheduler's timer; a thread already on the
    // chain of resumes must not be resumed from it (which would start its
    // body a second time).
    int outerStarts = 0;
    int outerIterations = 0;
    int otherDuringPumps = 0;
    EndlessLoop other;
    fw::Thread outer([&] {
        ++outerStarts;
        for (int i = 0; i < 5; ++i) {
            ++outerIterations;
            const int before = other.iterations;
            fw::DoEvents(10);
            otherDuringPumps += other.iterations - before;
            fw::Yield();
        }
    });
    outer.Run();
    other.thread.Run();
    ASSERT_TRUE(WaitUntil([&] { return outer.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(outerStarts, 1);
    EXPECT_EQ(outerIterations, 5);
    EXPECT_GT(otherDuringPumps, 0);
}

TEST(Thread, DoEventsOfTheOnlyThreadDoesNotReenterIt)
{
    int starts = 0;
    fw::Thread thread([&] {
        ++starts;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20)
            fw::DoEvents(2);
    });
    thread.Run();
    ASSERT_TRUE(WaitUntil([&] { return thread.State() == fw::Thread::NotRunning; }));
    EXPECT_EQ(starts, 1);
}

TEST(Thread, KillFromInsideANestedPumpChain)
{
    // outer pumps; inside its pump the killer gets a slice and kills both a
    // suspended thread and outer itself, which resumed it.
    int outerUnwound = 0;
    bool outerPastLoop = false;
    bool outerPumping = false;
    bool killed = false;
    EndlessLoop victim;
    fw::Thread outer([&] {
        const UnwindProbe probe(outerUnwound);
        for (;;) {
            outerPumping = true;
            fw::DoEvents(5);
            outerPumping = false;
            fw::Yield();
        }
        outerPastLoop = true;
    });
    fw::Thread killer([&] {
        while (!outerPumping || victim.iterations == 0)
            fw::Yield();
        victim.thread.Kill();
        EXPECT_EQ(victim.unwound, 1) << "a suspended thread unwinds inside Kill()";
        outer.Kill();
        EXPECT_EQ(outerUnwound, 0) << "a resumer unwinds only when its code runs again";
        killed = true;
    });
    victim.thread.Run();
    outer.Run();
    killer.Run();
    ASSERT_TRUE(WaitUntil([&] { return killed && outer.State() == fw::Thread::NotRunning; }));
    ASSERT_TRUE(WaitUntil([&] { return outerUnwound == 1; }));
    EXPECT_FALSE(outerPastLoop);
    EXPECT_FALSE(victim.pastLoop);
    EXPECT_EQ(victim.thread.State(), fw::Thread::NotRunning);
}

TEST(Thread, RunAfterKillStartsAFreshRun)
{
    EndlessLoop loop;
    loop.thread.Run();
    ASSERT_TRUE(WaitUntil([&] { return loop.iterations > 0; }));
    loop.thread.Kill();
    loop.thread.Run();
    EXPECT_EQ(loop.thread.State(), fw::Thread::Running);
    ASSERT_TRUE(WaitUntil([&] { return loop.starts == 2; }));
    EXPECT_EQ(loop.unwound, 1);
    loop.thread.Kill();
    EXPECT_EQ(loop.unwound, 2);
}

// A completion on one thread kills its successor, which still runs from an
// earlier start, and runs it again: the successor may be suspended or may be
// the very thread whose pump gave the completion its slice.
TEST(Thread, ACompletionRestartsItsSuccessor)
{
    for (const bool successorPumps : {false, true}) {
        SCOPED_TRACE(successorPumps ? "successor on the chain" : "successor suspended");
        int starts = 0;
        int unwound = 0;
        bool pumping = false;
        bool pastLoop = false;
        fw::Thread successor([&] {
            ++starts;
            const UnwindProbe probe(unwound);
            for (;;) {
                pumping = successorPumps;
                if (successorPumps)
                    fw::DoEvents(5);
                pumping = false;
                fw::Yield();
                if (starts == 2)
                    return; // the second run ends on its own
            }
            pastLoop = true;
        });
        bool completed = false;
        fw::Thread completion([&] {
            while (starts == 0 || (successorPumps && !pumping))
                fw::Yield();
            if (successor.State() == fw::Thread::Running)
                successor.Kill();
            successor.Run();
            EXPECT_EQ(successor.State(), fw::Thread::Running);
            completed = true;
        });
        successor.Run();
        completion.Run();
        ASSERT_TRUE(WaitUntil([&] { return completed && starts == 2; }));
        ASSERT_TRUE(WaitUntil([&] { return successor.State() == fw::Thread::NotRunning; }));
        EXPECT_EQ(unwound, 2); // the killed run and the one that returned
        EXPECT_FALSE(pastLoop);
    }
}

TEST(Thread, AnExceptionLeavingTheBodyReachesTheHandler)
{
    struct Case
    {
        std::function<void()> body;
        const char *named;
    };
    const Case cases[] = {
        {[] { throw std::runtime_error("disk on fire"); }, "std::runtime_error (disk on fire)"},
        {[] { throw 42; }, "int"},
    };
    for (const Case &testCase : cases) {
        Recorder().messages.clear();
        int unwound = 0;
        fw::Thread thread([&] {
            const UnwindProbe probe(unwound);
            fw::Yield();
            testCase.body();
        });
        thread.Run();
        ASSERT_TRUE(WaitUntil([&] { return thread.State() == fw::Thread::NotRunning; }));
        ASSERT_EQ(Recorder().messages.size(), 1);
        EXPECT_TRUE(Recorder().messages.first().contains(QLatin1String(testCase.named)))
            << qPrintable(Recorder().messages.first());
        EXPECT_EQ(unwound, 1);
    }
}

TEST(Thread, DestroyingARunningThreadKillsIt)
{
    int unwound = 0;
    int iterations = 0;
    auto thread = std::make_unique<fw::Thread>([&] {
        const UnwindProbe probe(unwound);
        for (;;) {
            ++iterations;
            fw::Yield();
        }
    });
    thread->Run();
    ASSERT_TRUE(WaitUntil([&] { return iterations > 0; }));
    thread.reset();
    EXPECT_EQ(unwound, 1);
    PumpEvents(10);
}

TEST(Thread, AThreadStackHoldsDeepCalls)
{
    // Message boxes and nested loops need room; 200 KiB of locals must fit.
    bool done = false;
    fw::Thread thread([&] {
        std::function<int(int)> recurse = [&](int depth) {
            volatile char buffer[1024];
            buffer[0] = char(depth);
            fw::Yield();
            return depth == 0 ? buffer[0] : recurse(depth - 1) + buffer[0];
        };
        recurse(200);
        done = true;
    });
    thread.Run();
    ASSERT_TRUE(WaitUntil([&] { return thread.State() == fw::Thread::NotRunning; }));
    EXPECT_TRUE(done);
}

} // namespace
