#include "TestDictionaries.h"
#include "platform/CFRuntime.h"
#include "platform/ObjCRuntime.h"
#include "platform/SpellDictionary.h"
#include "platform/SpellServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kCheck[] = "checkSpellingOfString:startingAt:language:wrap:inSpellDocumentWithTag:wordCount:";

// Speaks to the shared checker as its clients do; the dictionaries are the
// test's own unless a test says otherwise.
class SpellChecker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dictionaries.Add("en_US", {"hello", "world", "word"});
        dictionaries.Add("de_DE", {"Grüße", "Haus", "Straße", "hello"});
        dictionaries.Add("fr_FR", {"maison"}, "ISO8859-1");
        platform::SetDictionaryFolder(dictionaries.Folder());
        pool = send(send(objc_getClass("NSAutoreleasePool"), "alloc"), "init");
    }

    void TearDown() override
    {
        send(pool, "release");
        platform::SetDictionaryFolder("/usr/share/hunspell");
    }

    static ObjCId send(ObjCId receiver, const char *selector, MsgArg argument = 0)
    {
        return ObjCId(objc_msgSend(receiver, sel_registerName(selector), argument));
    }

    static ObjCId checker() { return send(objc_getClass("NSSpellChecker"), "sharedSpellChecker"); }

    static CFStringRef string(const std::string &utf8)
    {
        return CFStringCreateWithCString(kCFAllocatorDefault, utf8.c_str(), kCFStringEncodingUTF8);
    }

    static bool setLanguage(const std::string &language)
    {
        const CFStringRef name = string(language);
        const bool accepted = (send(checker(), "setLanguage:", name) & 1) != 0;
        CFRelease(name);
        return accepted;
    }

    static NSRange check(const std::string &text, const std::string &language, std::uint32_t start = 0,
                         bool wrap = false)
    {
        const CFStringRef textRef = string(text);
        const CFStringRef languageRef = language.empty() ? 0 : string(language);
        const NSRange range = NSRangeFromMsgResult(
            objc_msgSend(checker(), sel_registerName(kCheck), textRef, start, languageRef, wrap, 1, 0));
        CFRelease(textRef);
        CFRelease(languageRef);
        return range;
    }

    static std::vector<std::string> guesses(const std::string &word)
    {
        const CFStringRef wordRef = string(word);
        const CFArrayRef array = send(checker(), "guessesForWord:", wordRef);
        CFRelease(wordRef);
        std::vector<std::string> texts;
        for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
            texts.push_back(platform::StringToUtf8(CFArrayGetValueAtIndex(array, i)));
        return texts;
    }

    TestDictionaries dictionaries;
    ObjCId pool = 0;
};

