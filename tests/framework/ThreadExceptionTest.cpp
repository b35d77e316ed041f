#include "framework/Thread.h"

#include "support/EventLoopWaits.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every Yield() switches, so that the threads interleave at each call.
class ThreadExceptionTest : public ::testing::Test
{
protected:
    fw::TimeSlice noSlice{std::chrono::nanoseconds(0)};
    const fw::Seam<fw::TimeSlice>::Override switchAtEveryYield{noSlice};
};

bool finished(const fw::Thread &thread)
{
    return thread.State() == fw::Thread::NotRunning;
}

TEST_F(ThreadExceptionTest, CatchBlocksOfTwoThreadsStayApart)
{
    bool aInCatch = false;
    bool bInCatch = false;
    bool aDone = false;
    std::string aRethrown;
    std::string bRethrown;

    fw::Thread a([&] {
        try {
            throw std::runtime_error("a");
        } catch (const std::exception &) {
            aInCatch = true;
            while (!bInCatch)
                fw::Yield();
            try {
                throw;
            } catch (const std::exception &again) {
                aRethrown = again.what();
            }
        }
        aDone = true;
    });
    fw::Thread b([&] {
        while (!aInCatch)
            fw::Yield();
        try {
            throw std::logic_error("b");
        } catch (const std::exception &) {
            bInCatch = true;
            while (!aDone)
                fw::Yield();
            try {
                throw;
            } catch (const std::exception &again) {
                bRethrown = again.what();
            }
        }
    });
    a.Run();
    b.Run();
    ASSERT_TRUE(WaitUntil([&] { return finished(a) && finished(b); }));
    EXPECT_EQ(aRethrown, "a");
    EXPECT_EQ(bRethrown, "b");
}

// A thread that yields while its own exception unwinds the stack must not
// keep another thread from being killed.
TEST_F(ThreadExceptionTest, KillWorksWhileAnotherThreadIsSuspendedMidUnwind)
{
    bool suspendedInUnwind = false;
    bool release = false;
    struct YieldWhileUnwinding
    {
        bool &suspended;
        bool &release;
        ~YieldWhileUnwinding()
        {
            suspended = true;
            while (!release)
                fw::Yield();
        }
    };
    fw::Thread thrower([&] {
        const YieldWhileUnwinding guard{suspendedInUnwind, release};
        throw std::runtime_error("thrown while another thread is killed");
    });

    bool killRequested = false;
    bool spunAfterKill = false;
    bool pastLoop = false;
    fw::Thread victim([&] {
        int iterationsAfterKill = 0;
        for (;;) {
            if (killRequested && ++iterationsAfterKill > 1000) {
                spunAfterKill = true; // the kill never took effect
                return;
            }
            fw::Yield();
        }
        pastLoop = true;
    });

    victim.Run();
    thrower.Run();
    ASSERT_TRUE(WaitUntil([&] { return suspendedInUnwind; }));
    killRequested = true;
    victim.Kill();
    EXPECT_TRUE(finished(victim));
    EXPECT_FALSE(spunAfterKill);
    EXPECT_FALSE(pastLoop);

    release = true;
    ASSERT_TRUE(WaitUntil([&] { return finished(thrower); }));
    ASSERT_EQ(Recorder().messages.size(), 1);
    EXPECT_TRUE(Recorder().messages.first().contains(QStringLiteral("thrown while another thread is killed")));
}

} // namespace
