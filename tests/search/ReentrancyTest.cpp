// Searches aborted inside the pumps of a running search: the spell checker's
// wait for its guesses and the drawer animation of a report.
#include "SearchFixture.h"

namespace search_test {
namespace {

const QString kNextWord = QStringLiteral("Haus");

class Reentrancy : public SearchTest
{
protected:
    // Types the next word and lets the search timer fire at the next pump.
    void typeNextWordNow()
    {
        searchWin().SetUserInputText(kNextWord);
        searchWin().searchTimer.SetPeriod(0);
        searchWin().searchTimer.SetMode(fw::Timer::ModeSingle);
    }

    // The search timer's runs, noting those that abort a search.
    void watchAborts(const std::function<bool()> &where)
    {
        searchWin().searchTimer.SetAction([this, where] {
            if (PMC::IsAnySearchRunning() && where())
                ++abortsSeen;
            SearchWin::SearchOrRetry(searchWin().searchTimer);
        });
    }

    static bool nextSearchDone()
    {
        return PMC::gSearchWord == kNextWord && SearchDone();
    }

    void expectTheNextWordsReport()
    {
        const QString report = drawer().field.Text();
        EXPECT_TRUE(report.startsWith(QStringLiteral("\r\"Haus\" was found!"))) << report.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("Please wait"))) << report.toStdString();
        EXPECT_FALSE(searchWin().wheelVisible);
    }

    int abortsSeen = 0;
};

// The German checker takes long enough over a long misspelled word that
// events are pumped while it works; the search timer fires in there.
TEST_F(Reentrancy, ASearchAbortedDuringTheGuessesEndsItsChainAndTheRetrySearchesTheNextWord)
{
    platform::SetDictionaryFolder("/usr/share/hunspell");
    SSC::SetLanguage(QStringLiteral("de"));
    const QString first = QStringLiteral("Donaudampfschiffahrtskapitaensmuetzenx");
    loadWords({{"Haus"}, {"Hausbau"}, {"Kapitän"}});

    bool inGuesses = false;
    watchAborts([&inGuesses] { return inGuesses; });
    searchWin().finishedSoundexTimer.SetAction([&] {
        if (PMC::gSearchWord == first)
            typeNextWordNow();
        inGuesses = true;
        PMC::FinishedSoundexSearch();
        inGuesses = false;
    });

    searchWin().text = first;
    PMC::SearchNow();
    ASSERT_TRUE(WaitUntil(&nextSearchDone, 30000)) << "searching: " << PMC::gSearchWord.toStdString();
    EXPECT_GE(abortsSeen, 1) << "retries while the guesses are still under way abort again";
    expectTheNextWordsReport();
    // Two runs of the checker need not agree to the word (its time limits
    // count the whole process's processor time), so the test looks for what
    // must not be there: the aborted word's own guesses.
    EXPECT_FALSE(PMC::gSoundexWords.isEmpty());
    const QStringList nextGuesses = SSC::GetGuessesForWord(kNextWord);
    for (const QString &guess : SSC::GetGuessesForWord(first)) {
        if (!nextGuesses.contains(guess)) {
            EXPECT_FALSE(PMC::gSoundexWords.contains(guess))
                << "a guess of the aborted word: " << guess.toStdString();
        }
    }
}

// The fragment thread rebuilds the report itself; a search timer that fires
// in the drawer animation's pump kills that thread before it could start the
// phonetic search. The chain must still end, and the retry must search.
TEST_F(Reentrancy, ASearchAbortedDuringTheFragmentThreadsReportEndsItsChain)
{
    std::vector<Word> list{{"Haus"}, {"Hausbau"}};
    for (int i = 0; i < 60; ++i) // a long continuation list: the drawer must grow
        list.push_back({QStringLiteral("Hausbau") + QChar(u'a' + i % 26) + QChar(u'a' + i / 26)});
    loadWords(list);

    const auto onFragmentThread = [this] { return fw::Thread::Current() == &searchWin().fragmentThread; };
    watchAborts(onFragmentThread);
    drawer().onSetHeight = [&] {
        if (onFragmentThread() && PMC::gSearchWord != kNextWord)
            typeNextWordNow();
    };

    searchWin().text = QStringLiteral("Hausbau");
    PMC::SearchNow();
    ASSERT_TRUE(WaitUntil(&nextSearchDone, 10000))
        << "still running: fragment " << PMC::gFragmentSearchRunning << ", similar " << PMC::gSoundexSearchRunning
        << ", report " << PMC::gRefreshReportRunning;
    EXPECT_EQ(abortsSeen, 1);
    expectTheNextWordsReport();
}

} // namespace
} // namespace search_test
