#include "framework/Memory.h"

#include "support/EventLoopWaits.h"

#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

using namespace std::chrono_literals;

namespace {

QElapsedTimer &testClock()
{
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started;
}

// When the heap was trimmed, in milliseconds on testClock().
QList<qint64> gTrims;

} // namespace

// This test program's malloc_trim, in place of the C library's: it notes the
// call and leaves the heap as it is.
extern "C" int malloc_trim(std::size_t) noexcept
{
    gTrims.append(testClock().elapsed());
    return 0;
}

namespace {

// The pages go back at the end of the wait only if the program is still
// idle then; the condition is asked at that moment, once.
TEST(Memory, FreePagesGoBackOnlyIfStillIdleAtTheEndOfTheWait)
{
    const struct
    {
        const char *name;
        bool stillIdle;
        qsizetype trims;
    } cases[] = {
        {"idle", true, 1},
        {"a search has begun meanwhile", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gTrims.clear();
        int asked = 0;
        fw::Memory::ReturnFreePagesWhenIdle(20ms, [&] {
            ++asked;
            return c.stillIdle;
        });
        EXPECT_TRUE(gTrims.isEmpty()) << "not before the wait";
        ASSERT_TRUE(WaitUntil([&] { return asked > 0 || !gTrims.isEmpty(); }));
        PumpEvents(40);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(gTrims.size(), c.trims);
    }
}

// A later call starts the wait anew, with its own condition: a search that
// ends shortly after the last one postpones the return.
TEST(Memory, EachCallStartsTheWaitAnew)
{
    gTrims.clear();
    constexpr auto kIdle = 200ms;
    fw::Memory::ReturnFreePagesWhenIdle(kIdle, [] { return false; });
    // Sleeping, not pumping: however long a busy machine oversleeps, the
    // first wait cannot end before the second call.
    QThread::msleep(120);
    const qint64 secondCall = testClock().elapsed();
    fw::Memory::ReturnFreePagesWhenIdle(kIdle, [] { return true; });
    ASSERT_TRUE(WaitUntil([] { return !gTrims.isEmpty(); }));
    PumpEvents(40);
    ASSERT_EQ(gTrims.size(), 1);
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(gTrims.first() - secondCall, kIdle.count() * 9 / 10);
}

// What is handed over for release is freed once the event loop gets round
// to it, and only while nothing new has begun; a later hand-over replaces a
// pending one.
TEST(Memory, ReleaseOnNextPassWaitsForTheEventLoopAndForIdleness)
{
    QStringList released;
    const auto release = [&released](const char *what) {
        return [&released, what] { released.append(QString::fromUtf8(what)); };
    };
    bool idle = true;
    const auto stillIdle = [&idle] { return idle; };

    fw::Memory::ReleaseOnNextPass(release("first"), stillIdle);
    EXPECT_TRUE(released.isEmpty()) << "nothing is freed inside the call";
    EXPECT_TRUE(WaitUntil([&released] { return !released.isEmpty(); }));
    EXPECT_EQ(released, QStringList({QStringLiteral("first")}));

    fw::Memory::ReleaseOnNextPass(release("while busy"), stillIdle);
    idle = false;
    PumpEvents(20);
    EXPECT_EQ(released.size(), 1) << "work that has begun meanwhile is not held up";

    idle = true;
    fw::Memory::ReleaseOnNextPass(release("replaced"), stillIdle);
    fw::Memory::ReleaseOnNextPass(release("last"), stillIdle);
    PumpEvents(20);
    EXPECT_EQ(released, QStringList({QStringLiteral("first"), QStringLiteral("last")}));
}


} // namespace
