#include "platform/CFRuntime.h"
#include "platform/ObjCRuntime.h"
#include "support/FailingApplicationEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(ObjCRuntime, ClassesAreFoundByNameAndUnknownNamesGiveNil)
{
    ASSERT_TRUE(NSApplicationLoad());
    EXPECT_NE(objc_getClass("NSSpellChecker"), 0u);
    EXPECT_NE(objc_getClass("NSAutoreleasePool"), 0u);
    EXPECT_NE(objc_getClass("NSSpellChecker"), objc_getClass("NSAutoreleasePool"));
    EXPECT_EQ(objc_getClass("NSNoSuchClass"), 0u);
    EXPECT_EQ(objc_getClass("nsspellchecker"), 0u);
    EXPECT_EQ(objc_getClass(nullptr), 0u);
}

TEST(ObjCRuntime, SelectorsAreRegisteredOnceByName)
{
    const SEL first = sel_registerName("someMessage:with:");
    EXPECT_NE(first, 0u);
    EXPECT_EQ(sel_registerName("someMessage:with:"), first);
    EXPECT_NE(sel_registerName("someOtherMessage"), first);
}

TEST(ObjCRuntime, MessagesToNilOrNotUnderstoodAnswerZero)
{
    EXPECT_EQ(objc_msgSend(0, sel_registerName("alloc")), 0u);
    const ObjCId checkerClass = objc_getClass("NSSpellChecker");
    EXPECT_EQ(objc_msgSend(checkerClass, sel_registerName("noSuchClassMessage")), 0u);
    const CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, "x", kCFStringEncodingUTF8);
    EXPECT_EQ(objc_msgSend(string, sel_registerName("noSuchMessage")), 0u);
    CFRelease(string);
}

TEST(ObjCRuntime, RootMessagesCountReferences)
{
    const int before = platform::LiveObjectCount();
    const CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, "x", kCFStringEncodingUTF8);
    EXPECT_EQ(objc_msgSend(string, sel_registerName("retain")), string);
    objc_msgSend(string, sel_registerName("release"));
    EXPECT_EQ(platform::LiveObjectCount(), before + 1);
    objc_msgSend(string, sel_registerName("release"));
    EXPECT_EQ(platform::LiveObjectCount(), before);
}

TEST(ObjCRuntime, MessagingFunctionIsFoundOnlyInTheCocoaLibrary)
{
    const char cocoa[] = "/System/Library/Frameworks/Cocoa.framework/Cocoa";
    const auto found = reinterpret_cast<MsgSendFunction>(
        platform::FindExportedFunction(cocoa, "objc_msgSend"));
    ASSERT_NE(found, nullptr);
    const SEL shared = sel_registerName("sharedSpellChecker");
    const ObjCId checkerClass = objc_getClass("NSSpellChecker");
    EXPECT_EQ(found(checkerClass, shared, 0, 0, 0, 0, 0, 0), objc_msgSend(checkerClass, shared));

    EXPECT_EQ(platform::FindExportedFunction(cocoa, "objc_msgSend_stret"), nullptr);
    EXPECT_EQ(platform::FindExportedFunction("/usr/lib/libobjc.dylib", "objc_msgSend"), nullptr);
    EXPECT_EQ(platform::FindExportedFunction(nullptr, "objc_msgSend"), nullptr);
}

TEST(ObjCRuntime, ApplicationLoadFailureCanBeInjected)
{
    {
        const FailingApplicationEnvironment failing;
        EXPECT_FALSE(NSApplicationLoad());
    }
    EXPECT_TRUE(NSApplicationLoad());
}

TEST(ObjCRuntime, RangeTravelsInTheTwoHalvesOfTheAnswer)
{
    const NSRange range{7, 3};
    const NSRange back = NSRangeFromMsgResult(MsgResultFromNSRange(range));
    EXPECT_EQ(back.location, 7u);
    EXPECT_EQ(back.length, 3u);
}

} // namespace
