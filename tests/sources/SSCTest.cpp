#include "platform/CFRuntime.h"
#include "platform/ObjCRuntime.h"
#include "platform/SpellServer.h"
#include "platform/TestDictionaries.h"
#include "sources/Cocoa.h"
#include "sources/SSC.h"
#include "support/FailingApplicationEnvironment.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <hunspell/hunspell.hxx>

namespace {

const char kInstalled[] = "/usr/share/hunspell";

class SSCTest : public ::testing::Test
{
protected:
    void SetUp() override { SSC::Initialize(); }
    void TearDown() override
    {
        Cocoa::AutoreleasePool.reset();
        platform::SetDictionaryFolder(kInstalled);
    }

    // Hunspell's own suggestions, converted from the dictionary's encoding.
    static QStringList hunspellSuggestions(const std::string &folder, const char *dictionary,
                                           const QString &word)
    {
        const std::string base = folder + "/" + dictionary;
        Hunspell hunspell((base + ".aff").c_str(), (base + ".dic").c_str());
        const bool latin1 = std::string(hunspell.get_dic_encoding()) == "ISO8859-1";
        QStringList suggestions;
        for (const std::string &s : hunspell.suggest(latin1 ? word.toLatin1().toStdString()
                                                            : word.toStdString()))
            suggestions.append(latin1 ? QString::fromLatin1(s.c_str()) : QString::fromStdString(s));
        return suggestions;
    }
};

TEST_F(SSCTest, ChecksGermanAndEnglishWords)
{
    const struct
    {
        const char *word;
        const char *language;
        bool correct;
    } cases[] = {
        {"Haus", "de", true},        {"Straße", "de", true},   {"Grüße", "de", true},
        {"Häuser", "de", true},      {"Hauss", "de", false},   {"Strase", "de", false},
        {"house", "en", true},       {"spelling", "en", true}, {"speling", "en", false},
        {"colour", "en_GB", true},   {"colour", "en", false},  {"Straße", "Multilingual", true},
        {"house", "Multilingual", true}, {"Hauss", "Multilingual", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SSC::CheckString(c.word, c.language), c.correct) << c.word << " in " << c.language;
}

TEST_F(SSCTest, SetLanguageAnswersWhetherTheCheckerHasTheLanguage)
{
    EXPECT_TRUE(SSC::SetLanguage("de"));
    EXPECT_TRUE(SSC::CheckString("Haus", ""));
    EXPECT_FALSE(SSC::SetLanguage(""));
    EXPECT_FALSE(SSC::SetLanguage("tlh"));
    EXPECT_TRUE(SSC::SetLanguage("en_GB"));
    EXPECT_TRUE(SSC::CheckString("colour", ""));
}

// The application sets the language while it starts; the dictionary loads
// meanwhile, and a check or guess right after waits for it. Nothing tells
// whether a dictionary has loaded yet, so the test compares times: setting
// the language must take well under a load. A busy machine may stall any
// single measurement, hence a few attempts; waiting for the load fails them all.
TEST_F(SSCTest, SetLanguageDoesNotWaitForTheDictionary)
{
    const struct
    {
        const char *language;
        const char *dictionary;
        const char *correct;
        const char *misspelled;
    } cases[] = {
        {"de", "de_DE", "Straße", "Strase"},
        {"en", "en_US", "spelling", "speling"},
    };
    constexpr int kAttempts = 3;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        bool quick = false;
        for (int attempt = 0; attempt < kAttempts && !quick; ++attempt) {
            QElapsedTimer clock;
            clock.start();
            hunspellSuggestions(kInstalled, c.dictionary, QString()); // loads it
            const qint64 loadTime = clock.nsecsElapsed();

            platform::SetDictionaryFolder(kInstalled); // drops the loaded dictionaries
            clock.restart();
            ASSERT_TRUE(SSC::SetLanguage(c.language));
            const qint64 setLanguageTime = clock.nsecsElapsed();
            quick = setLanguageTime < loadTime / 2;

            EXPECT_TRUE(SSC::CheckString(c.correct, ""));
            EXPECT_FALSE(SSC::CheckString(c.misspelled, ""));
            EXPECT_TRUE(SSC::GetGuessesForWord(c.misspelled).contains(QString::fromUtf8(c.correct)));
        }
        EXPECT_TRUE(quick) << "setting the language took half a load or more, " << kAttempts
                           << " times in a row";
    }
}

// Small dictionaries keep Hunspell well inside its time limits, which count
// the whole process's processor time: on the large ones a busy machine may
// cut a suggestion list short, and two runs need not agree.
TEST_F(SSCTest, GuessesKeepTheCheckersOrderAndComeBackAsUtf8)
{
    TestDictionaries dictionaries;
    dictionaries.Add("de_DE", {"Grüße", "Größe", "Güte", "Gruß", "Grüne"}, "ISO8859-1");
    dictionaries.Add("en_US", {"spelling", "spewing", "selling", "smelling"});
    platform::SetDictionaryFolder(dictionaries.Folder());

    ASSERT_TRUE(SSC::SetLanguage("de"));
    const QStringList guesses = SSC::GetGuessesForWord("Grüse");
    EXPECT_EQ(guesses, hunspellSuggestions(dictionaries.Folder(), "de_DE", "Grüse"));
    EXPECT_TRUE(guesses.contains("Grüße"));

    ASSERT_TRUE(SSC::SetLanguage("en"));
    const QStringList englishGuesses = SSC::GetGuessesForWord("speling");
    EXPECT_EQ(englishGuesses, hunspellSuggestions(dictionaries.Folder(), "en_US", "speling"));
    EXPECT_TRUE(englishGuesses.contains("spelling"));
}

// The installed dictionaries, as the program uses them.
TEST_F(SSCTest, GuessesComeFromTheInstalledDictionaries)
{
    ASSERT_TRUE(SSC::SetLanguage("de"));
    EXPECT_TRUE(SSC::GetGuessesForWord("Grüse").contains("Grüße"));
    ASSERT_TRUE(SSC::SetLanguage("en"));
    EXPECT_TRUE(SSC::GetGuessesForWord("speling").contains("spelling"));
}

TEST_F(SSCTest, TheTagIsFetchedOncePerRun)
{
    const qint32 tag = SSC::gSpellTag;
    EXPECT_NE(tag, 0);
    EXPECT_NE(SSC::GetSpellTag(), tag) << "each new tag is unique";
    SSC::CheckString("Haus", "de");
    EXPECT_EQ(SSC::gSpellTag, tag);
    EXPECT_EQ(SSC::GetNSSpellChecker(), SSC::GetNSSpellChecker());
}

TEST_F(SSCTest, NothingLeaksOverManyGuessesAndAPoolChange)
{
    TestDictionaries dictionaries;
    dictionaries.Add("en_US", {"hello", "world", "word"});
    platform::SetDictionaryFolder(dictionaries.Folder());
    ASSERT_TRUE(SSC::SetLanguage("en"));
    ASSERT_TRUE(Cocoa::AutoreleasePool);

    const int before = platform::LiveObjectCount();
    for (int i = 0; i < 1000; ++i) {
        const QStringList guesses = SSC::GetGuessesForWord("wordd");
        ASSERT_EQ(guesses, QStringList({"word", "world"}));
        EXPECT_TRUE(SSC::CheckString("hello", "en"));
    }
    Cocoa::AutoreleasePool->Action();
    EXPECT_EQ(platform::LiveObjectCount(), before);
}

TEST_F(SSCTest, AMissingDictionaryNeverCrashes)
{
    platform::SetDictionaryFolder("/nonexistent/hunspell");
    EXPECT_FALSE(SSC::SetLanguage("de"));
    EXPECT_FALSE(SSC::CheckString("Haus", "de"));
    EXPECT_FALSE(SSC::CheckString("Haus", ""));
    EXPECT_TRUE(SSC::GetGuessesForWord("Hauss").isEmpty());
}

TEST_F(SSCTest, WithoutTheApplicationEnvironmentTheCheckerStillAnswers)
{
    Cocoa::AutoreleasePool.reset();
    {
        const FailingApplicationEnvironment failing;
        SSC::Initialize();
    }
    EXPECT_FALSE(Cocoa::AutoreleasePool);
    EXPECT_TRUE(SSC::CheckString("Haus", "de"));
}

// The suggestions take tens of milliseconds; meanwhile the event loop goes on,
// and what it runs may call the checker again.
TEST_F(SSCTest, TheEventLoopRunsWhileGuessesAreComputed)
{
    ASSERT_TRUE(SSC::SetLanguage("de"));
    SSC::GetGuessesForWord("Haus"); // the worker's dictionary is loaded

    int ticks = 0;
    bool nestedCheck = false;
    QStringList nestedGuesses;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);
    // Should the guess come back before the event loop ran, the call must
    // not fire in a later test, with the references above gone.
    const QObject callScope;
    QTimer::singleShot(0, &callScope, [&] {
        nestedCheck = SSC::CheckString("Straße", "de");
        nestedGuesses = SSC::GetGuessesForWord("Strase");
    });

    const QStringList guesses = SSC::GetGuessesForWord("Fahrradschlüsel");
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(nestedCheck);
    // Which guesses exactly is the business of the small-dictionary test:
    // here the ticker's processor time counts against Hunspell's limits.
    EXPECT_FALSE(nestedGuesses.isEmpty());
    EXPECT_FALSE(guesses.isEmpty());
}

} // namespace
