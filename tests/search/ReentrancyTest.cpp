// Searches aborted inside the pumps of a running search: the spell checker's
// wait for its guesses and the drawer animation of a report; and what arrives
// in the pumps of a search's own start.
#include "SearchFixture.h"

#include <QTimer>

#include <utility>

namespace search_test {
namespace {

const QString kNextWord = QStringLiteral("Haus");

// The two places where a search's start lets events through before its
// first local search runs.
enum class StartPump { AfterTheDirectHitCheck, InTheFirstReport };

const char *pumpName(StartPump pump)
{
    return pump == StartPump::AfterTheDirectHitCheck ? "after the direct-hit check" : "in the first report";
}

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

    // The report of a search that has ended: its headline, no note that
    // more follows, and no wheel.
    void expectAFinishedReport(const QString &headline)
    {
        const QString report = drawer().field.Text();
        EXPECT_TRUE(report.startsWith(headline)) << report.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("Please wait"))) << report.toStdString();
        EXPECT_FALSE(searchWin().wheelVisible);
    }

    void expectTheNextWordsReport() { expectAFinishedReport(QStringLiteral("\r\"Haus\" was found!")); }

    int abortsSeen = 0;

    // Runs the action once inside that pump of the next search's start, as
    // an event delivered there would run.
    void duringTheStart(StartPump pump, std::function<void()> action)
    {
        searchWin().colors.clear();
        drawer().field.clear();
        m_ranDuringTheStart = false;
        const auto runOnce = [this, action] {
            if (std::exchange(m_ranDuringTheStart, true))
                return;
            action();
        };
        drawer().onSetHeight = nullptr;
        if (pump == StartPump::AfterTheDirectHitCheck) {
            // Posted now, it is delivered by the start's first pump.
            QTimer::singleShot(0, [this, runOnce] {
                EXPECT_EQ(searchWin().colors.size(), 1) << "the field is coloured: the check is done";
                EXPECT_TRUE(drawer().field.Text().isEmpty()) << "no report yet";
                runOnce();
            });
        } else {
            drawer().height = 400; // the first report moves the drawer, pumping at each step
            drawer().onSetHeight = [this, runOnce] {
                if (PMC::gRefreshReportRunning)
                    runOnce();
            };
        }
    }

    bool ranDuringTheStart() const { return m_ranDuringTheStart; }

    static bool searchSettled()
    {
        return SearchDone() && SearchWinControls::Instance()->RefreshLaterTimer().Mode() == fw::Timer::ModeOff
            && SearchWinControls::Instance()->SearchTimer().Mode() == fw::Timer::ModeOff;
    }

private:
    bool m_ranDuringTheStart = false;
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

