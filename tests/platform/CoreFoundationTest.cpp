#include "platform/CFRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CFStringRef MakeString(const char *utf8)
{
    return CFStringCreateWithCString(kCFAllocatorDefault, utf8, kCFStringEncodingUTF8);
}

std::string ReadBack(CFStringRef string)
{
    const CFIndex max = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8);
    std::vector<char> buffer(size_t(max) + 1);
    if (!CFStringGetCString(string, buffer.data(), max + 1, kCFStringEncodingUTF8))
        return "<failed>";
    return buffer.data();
}

TEST(CoreFoundation, StringsRoundTripAndCountUtf16Units)
{
    const struct
    {
        const char *text;
        CFIndex utf16Length;
    } cases[] = {
        {"", 0},
        {"Haus", 4},
        {"Grüße aus Köln", 14},
        {"\xf0\x9f\x98\x80", 2}, // one character outside the BMP: a surrogate pair
    };
    for (const auto &c : cases) {
        const CFStringRef string = MakeString(c.text);
        ASSERT_NE(string, 0u) << c.text;
        EXPECT_EQ(CFStringGetLength(string), c.utf16Length) << c.text;
        EXPECT_EQ(ReadBack(string), c.text);
        CFRelease(string);
    }
}

TEST(CoreFoundation, CreationFailsForAnInvalidEncodingOrInvalidBytes)
{
    const int before = platform::LiveObjectCount();
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "Haus", kCFStringEncodingInvalidId), 0u);
    EXPECT_EQ(MakeString("\xff\xfe"), 0u);
    EXPECT_EQ(MakeString("Gr\xfc\xdf" "e"), 0u); // Latin-1 bytes are not UTF-8
    EXPECT_EQ(MakeString(nullptr), 0u);
    EXPECT_EQ(platform::LiveObjectCount(), before);
}

TEST(CoreFoundation, CStringNeedsRoomForTheTerminator)
{
    const CFStringRef string = MakeString("ß");
    char exact[2] = {};
    EXPECT_FALSE(CFStringGetCString(string, exact, 2, kCFStringEncodingUTF8));
    char roomy[3] = {};
    EXPECT_TRUE(CFStringGetCString(string, roomy, 3, kCFStringEncodingUTF8));
    EXPECT_STREQ(roomy, "ß");
    EXPECT_FALSE(CFStringGetCString(string, roomy, 3, kCFStringEncodingInvalidId));
    CFRelease(string);
}

TEST(CoreFoundation, MaximumSizeCoversEveryUtf16UnitInUtf8)
{
    EXPECT_EQ(CFStringGetMaximumSizeForEncoding(0, kCFStringEncodingUTF8), 0);
    EXPECT_EQ(CFStringGetMaximumSizeForEncoding(5, kCFStringEncodingUTF8), 15);
    EXPECT_EQ(CFStringGetMaximumSizeForEncoding(5, kCFStringEncodingInvalidId), kCFNotFound);
    EXPECT_EQ(CFStringGetMaximumSizeForEncoding(0x7fffffff, kCFStringEncodingUTF8), kCFNotFound);
}

TEST(CoreFoundation, RetainAndReleaseDecideWhenAnObjectGoes)
{
    const int before = platform::LiveObjectCount();
    const CFStringRef string = MakeString("Haus");
    EXPECT_EQ(platform::LiveObjectCount(), before + 1);
    EXPECT_EQ(CFRetain(string), string);
    CFRelease(string);
    EXPECT_EQ(CFStringGetLength(string), 4);
    CFRelease(string);
    EXPECT_EQ(platform::LiveObjectCount(), before);

    // A reference that is gone is not given to anyone else.
    EXPECT_EQ(CFRetain(string), 0u);
    EXPECT_EQ(CFStringGetLength(string), 0);
    CFRelease(string);
    CFRelease(0);
    EXPECT_EQ(CFRetain(0), 0u);
    EXPECT_EQ(platform::LiveObjectCount(), before);
}

TEST(CoreFoundation, ArraysHoldTheirStringsInOrder)
{
    const int before = platform::LiveObjectCount();
    const CFArrayRef array = platform::CreateArrayOfStrings({"eins", "zwei", "drei"});
    ASSERT_EQ(CFArrayGetCount(array), 3);
    EXPECT_EQ(platform::StringToUtf8(CFArrayGetValueAtIndex(array, 0)), "eins");
    EXPECT_EQ(platform::StringToUtf8(CFArrayGetValueAtIndex(array, 2)), "drei");
    EXPECT_EQ(CFArrayGetValueAtIndex(array, 3), 0u);
    EXPECT_EQ(CFArrayGetValueAtIndex(array, -1), 0u);

    // An element someone retained outlives the array.
    const CFStringRef kept = CFRetain(CFArrayGetValueAtIndex(array, 1));
    CFRelease(array);
    EXPECT_EQ(platform::StringToUtf8(kept), "zwei");
    EXPECT_EQ(platform::LiveObjectCount(), before + 1);
    CFRelease(kept);
    EXPECT_EQ(platform::LiveObjectCount(), before);

    EXPECT_EQ(CFArrayGetCount(array), 0);
    const CFStringRef notAnArray = MakeString("x");
    EXPECT_EQ(CFArrayGetCount(notAnArray), 0);
    EXPECT_EQ(CFArrayGetValueAtIndex(notAnArray, 0), 0u);
    CFRelease(notAnArray);
}

} // namespace
