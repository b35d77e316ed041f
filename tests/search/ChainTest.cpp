// The three local searches and their chain, on word lists of the test's own.
#include "SearchFixture.h"

#include "dictionary/FuzzyCompare.h"
#include "framework/Text.h"
#include "sources/OnlineTestSupport.h"

#include <array>

namespace search_test {
namespace {

QStringList words(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// "Haus" followed by letters: a candidate that scores 600 / (length + 2)
// against "Haus" (all three letter pairs found).
QString hausWithLength(int length, int serial)
{
    QString word = QStringLiteral("Haus");
    for (int i = word.size(); i < length; ++i) {
        word += QChar(u'a' + serial % 26);
        serial /= 26;
    }
    return word;
}

class Chain : public SearchTest
{
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        useSpellChecker({QStringLiteral("Berlin")}); // no guesses near the test words
    }
};

TEST_F(Chain, SynonymsLeaveOutTheHitWordDuplicatesAndWordsOutsideTheAlphabet)
{
    loadWords({{"Haus"}, {"Gebäude"}, {"Heim"}, {"HAUS"}, {"heim"}, {"Bude"}, {"Haus2"}, {"-heim"}},
              {{1, {0, 1, 2, 3, 4}}, {2, {0, 1, 5, 6, 7}}});
    searchFor(QStringLiteral("Haus"));
    EXPECT_EQ(PMC::gSynonymWords, words({"Bude", "Gebäude", "Heim"}));
    EXPECT_TRUE(PMC::gDirectHit);
}

TEST_F(Chain, AHitBeyondTheGroupTableHasNoSynonyms)
{
    loadWords({{"Haus"}, {"Heim"}}, {{1, {0, 1}}});
    DIC::gWordGroupsDict.removeLast(); // file and database disagree
    DIC::gWordGroupsDict.removeLast();
    searchFor(QStringLiteral("Haus"));
    EXPECT_TRUE(PMC::gSynonymWords.isEmpty());
}

// The online synonym and thesaurus answers may come before the local
// synonym search has taken its first step: the first report pumps events
// before the thread runs. Their words must stay, and the report must be the
// one the same word gets as the first search of the run.
TEST_F(Chain, OnlineSynonymsThatComeBeforeTheLocalSearchStay)
{
    loadWords({{"Haus"}, {"Heim"}, {"Gebäude"}}, {{1, {0, 1, 2}}});
    PMC::OnlineClientsLink link;
    OnlineServices services;
    using Reply = FakeHttpServer::Reply;
    // The base form comes in pieces, so that it cannot arrive within the
    // direct-hit check's own short pump.
    const auto answerBaseform = [&services](const QStringList &values) {
        services.server.SetReplyForPath("/axis/services/Baseform", Reply::Drip(WordCorpusAnswer(values), 64, 20));
    };
    services.server.SetReplyForPath("/axis/services/Sachgebiet", Reply::Send(WordCorpusAnswer({"Bau"})));
    services.server.SetReplyForPath("/axis/services/Synonyms", Reply::Send(WordCorpusAnswer({"Villa", "Heim"})));
    services.server.SetReplyForPath("/axis/services/Thesaurus",
                                    Reply::Send(WordCorpusAnswer({"Anwesen", "Gebäude"})));
    // Done once no search runs and no deferred report is pending.
    const auto searchAndSettle = [this](const char *word) {
        searchFor(QString::fromUtf8(word));
        ASSERT_TRUE(WaitUntil([this] {
            return SearchDone() && searchWin().refreshLaterTimer.Mode() == fw::Timer::ModeOff;
        }));
    };
    const QStringList expected = words({"Anwesen", "Gebäude", "Heim", "Villa"});

    answerBaseform({"Haus", "S"});
    searchAndSettle("Haus");
    EXPECT_EQ(PMC::gSynonymWords, expected);
    const QString firstReport = drawer().field.Text();

    answerBaseform({});
    searchAndSettle("er");

    // The local synonym search waits for every online answer.
    searchWin().synonymThread.SetBody([] {
        while (PMC::gULBaseformSearchRunning || PMC::gULSynonymsSearchRunning || PMC::gULThesaurusSearchRunning)
            fw::Yield();
        PMC::SynonymSearchThread_Run();
    });
    answerBaseform({"Haus", "S"});
    searchAndSettle("Haus");
    EXPECT_EQ(services.server.RequestsTo("/axis/services/Thesaurus").size(), 2);
    EXPECT_EQ(PMC::gSynonymWords, expected);
    EXPECT_EQ(drawer().field.Text(), firstReport);
}

TEST_F(Chain, FragmentsGoToTheListOfTheirFirstOccurrence)
{
    loadWords({{"Haus"},
               {"Hausbau"},
               {"HAUSBAU"},  // the same word in another case
               {"Rathaus"},
               {"Gasthaus"},
               {"Rathausplatz"},
               {"Rathaushaus"}, // inside first, then at the end
               {"haus"},        // the search word in another case
               {"Haus1"},
               {"Hausboot"},
               {"Maus"}});
    searchFor(QStringLiteral("Haus"));
    EXPECT_EQ(PMC::gFragmentStart, words({"Hausbau", "Hausboot"}));
    EXPECT_EQ(PMC::gFragmentEnd, words({"Gasthaus", "Rathaus"}));
    EXPECT_EQ(PMC::gFragmentAny, words({"Rathaushaus", "Rathausplatz"}));
}

TEST_F(Chain, OnlyTheFirst500FragmentRowsAreLookedAt)
{
    std::vector<Word> list{{"Zz"}};
    for (int i = 0; i < 600; ++i)
        list.push_back({QStringLiteral("Zz") + QChar(u'a' + i % 26) + QChar(u'a' + i / 26 % 26) + QChar(u'a' + i / 676)});
    loadWords(list);
    searchFor(QStringLiteral("Zz"));
    // Row 0 is the search word itself; rows 1 to 499 are the first 500 - 1 others.
    EXPECT_EQ(PMC::gFragmentStart.size(), 499);
    EXPECT_TRUE(PMC::gFragmentStart.contains(list[499].text));
    EXPECT_FALSE(PMC::gFragmentStart.contains(list[500].text));
}

// Candidates share the search word's phonetic code; their scores against
// "Haus" are 600 / (length + 2): 40 for 13 letters, 42.9 for 12, 46.2 for 11,
// 75 for 6, 85.7 for 5.
TEST_F(Chain, SimilarityPassesRaiseTheThresholdWhileMoreThan20WordsPass)
{
    ASSERT_DOUBLE_EQ(DIC::FuzzyCompare(QStringLiteral("Haus"), hausWithLength(13, 0)), 40.0);
    ASSERT_GT(DIC::FuzzyCompare(QStringLiteral("Haus"), hausWithLength(11, 0)), 45.0);
    ASSERT_DOUBLE_EQ(DIC::FuzzyCompare(QStringLiteral("Haus"), hausWithLength(6, 0)), 75.0);
    ASSERT_GE(DIC::FuzzyCompare(QStringLiteral("Haus"), hausWithLength(5, 0)), 80.0);
    const qint32 code = DIC::GetSoundex(QStringLiteral("Haus"));
    ASSERT_GT(code, 0);

    const struct
    {
        const char *name;
        int atForty;         // score 40 to 45
        int atFortyFive;     // score 46.2
        int everywhere;      // score 75 or 85.7
        int everywhereLength;
        int expected;
    } cases[] = {
        {"21 at 40: a second pass at 45", 16, 5, 0, 5, 5},
        {"20 at 40: one pass", 15, 5, 0, 5, 20},
        {"more than 20 up to 75: passes end after 75", 10, 0, 21, 5, 21},
        // A pass at 80 would leave none of them.
        {"more than 20 at exactly 75: no pass at 80", 10, 0, 21, 6, 21},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Word> list{{"Haus", code}};
        int serial = 0;
        for (int i = 0; i < c.atForty; ++i)
            list.push_back({hausWithLength(12 + i % 2, serial++), code});
        for (int i = 0; i < c.atFortyFive; ++i)
            list.push_back({hausWithLength(11, serial++), code});
        for (int i = 0; i < c.everywhere; ++i)
            list.push_back({hausWithLength(c.everywhereLength, i), code});
        list.push_back({"HAUS", code});                  // the search word in another case
        list.push_back({list[1].text.toUpper(), code});  // a candidate twice
        list.push_back({"Haus-x1", code});               // outside the alphabet
        loadWords(list);

        searchFor(QStringLiteral("Haus"));
        EXPECT_EQ(PMC::gSoundexWords.size(), c.expected) << PMC::gSoundexWords.join(u',').toStdString();
        EXPECT_FALSE(fw::Text::Contains(PMC::gSoundexWords, QStringLiteral("Haus")));
        PMC::gSearchWord.clear(); // the next case is a new search
    }
}

TEST_F(Chain, OnlyTheFirst1000PhoneticRowsAreLookedAt)
{
    const qint32 code = DIC::GetSoundex(QStringLiteral("Haus"));
    std::vector<Word> list{{"Haus", code}};
    // Rows 1 to 998 share the code but no letter pair with "Haus".
    const QString letters = QStringLiteral("bcdefgijkl");
    for (int i = 1; i < 999; ++i)
        list.push_back({QStringLiteral("Bo") + letters[i % 10] + letters[i / 10 % 10] + letters[i / 100], code});
    list.push_back({"Hausa", code}); // row 999, the last one looked at
    list.push_back({"Hausb", code}); // row 1000
    loadWords(list);
    searchFor(QStringLiteral("Haus"));
    EXPECT_EQ(PMC::gSoundexWords, words({"Hausa"}));
}

TEST_F(Chain, GuessesJoinTheSimilarWordsOnceAndSorted)
{
    const struct
    {
        const char *word;
        std::initializer_list<QString> known;
        const char *guesses;
        std::initializer_list<const char *> expected;
    } cases[] = {
        // "Hausse" is in the list already, as "HAUSSE".
        {"Hauss", {"Hausse", "Haussee", "Hauser"}, "Hausse,Hauser", {"Hauser", "HAUSSE"}},
        // The search word itself is no guess of its own.
        {"Hausse", {"Hausse", "Haussee"}, "Hausse,Haussee", {"Haussee"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        useSpellChecker(c.known);
        const QString word = QString::fromUtf8(c.word);
        ASSERT_EQ(SSC::GetGuessesForWord(word).join(u','), QString::fromUtf8(c.guesses));
        const qint32 code = DIC::GetSoundex(word);
        loadWords({{"HAUSSE", code}});
        searchFor(word);
        EXPECT_EQ(PMC::gSoundexWords, words(c.expected));
    }
}

TEST_F(Chain, AWordWithoutPhoneticCodeGetsOnlyTheGuesses)
{
    const QString vowels = QStringLiteral("Aue");
    ASSERT_EQ(DIC::GetSoundex(vowels), 0);
    useSpellChecker({QStringLiteral("Aua")});
    ASSERT_EQ(SSC::GetGuessesForWord(vowels), words({"Aua"}));
    loadWords({{"Au", 0}, {"Auen", 0}});
    searchFor(vowels);
    EXPECT_EQ(PMC::gSoundexWords, words({"Aua"})) << PMC::gSoundexWords.join(u',').toStdString();
}

TEST_F(Chain, EachLinkRaisesTheNextFlagBeforeItLowersItsOwn)
{
    // Each link finds something, so that each report differs from the last.
    loadWords({{"Haus"}, {"Hausbau"}, {"Heim"}}, {{1, {0, 2}}});
    std::vector<std::array<bool, 3>> flagsSeen;
    // Every report of the chain sees which local searches still run.
    QObject::connect(&drawer().field, &QTextEdit::textChanged, [&flagsSeen] {
        const std::array<bool, 3> flags{PMC::gSynonymSearchRunning, PMC::gFragmentSearchRunning,
                                        PMC::gSoundexSearchRunning};
        if (flagsSeen.empty() || flagsSeen.back() != flags) // styling changes the text's formats too
            flagsSeen.push_back(flags);
    });
    searchFor(QStringLiteral("Haus"));
    const std::vector<std::array<bool, 3>> expected{
        {true, false, false},  // the first report: its flag went up before it
        {false, true, false},  // synonyms done, fragments next
        {false, false, true},  // fragments done, similar words next
        {false, false, false}, // the end
    };
    EXPECT_EQ(flagsSeen, expected);
}

// The fragment look-up of a short word reads a large share of the word
// list; the phonetic look-up replaces those rows, and freeing them would
// hold up the search. They are freed once the last report is built.
TEST_F(Chain, TheFragmentRowsAreFreedAfterTheSearchNotInsideIt)
{
    loadWords({{"Haus"}, {"Hausbau"}, {"Rathaus"}, {"Maus"}});
    QStringList fragmentRows; // shares the rows while they are held
    bool heldAtTheLastReport = false;
    QObject::connect(&drawer().field, &QTextEdit::textChanged, [&] {
        if (PMC::gSoundexSearchRunning && fragmentRows.isEmpty())
            fragmentRows = DIC::gHitWord; // the fragment look-up's rows
        else if (!PMC::IsAnySearchRunning() && !fragmentRows.isEmpty())
            heldAtTheLastReport = !fragmentRows.isDetached();
    });
    searchFor(QStringLiteral("Haus"));
    ASSERT_EQ(fragmentRows, words({"Haus", "Hausbau", "Rathaus"}));
    EXPECT_NE(DIC::gHitWord, fragmentRows) << "the phonetic look-up replaced them";
    EXPECT_TRUE(heldAtTheLastReport);
    EXPECT_TRUE(WaitUntil([&fragmentRows] { return fragmentRows.isDetached(); }));
}

TEST_F(Chain, AQuitDuringTheChainLeavesTheNextLinkUnstarted)
{
    loadWords({{"Haus"}, {"Hausbau"}});
    searchWin().text = QStringLiteral("Haus");
    PMC::SearchNow();
    ASSERT_TRUE(PMC::gSynonymSearchRunning);
    app().gAppIsQuitting = true;
    ASSERT_TRUE(WaitUntil([] { return !PMC::gSynonymSearchRunning; }));
    PumpEvents(100);
    EXPECT_TRUE(PMC::gFragmentSearchRunning) << "its flag stays, its thread never runs";
    EXPECT_NE(searchWin().fragmentThread.State(), fw::Thread::Running);
    EXPECT_TRUE(PMC::gFragmentStart.isEmpty());
    app().gAppIsQuitting = false;
    PMC::gFragmentSearchRunning = false;
}

} // namespace
} // namespace search_test