// An online answer can arrive as soon as the start lets events through,
// before the first local search runs. A word of the list keeps its number,
// and with it its local synonyms; the answer still adds its source, or makes
// an unknown word known; and the wheel turns until the whole search has
// ended.
TEST_F(Reentrancy, AnOnlineAnswerDuringTheStartKeepsTheHitItsNumberAndTheWheel)
{
    enum class Answer { BaseformFound, BaseformFailed, LexicalDatabaseFound };
    struct Case
    {
        const char *name;
        Answer answer;
        const char *word; // "Xyz" is in no list
        const char *source;
    };
    const Case cases[] = {
        {"a word of the list, the base form found", Answer::BaseformFound, "Haus",
         "Vocabularista, Uni Leipzig Wortschatz"},
        {"a word of the list, the base-form request failed", Answer::BaseformFailed, "Haus", "Vocabularista"},
        {"a word of the list, the lexical database found it", Answer::LexicalDatabaseFound, "house",
         "Vocabularista, WordNet Online"},
        {"an unknown word, the base form found", Answer::BaseformFound, "Xyz", "Uni Leipzig Wortschatz"},
        {"an unknown word, the lexical database found it", Answer::LexicalDatabaseFound, "Xyz",
         "WordNet Online"},
    };
    for (const StartPump pump : {StartPump::AfterTheDirectHitCheck, StartPump::InTheFirstReport}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + pumpName(pump));
            const QString word = QString::fromUtf8(c.word);
            const bool listed = word != QStringLiteral("Xyz");
            const bool english = c.answer == Answer::LexicalDatabaseFound;
            PMC::gSearchWord.clear();
            PMC::gInternetError = false;
            Recorder().messages.clear();
            if (english)
                loadWords({{"house"}, {"home"}, {"dwelling"}}, {{1, {0, 1, 2}}}, QStringLiteral("EN"));
            else
                loadWords({{"Haus"}, {"Heim"}, {"Gebäude"}}, {{1, {0, 1, 2}}});
            const QStringList localSynonyms = english
                ? QStringList{QStringLiteral("dwelling"), QStringLiteral("home")}
                : QStringList{QStringLiteral("Gebäude"), QStringLiteral("Heim")};
            // The edition's request is under way; its answer comes in the pump.
            bool &requestRunning = english ? PMC::gWordNetSearchRunning : PMC::gULBaseformSearchRunning;
            requestRunning = true;
            duringTheStart(pump, [&c, &word] {
                switch (c.answer) {
                case Answer::BaseformFound:
                    PMC::FinishedULBaseformSearch(false, true, word, true);
                    break;
                case Answer::BaseformFailed:
                    PMC::FinishedULBaseformSearch(true, false, word, true);
                    break;
                case Answer::LexicalDatabaseFound:
                    PMC::FinishedWordNetSearch(false, true, word);
                    break;
                }
            });
            searchWin().wheelStates.clear();
            searchWin().text = word;

            PMC::SearchNow();
            ASSERT_TRUE(ranDuringTheStart());
            EXPECT_FALSE(requestRunning);
            EXPECT_TRUE(PMC::IsAnySearchRunning()) << "the local searches follow";
            EXPECT_EQ(searchWin().wheelStates, QList<bool>({false, true}))
                << "hidden by the abort, then shown";

            ASSERT_TRUE(WaitUntil(&searchSettled, 20000));
            EXPECT_EQ(searchWin().wheelStates, QList<bool>({false, true, false}))
                << "hidden once, at the end";
            EXPECT_TRUE(PMC::gDirectHit);
            EXPECT_EQ(PMC::gHitWordID, listed ? 0 : -1);
            EXPECT_EQ(PMC::gSynonymWords, listed ? localSynonyms : QStringList());
            EXPECT_EQ(PMC::gHitWordSource, QString::fromUtf8(c.source));
            EXPECT_EQ(searchWin().color, QColor(0, 200, 0));
            EXPECT_EQ(Recorder().messages.size(), c.answer == Answer::BaseformFailed ? 1 : 0);
            expectAFinishedReport(QStringLiteral("\r\"%1\" was found!\r").arg(word));
        }
    }
}

// What ends a search's start in its pumps: the search timer firing with
// another word in the field, or a quit. Nothing of the start goes on: no
// report of it is built after the end, no local search of it runs and no
// flag of one stays set. The timer's retry then searches the field's word,
// whose report is its own.
TEST_F(Reentrancy, ASearchEndedDuringItsStartLeavesNothingRunning)
{
    loadWords({{"Haus"}, {"Heim"}}, {{1, {0, 1}}});
    for (const StartPump pump : {StartPump::AfterTheDirectHitCheck, StartPump::InTheFirstReport}) {
        for (const bool quit : {false, true}) {
            SCOPED_TRACE(std::string(quit ? "a quit, " : "the search timer, ") + pumpName(pump));
            PMC::gSearchWord.clear();
            duringTheStart(pump, [this, quit] {
                if (quit) {
                    app().gAppIsQuitting = true;
                    return;
                }
                searchWin().text = QStringLiteral("Xyz");
                SearchWin::SearchOrRetry(searchWin().searchTimer);
            });
            searchWin().text = QStringLiteral("Haus");
            drawer().visible = false;
            drawer().shows = 0;

            PMC::SearchNow();
            ASSERT_TRUE(ranDuringTheStart());
            if (pump == StartPump::AfterTheDirectHitCheck) {
                // The drawer would open on a verdict for the word that was
                // given up, or while the program quits.
                EXPECT_TRUE(drawer().field.Text().isEmpty()) << drawer().field.Text().toStdString();
                EXPECT_EQ(drawer().shows, 0);
            }
            EXPECT_FALSE(PMC::IsAnySearchRunning());
            EXPECT_EQ(searchWin().synonymThread.State(), fw::Thread::NotRunning);
            if (quit) {
                app().gAppIsQuitting = false;
                continue;
            }
            EXPECT_EQ(searchWin().searchTimer.Mode(), fw::Timer::ModeSingle) << "the retry is due";
            const auto retryDone = [] {
                return PMC::gSearchWord == QStringLiteral("Xyz") && searchSettled();
            };
            ASSERT_TRUE(WaitUntil(retryDone, 20000));
            EXPECT_FALSE(PMC::gDirectHit);
            EXPECT_TRUE(PMC::gHitWord.isEmpty());
            EXPECT_TRUE(PMC::gSynonymWords.isEmpty());
            expectAFinishedReport(QStringLiteral("\rUnknown word."));
        }
    }
}

} // namespace
} // namespace search_test