TEST_F(SpellChecker, LanguagesMapToTheirDictionaries)
{
    const struct
    {
        const char *language;
        bool accepted;
    } cases[] = {
        {"de", true}, {"en", true}, {"Multilingual", true}, {"fr_FR", true},
        {"en_GB", false}, {"it", false}, {"", false}, {"../de_DE", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(setLanguage(c.language), c.accepted) << c.language;
}

TEST_F(SpellChecker, TheCheckAnswersTheRangeOfTheFirstMisspelledWord)
{
    const struct
    {
        const char *text;
        const char *language;
        std::uint32_t location;
        std::uint32_t length;
    } cases[] = {
        {"hello", "en", 0x7fffffff, 0},
        {"hello world", "en", 0x7fffffff, 0},
        {"hello wrld word", "en", 6, 4},
        {"Grüße, Haus!", "de", 0x7fffffff, 0},
        {"Grüße Hauss", "de", 6, 5},
        {"Haus", "en", 0, 4},
        {"Haus hello", "Multilingual", 0x7fffffff, 0},
        {"maison", "fr_FR", 0x7fffffff, 0},
        {"", "en", 0x7fffffff, 0},
        {"hello", "it", 0, 5}, // no dictionary: nothing is spelled right
    };
    for (const auto &c : cases) {
        const NSRange range = check(c.text, c.language);
        EXPECT_EQ(range.location, c.location) << c.text << " in " << c.language;
        EXPECT_EQ(range.length, c.length) << c.text << " in " << c.language;
    }
}

TEST_F(SpellChecker, TheCheckStartsWhereAskedAndWrapsOnlyWhenAsked)
{
    EXPECT_EQ(check("wrld hello", "en", 4).length, 0u);
    const NSRange wrapped = check("wrld hello", "en", 4, true);
    EXPECT_EQ(wrapped.location, 0u);
    EXPECT_EQ(wrapped.length, 4u);
}

TEST_F(SpellChecker, TheEmptyLanguageIsTheOneLastSet)
{
    ASSERT_TRUE(setLanguage("de"));
    EXPECT_EQ(check("Haus", "").length, 0u);
    EXPECT_FALSE(setLanguage("it"));
    EXPECT_EQ(check("Haus", "").length, 0u) << "a refused language changes nothing";
    ASSERT_TRUE(setLanguage("en"));
    EXPECT_EQ(check("Haus", "").length, 4u);
}

TEST_F(SpellChecker, GuessesComeFromTheLanguageLastSet)
{
    ASSERT_TRUE(setLanguage("de"));
    EXPECT_EQ(guesses("Grüse"), std::vector<std::string>{"Grüße"});
    ASSERT_TRUE(setLanguage("fr_FR"));
    EXPECT_EQ(guesses("maisonn"), std::vector<std::string>{"maison"}) << "converted from Latin-1";
    ASSERT_TRUE(setLanguage("Multilingual"));
    EXPECT_EQ(guesses("wordd"), (std::vector<std::string>{"word", "world"}));
    EXPECT_EQ(guesses("Hauss"), std::vector<std::string>{"Haus"});
    EXPECT_EQ(guesses("helo"), std::vector<std::string>{"hello"}) << "once, though two dictionaries know it";
}

TEST_F(SpellChecker, GuessesAreAnArrayOfTheAutoreleasePool)
{
    ASSERT_TRUE(setLanguage("en"));
    const int before = platform::LiveObjectCount();
    const CFStringRef word = string("wrld");
    const CFArrayRef array = send(checker(), "guessesForWord:", word);
    CFRelease(word);
    ASSERT_NE(array, 0u);
    EXPECT_GT(platform::LiveObjectCount(), before);
    send(pool, "release");
    pool = send(send(objc_getClass("NSAutoreleasePool"), "alloc"), "init");
    EXPECT_EQ(CFArrayGetCount(array), 0);
    EXPECT_EQ(platform::LiveObjectCount(), before) << "the new pool in place of the old";
}

TEST_F(SpellChecker, AMissingDictionaryFolderFailsQuietly)
{
    platform::SetDictionaryFolder(dictionaries.Folder() + "/nowhere");
    EXPECT_FALSE(setLanguage("en"));
    EXPECT_FALSE(setLanguage("Multilingual"));
    EXPECT_EQ(check("hello", "en").length, 5u);
    EXPECT_EQ(check("hello", "").length, 5u);
    EXPECT_TRUE(guesses("hello").empty());
}

TEST_F(SpellChecker, AnEmptyDictionaryIsAcceptedButKnowsNoWord)
{
    dictionaries.AddEmpty("it_IT");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(setLanguage("it_IT")) << "its files are there";
        EXPECT_EQ(check("ciao", "").length, 4u);
        EXPECT_EQ(check("ciao", "it_IT").length, 4u);
        EXPECT_TRUE(guesses("ciao").empty());
    }
    ASSERT_TRUE(setLanguage("Multilingual"));
    EXPECT_EQ(check("hello maison", "").length, 0u) << "the other dictionaries still count";
}

TEST_F(SpellChecker, ChangingTheFolderWhileDictionariesLoadLosesNothing)
{
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(setLanguage("Multilingual"));
        platform::SetDictionaryFolder(dictionaries.Folder());
        ASSERT_TRUE(setLanguage("de"));
        EXPECT_EQ(check("Grüße Haus", "").length, 0u);
        EXPECT_EQ(guesses("Hauss"), std::vector<std::string>{"Haus"});
        platform::SetDictionaryFolder(dictionaries.Folder());
    }
}

