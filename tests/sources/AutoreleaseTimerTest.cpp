#include "platform/CFRuntime.h"
#include "platform/ObjCRuntime.h"
#include "sources/Cocoa.h"

#include "support/EventLoopWaits.h"
#include "support/FailingApplicationEnvironment.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class AutoreleaseTimerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Cocoa::AutoreleasePool.reset();
    }

    static bool alive(qint32 ref)
    {
        if (CFRetain(CFTypeRef(ref)) == 0)
            return false;
        CFRelease(CFTypeRef(ref));
        return true;
    }

    static CFStringRef autoreleasedString()
    {
        const CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, "x", kCFStringEncodingUTF8);
        objc_msgSend(string, sel_registerName("autorelease"));
        return string;
    }
};

TEST_F(AutoreleaseTimerTest, EachTickReplacesThePoolAndReleasesItsObjects)
{
    const int before = platform::LiveObjectCount();
    AutoreleaseTimer timer;
    EXPECT_EQ(timer.Mode(), fw::Timer::ModeMultiple);
    EXPECT_EQ(timer.Period(), 1000);
    const qint32 first = timer.Pool()->ObjCRef();
    ASSERT_NE(first, 0);
    const CFStringRef string = autoreleasedString();

    timer.Action();
    const qint32 second = timer.Pool()->ObjCRef();
    EXPECT_FALSE(alive(first));
    EXPECT_EQ(CFStringGetLength(string), 0) << "released with the first pool";

    timer.Action();
    const qint32 third = timer.Pool()->ObjCRef();
    EXPECT_FALSE(alive(second));
    EXPECT_TRUE(alive(third));
    EXPECT_EQ(platform::LiveObjectCount(), before + 1) << "exactly one pool";
}

TEST_F(AutoreleaseTimerTest, InitializeStartsATimerThatTicksEverySecond)
{
    Cocoa::Initialize();
    ASSERT_TRUE(Cocoa::AutoreleasePool);
    const qint32 first = Cocoa::AutoreleasePool->Pool()->ObjCRef();
    const CFStringRef string = autoreleasedString();

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitUntil([&] { return Cocoa::AutoreleasePool->Pool()->ObjCRef() != first; }));
    EXPECT_GE(clock.elapsed(), 950) << "not before its second is up";
    EXPECT_FALSE(alive(first));
    EXPECT_EQ(CFStringGetLength(string), 0);
}

TEST_F(AutoreleaseTimerTest, ASecondInitializeLeavesOneWorkingPool)
{
    Cocoa::Initialize();
    const int afterFirst = platform::LiveObjectCount();
    Cocoa::Initialize();
    ASSERT_TRUE(Cocoa::AutoreleasePool);
    const qint32 pool = Cocoa::AutoreleasePool->Pool()->ObjCRef();
    EXPECT_TRUE(alive(pool));
    EXPECT_EQ(platform::LiveObjectCount(), afterFirst) << "the first pool is gone, the second alive";

    const CFStringRef string = autoreleasedString();
    Cocoa::AutoreleasePool->Action();
    EXPECT_EQ(CFStringGetLength(string), 0) << "released with the second pool";
}

TEST_F(AutoreleaseTimerTest, AFailedLoadLeavesNoTimer)
{
    const FailingApplicationEnvironment failing;
    Cocoa::Initialize();
    EXPECT_FALSE(Cocoa::AutoreleasePool);
}

} // namespace
