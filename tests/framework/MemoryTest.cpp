#include "framework/Memory.h"

#include "support/EventLoopWaits.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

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
