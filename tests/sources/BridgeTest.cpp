#include "platform/CFRuntime.h"
#include "sources/CFString.h"
#include "sources/CFTypeRefException.h"
#include "sources/Cocoa.h"
#include "sources/CocoaUnregisteredClassException.h"
#include "sources/CocoaUnregisteredSelectorException.h"
#include "sources/CoreFoundation.h"
#include "sources/InvalidParameterException.h"

#include <gtest/gtest.h>

namespace {

TEST(BridgeExceptions, CarryTheirFixedMessages)
{
    EXPECT_EQ(CocoaUnregisteredClassException("NSFoo").Message(),
              "The class NSFoo is not registered with the Cocoa runtime.");
    EXPECT_EQ(CocoaUnregisteredSelectorException("foo:bar:").Message(),
              "The selector foo:bar: is not registered with the Cocoa runtime.");
    EXPECT_EQ(InvalidParameterException("CFString", "Constructor", "s is bad").Message(),
              "CFString.Constructor: s is bad.");
    EXPECT_STREQ(CocoaUnregisteredClassException("NSFoo").what(),
                 "The class NSFoo is not registered with the Cocoa runtime.");

    const CFTypeRefException where("CFString", "Constructor", "CFStringCreateWithCString");
    EXPECT_TRUE(where.Message().isEmpty());
    EXPECT_EQ(where.pClassName, "CFString");
    EXPECT_EQ(where.pMethodName, "Constructor");
    EXPECT_EQ(where.pFunctionName, "CFStringCreateWithCString");
}

TEST(BridgeExceptions, NullReferencesAreRefused)
{
    try {
        CFType type(0);
        FAIL() << "no exception";
    } catch (const InvalidParameterException &e) {
        EXPECT_EQ(e.Message(), "CFType.Constructor: theRef cannot be 0.");
    }
    try {
        CoreFoundation::CheckCFTypeRef(0, "CFType", "Constructor", "CFRetain");
        FAIL() << "no exception";
    } catch (const CFTypeRefException &e) {
        EXPECT_EQ(e.pClassName, "CFType");
        EXPECT_EQ(e.pMethodName, "Constructor");
        EXPECT_EQ(e.pFunctionName, "CFRetain");
    }
    EXPECT_NO_THROW(CoreFoundation::CheckCFTypeRef(17, "CFType", "Constructor", "CFRetain"));
    EXPECT_NO_THROW(CoreFoundation::Release(0));
}

TEST(Cocoa, ClassesAndSelectorsByName)
{
    EXPECT_NE(Cocoa::ClassRef("NSSpellChecker"), 0);
    EXPECT_EQ(Cocoa::Selector("guessesForWord:"), Cocoa::Selector("guessesForWord:"));
    try {
        Cocoa::ClassRef("NSNoSuchThing");
        FAIL() << "no exception";
    } catch (const CocoaUnregisteredClassException &e) {
        EXPECT_EQ(e.Message(), "The class NSNoSuchThing is not registered with the Cocoa runtime.");
    }
}

TEST(CFType, HoldsExactlyOneRetainOfItsOwn)
{
    const int before = platform::LiveObjectCount();
    const qint32 ref = qint32(CFStringCreateWithCString(kCFAllocatorDefault, "Haus", kCFStringEncodingUTF8));
    {
        const CFType held(ref);
        EXPECT_EQ(qint32(held), ref);
        CoreFoundation::Release(ref);
        EXPECT_EQ(CFStringGetLength(CFStringRef(ref)), 4) << "alive through the wrapper's retain";
    }
    EXPECT_EQ(platform::LiveObjectCount(), before);
}

TEST(CFString, RoundTripsUtf8Text)
{
    const int before = platform::LiveObjectCount();
    for (const QString &text : {QString(), QStringLiteral("Haus"), QStringLiteral("Grüße aus Köln, Übermaß"),
                               QStringLiteral("ÄÖÜäöüß"), QStringLiteral("\U0001F600 smile")}) {
        const CFString string(text);
        EXPECT_EQ(QString(string), text);
        EXPECT_EQ(CFStringGetLength(CFStringRef(qint32(string))), text.size()) << "UTF-16 units";
    }
    EXPECT_EQ(platform::LiveObjectCount(), before);
}

TEST(CFString, TextReachesCoreFoundationOnlyUpToANul)
{
    const CFString string(QString::fromUtf8("Stra\0ße", 8));
    EXPECT_EQ(CFStringGetLength(CFStringRef(qint32(string))), 4);
    EXPECT_EQ(QString(string), "Stra");
}

TEST(CFString, WrappingAnExistingStringLeavesItsOwnerTheirRetain)
{
    const int before = platform::LiveObjectCount();
    const qint32 ref = qint32(CFStringCreateWithCString(kCFAllocatorDefault, "Grüße", kCFStringEncodingUTF8));
    {
        const CFString wrapped(ref);
        EXPECT_EQ(QString(wrapped), "Grüße");
        const CFPropertyList &value = wrapped;
        EXPECT_EQ(qint32(value), ref);
    }
    EXPECT_EQ(CFStringGetLength(CFStringRef(ref)), 5);
    CoreFoundation::Release(ref);
    EXPECT_EQ(platform::LiveObjectCount(), before);
}

} // namespace