// A dictionary takes megabytes in each of its two copies, one for the checks
// and one for the suggestions; setting the language loads neither.
TEST_F(SpellChecker, EachCopyOfADictionaryLoadsWhenFirstNeededAndOnlyOnce)
{
    const int before = platform::SpellDictionary::LoadsSoFar();
    ASSERT_TRUE(setLanguage("de"));
    EXPECT_EQ(platform::SpellDictionary::LoadsSoFar(), before);

    EXPECT_EQ(guesses("Hauss"), std::vector<std::string>{"Haus"});
    EXPECT_EQ(platform::SpellDictionary::LoadsSoFar(), before + 1) << "the suggestions' copy alone";
    EXPECT_EQ(check("Haus", "").length, 0u);
    EXPECT_EQ(platform::SpellDictionary::LoadsSoFar(), before + 2) << "then the checks' own";

    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(setLanguage("de"));
        platform::PrepareSuggestions();
        EXPECT_EQ(check("Straße", "de").length, 0u);
        EXPECT_EQ(guesses("Grüse"), std::vector<std::string>{"Grüße"});
    }
    EXPECT_EQ(platform::SpellDictionary::LoadsSoFar(), before + 2) << "never twice";
}

// Prepared while the user types, the suggestions' dictionary loads on the
// worker; guesses asked for meanwhile wait for it, and a check goes on with
// its own copy. The dictionary is large enough that its load takes a while.
TEST_F(SpellChecker, RequestsMadeWhileTheSuggestionsDictionaryLoadsAreAnsweredFromIt)
{
    QStringList words = {"hello", "world"};
    for (int i = 0; i < 30000; ++i)
        words.append(QStringLiteral("filler%1").arg(i));
    dictionaries.Add("en_US", words);
    platform::SetDictionaryFolder(dictionaries.Folder());
    ASSERT_TRUE(setLanguage("en"));

    const int before = platform::SpellDictionary::LoadsSoFar();
    platform::PrepareSuggestions();
    EXPECT_EQ(guesses("wrld"), std::vector<std::string>{"world"});
    EXPECT_EQ(check("hello wrld", "en").location, 6u);
    platform::PrepareSuggestions();
    EXPECT_EQ(guesses("helo"), std::vector<std::string>{"hello"});
    EXPECT_EQ(platform::SpellDictionary::LoadsSoFar(), before + 2) << "one copy each";
}

TEST_F(SpellChecker, DocumentTagsAreUnique)
{
    const ObjCId checkerClass = objc_getClass("NSSpellChecker");
    const ObjCId first = send(checkerClass, "uniqueSpellDocumentTag");
    const ObjCId second = send(checkerClass, "uniqueSpellDocumentTag");
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(checker(), checker());
}

TEST(SpellCheckerInstalledDictionaries, GermanAndEnglishWordsAreChecked)
{
    platform::SetDictionaryFolder("/usr/share/hunspell");
    const ObjCId checker = ObjCId(objc_msgSend(objc_getClass("NSSpellChecker"),
                                               sel_registerName("sharedSpellChecker")));
    const struct
    {
        const char *word;
        const char *language;
        bool correct;
    } cases[] = {
        {"Straße", "de", true}, {"Grüße", "de", true}, {"Strasse", "de", false},
        {"colour", "en_GB", true}, {"colour", "en", false}, {"color", "en", true},
        {"Straße", "Multilingual", true}, {"color", "Multilingual", true},
    };
    for (const auto &c : cases) {
        const CFStringRef word = CFStringCreateWithCString(0, c.word, kCFStringEncodingUTF8);
        const CFStringRef language = CFStringCreateWithCString(0, c.language, kCFStringEncodingUTF8);
        const NSRange range = NSRangeFromMsgResult(
            objc_msgSend(checker, sel_registerName(kCheck), word, 0, language, false, 1, 0));
        EXPECT_EQ(range.length == 0, c.correct) << c.word << " in " << c.language;
        CFRelease(word);
        CFRelease(language);
    }
}

} // namespace
