#include "platform/CFRuntime.h"
#include "platform/ObjCRuntime.h"

#include <gtest/gtest.h>

namespace {

ObjCId Send(ObjCId receiver, const char *selector)
{
    return ObjCId(objc_msgSend(receiver, sel_registerName(selector)));
}

ObjCId NewPool()
{
    return Send(Send(objc_getClass("NSAutoreleasePool"), "alloc"), "init");
}

CFStringRef NewString()
{
    return CFStringCreateWithCString(kCFAllocatorDefault, "x", kCFStringEncodingUTF8);
}

TEST(AutoreleasePool, ReleasesWhatWasAutoreleasedWhileInForce)
{
    const int before = platform::LiveObjectCount();
    const ObjCId pool = NewPool();
    ASSERT_NE(pool, 0u);
    const CFStringRef once = Send(NewString(), "autorelease");
    const CFStringRef retained = NewString();
    CFRetain(retained);
    Send(retained, "autorelease");
    EXPECT_EQ(platform::LiveObjectCount(), before + 3);

    Send(pool, "release");
    EXPECT_EQ(CFStringGetLength(once), 0) << "released with the pool";
    EXPECT_EQ(CFStringGetLength(retained), 1) << "still held by its other retain";
    CFRelease(retained);
    EXPECT_EQ(platform::LiveObjectCount(), before);
}

TEST(AutoreleasePool, AnOuterPoolTakesItsInnerPoolsWithIt)
{
    const int before = platform::LiveObjectCount();
    const ObjCId outer = NewPool();
    const ObjCId inner = NewPool();
    Send(NewString(), "autorelease");
    Send(outer, "release");
    EXPECT_EQ(CFRetain(inner), 0u);
    EXPECT_EQ(platform::LiveObjectCount(), before);

    // With the pools gone, autoreleased objects go nowhere and stay alive.
    const CFStringRef stray = Send(NewString(), "autorelease");
    EXPECT_EQ(platform::LiveObjectCount(), before + 1);
    CFRelease(stray);
}

} // namespace
