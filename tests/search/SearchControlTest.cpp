// Starting, testing and stopping a search.
#include "SearchFixture.h"

#include "core/TT.h"
#include "sources/OnlineTestSupport.h"
#include "sources/ServiceSettings.h"
#include "sources/TemporaryPreferences.h"
#include "sources/UL_Baseform.h"
#include "sources/WordNetSocket.h"
#include "support/FakeHttpServer.h"

namespace search_test {
namespace {

const QColor kGreen(0, 200, 0);
const QColor kRed(200, 0, 0);

class SearchControl : public SearchTest
{
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        useSpellChecker({QStringLiteral("Haus"), QStringLiteral("Maus"), QStringLiteral("Berlin"),
                         QStringLiteral("guten"), QStringLiteral("Tag")});
        loadWords({{QStringLiteral("Haus")}, {QStringLiteral("Hausbau")}, {QStringLiteral("Tag")}});
    }

    // The state of a search under way, to see what a new one keeps of it.
    static void fillSearchState()
    {
        PMC::gSearchWord = QStringLiteral("Tag");
        PMC::gHitWord = QStringLiteral("Tag");
        PMC::gHitWordID = 2;
        PMC::gHitWordSource = QStringLiteral("Vocabularista");
        PMC::gDirectHit = true;
        for (QStringList *list : SearchResultLists())
            *list = QStringList{QStringLiteral("Eintrag")};
        PMC::gBoldMarkers = {1, 5};
        PMC::gItalicMarkers = {7, 9};
        PMC::gInternetError = true;
        PMC::gShowAll = true;
    }

    static bool searchStateIsEmpty()
    {
        for (const QStringList *list : SearchResultLists()) {
            if (!list->isEmpty())
                return false;
        }
        return PMC::gHitWord.isEmpty() && PMC::gHitWordID == -1 && PMC::gHitWordSource.isEmpty()
               && !PMC::gDirectHit;
    }
};

TEST_F(SearchControl, AWordThatFailsValidationAbortsEmptiesAndHidesTheDrawer)
{
    for (const char *typed : {"H", "Haus1", "café", "-ung", "", "  "}) {
        SCOPED_TRACE(typed);
        fillSearchState();
        searchWin().color = kGreen;
        searchWin().wheelVisible = true;
        drawer().visible = true;
        drawer().heights.clear();
        searchWin().text = QString::fromUtf8(typed);

        PMC::SearchNow();

        EXPECT_TRUE(PMC::gSearchWord.isEmpty());
        EXPECT_TRUE(searchStateIsEmpty());
        EXPECT_FALSE(drawer().visible);
        EXPECT_FALSE(searchWin().wheelVisible);
        EXPECT_EQ(searchWin().color, kGreen) << "the field keeps its colour";
        EXPECT_TRUE(drawer().heights.empty()) << "no report is built";
        // What the abort leaves alone.
        EXPECT_TRUE(PMC::gInternetError);
        EXPECT_TRUE(PMC::gShowAll);
        EXPECT_EQ(PMC::gBoldMarkers, QList<qint64>({1, 5}));
    }
}

TEST_F(SearchControl, TheSameWordAgainChangesNothingButACaseChangeSearchesAnew)
{
    searchFor(QStringLiteral("haus"));
    ASSERT_EQ(PMC::gSearchWord, QStringLiteral("haus"));
    PMC::gSoundexWords = QStringList{QStringLiteral("Marker")};
    const QString report = drawer().field.Text();

    searchWin().text = QStringLiteral(" haus ");
    PMC::SearchNow();
    EXPECT_EQ(PMC::gSoundexWords, QStringList{QStringLiteral("Marker")}) << "no abort";
    EXPECT_FALSE(PMC::IsAnySearchRunning());
    EXPECT_EQ(drawer().field.Text(), report) << "no report";

    searchWin().text = QStringLiteral("Haus");
    PMC::SearchNow();
    EXPECT_EQ(PMC::gSearchWord, QStringLiteral("Haus"));
    EXPECT_FALSE(PMC::gSoundexWords.contains(QStringLiteral("Marker")));
    EXPECT_TRUE(PMC::gSynonymSearchRunning);
    waitForTheChain();
}

// A slow online answer, and the field changed and back to the same word
// meanwhile: the search timer aborts the search (something still runs), and
// the retry must search the word again, which the abort has left without
// findings; the report ends as a search's report does.
TEST_F(SearchControl, AWordWhoseSearchTheTimerAbortedIsSearchedAgain)
{
    using Reply = FakeHttpServer::Reply;
    const QByteArray baseform = "/axis/services/Baseform";
    PMC::OnlineClientsLink link;
    OnlineServices services;
    for (const char *path :
         {"/axis/services/Sachgebiet", "/axis/services/Synonyms", "/axis/services/Thesaurus"})
        services.server.SetReplyForPath(path, Reply::Send(WordCorpusAnswer({})));

    struct Change
    {
        const char *text;
        bool timerFires; // else the next change comes first
    };
    const struct
    {
        const char *name;
        QList<Change> changes;
    } cases[] = {
        {"a blank added", {{"Haus ", true}}},
        {"a typo undone before the timer fired", {{"Hausx", false}, {"Haus", true}}},
        {"a typo the timer saw, then undone", {{"Hausx", true}, {"Haus", true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PMC::gSearchWord.clear();
        services.server.SetReplyForPath(baseform, Reply::Stall());
        const qsizetype asked = services.server.RequestsTo(baseform).size();
        searchWin().text = QStringLiteral("Haus");
        PMC::SearchNow();
        const auto waitingForTheService = [&] {
            return services.server.RequestsTo(baseform).size() == asked + 1 && !PMC::gSynonymSearchRunning
                && !PMC::gFragmentSearchRunning && !PMC::gSoundexSearchRunning;
        };
        ASSERT_TRUE(WaitUntil(waitingForTheService, 20000));
        ASSERT_TRUE(PMC::gULBaseformSearchRunning);
        services.server.SetReplyForPath(baseform, Reply::Send(WordCorpusAnswer({"Haus", "S"})));

        for (const Change &change : c.changes) {
            searchWin().SetUserInputText(QString::fromUtf8(change.text));
            if (change.timerFires) {
                searchWin().searchTimer.SetMode(fw::Timer::ModeOff);
                SearchWin::SearchOrRetry(searchWin().searchTimer);
            }
        }
        const auto settled = [this] {
            return SearchDone() && searchWin().searchTimer.Mode() == fw::Timer::ModeOff
                && searchWin().refreshLaterTimer.Mode() == fw::Timer::ModeOff;
        };
        ASSERT_TRUE(WaitUntil(settled, 20000));

        EXPECT_EQ(services.server.RequestsTo(baseform).size(), asked + 2) << "the word is asked for again";
        EXPECT_EQ(PMC::gSearchWord, QStringLiteral("Haus"));
        EXPECT_EQ(PMC::gHitWordSource, QStringLiteral("Vocabularista, Uni Leipzig Wortschatz"));
        const QString report = drawer().field.Text();
        EXPECT_TRUE(report.startsWith(QStringLiteral("\r\"Haus\" was found!"))) << report.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("Please wait"))) << report.toStdString();
        EXPECT_FALSE(searchWin().wheelVisible);
    }
    EXPECT_TRUE(Recorder().messages.isEmpty()) << Recorder().messages.join(u'|').toStdString();
}

TEST_F(SearchControl, EmptyingTheFieldHidesTheDrawerAndABlankThenChangesNothing)
{
    searchFor(QStringLiteral("Haus"));
    ASSERT_TRUE(drawer().visible);
    searchWin().text.clear();
    PMC::SearchNow();
    EXPECT_FALSE(drawer().visible);
    EXPECT_TRUE(PMC::gSearchWord.isEmpty());

    drawer().visible = true; // would be hidden again by a second invalid search
    searchWin().text = QStringLiteral(" ");
    PMC::SearchNow();
    EXPECT_TRUE(drawer().visible);
}

// The edition's online request is under way from the start of every search
// (no client here sends one); the first report waits for it.
TEST_F(SearchControl, TheFirstReportAndTheFirstLinkOfTheChain)
{
    const struct
    {
        const char *word;
        const char *report;
        bool synonymsFirst;
    } cases[] = {
        {"Haus", "\r\"Haus\" was found!\r\rList of sources: Vocabularista\r\rPlease wait for more analysis...", true},
        {"Xyz", "\rUnknown word.\r\rPlease wait for more suggestions...", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        PMC::gULBaseformSearchRunning = true;
        searchWin().text = QString::fromUtf8(c.word);
        PMC::SearchNow();
        EXPECT_EQ(drawer().field.Text(), QString::fromUtf8(c.report));
        EXPECT_EQ(PMC::gBoldMarkers, QList<qint64>({1, drawer().field.Text().indexOf(u'\r', 1),
                                                    drawer().field.Text().lastIndexOf(u'\r') + 1,
                                                    drawer().field.TextLength()}));
        EXPECT_TRUE(searchWin().wheelVisible);
        EXPECT_TRUE(drawer().visible);
        EXPECT_EQ(PMC::gSynonymSearchRunning, c.synonymsFirst);
        EXPECT_EQ(PMC::gFragmentSearchRunning, !c.synonymsFirst);
        EXPECT_EQ(PMC::gDirectHit, c.synonymsFirst);

        ASSERT_TRUE(WaitUntil([] {
            return !PMC::gSynonymSearchRunning && !PMC::gFragmentSearchRunning && !PMC::gSoundexSearchRunning;
        }));
        EXPECT_TRUE(searchWin().wheelVisible) << "the online request still runs";
        PMC::gULBaseformSearchRunning = false; // as its answer does
        PMC::SearchFinished();
        EXPECT_FALSE(searchWin().wheelVisible);
        EXPECT_FALSE(drawer().field.Text().contains(QStringLiteral("Please wait")));
    }
}

TEST_F(SearchControl, DirectHitFromTheWordListOrTheSpellChecker)
{
    const QString checker = TT::REP_SystemDictionary();
    const struct
    {
        const char *word;
        bool listLoaded;
        bool known;
        const char *searchWord;
        const char *hitWord;
        qint64 hitID;
        QString source;
    } cases[] = {
        {"Haus", true, true, "Haus", "Haus", 0, QStringLiteral("Vocabularista")},
        {"haus", true, true, "haus", "Haus", 0, QStringLiteral("Vocabularista")}, // stored form, word kept
        {"Maus", true, true, "Maus", "Maus", -1, checker},
        {"berlin", true, true, "Berlin", "Berlin", -1, checker}, // the other case passes
        {"guten tag", true, false, "guten tag", "", -1, QString()}, // a blank: never checked
        {"Xyz", true, false, "Xyz", "", -1, QString()},
        {"Haus", false, true, "Haus", "Haus", -1, checker}, // without the list only the checker decides
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.listLoaded ? "" : " without the word list"));
        app().gDBLoaded = c.listLoaded;
        PMC::gSearchWord = QString::fromUtf8(c.word);
        PMC::gHitWord = QStringLiteral("old");
        PMC::gHitWordID = 7;
        PMC::gHitWordSource = QStringLiteral("old");
        searchWin().color = QColor(1, 2, 3);

        EXPECT_EQ(PMC::CheckDirectHit(), c.known);
        EXPECT_EQ(PMC::gSearchWord, QString::fromUtf8(c.searchWord));
        EXPECT_EQ(PMC::gHitWord, QString::fromUtf8(c.hitWord));
        EXPECT_EQ(PMC::gHitWordID, c.hitID);
        EXPECT_EQ(PMC::gHitWordSource, c.source);
        EXPECT_EQ(searchWin().color, c.known ? kGreen : kRed);
    }
}

// Both services point at a local server that never answers, so that the
// flags stay as the start left them.
TEST_F(SearchControl, TheEditionsOnlineSearchStartsWithItsFlagSet)
{
    FakeHttpServer server;
    server.SetReply(FakeHttpServer::Reply::Stall());
    {
        TemporaryPreferences preferences;
        preferences.Store(ServiceSettings::cWordCorpusURLRow, server.Url(QString()));
        preferences.Store(ServiceSettings::cLexicalDatabaseURLRow, server.Url(QString()));
        ServiceSettings::Load();
    }
    const struct
    {
        const char *edition;
        bool baseform;
        bool wordNet;
    } cases[] = {{"DE", true, false}, {"EN", false, true}, {"FR", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edition);
        DIC::gUL_Baseform = std::make_unique<UL_Baseform>();
        DIC::gWordNet = std::make_unique<WordNetSocket>();
        DIC::gSelectedLanguage = QString::fromUtf8(c.edition);
        PMC::gULBaseformSearchRunning = false;
        PMC::gWordNetSearchRunning = false;
        PMC::gSearchWord = QStringLiteral("Xyz");

        PMC::CheckDirectHit();
        EXPECT_EQ(PMC::gULBaseformSearchRunning, c.baseform);
        EXPECT_EQ(PMC::gWordNetSearchRunning, c.wordNet);

        DIC::gUL_Baseform->Close();
        DIC::gWordNet->Close();
        DIC::gUL_Baseform.reset();
        DIC::gWordNet.reset();
    }
    searchWin().socketTimeOut.SetMode(fw::Timer::ModeOff);
    ServiceSettings::Load(); // the built-in services again
}

// A word longer than any word can be is refused as any invalid word is, as
// it is typed or pasted: no look-up, no request, no message. As a look-up
// pattern it would overrun the database's pattern limit and end the program.
TEST_F(SearchControl, AnOverlongWordReachesNoLookUpAndNoRequest)
{
    FakeHttpServer server;
    server.SetReply(FakeHttpServer::Reply::Stall());
    {
        TemporaryPreferences preferences;
        preferences.Store(ServiceSettings::cWordCorpusURLRow, server.Url(QString()));
        ServiceSettings::Load();
    }
    DIC::gUL_Baseform = std::make_unique<UL_Baseform>();

    const struct
    {
        const char *name;
        QString typed;
        bool searched;
    } cases[] = {
        {"25,000 umlauts", QString(25000, u'ü'), false},
        {"101 letters", u'H' + QString(100, u'a'), false},
        {"100 letters", u'H' + QString(99, u'a'), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        drawer().visible = true;
        searchWin().colors.clear();
        searchWin().SetUserInputText(c.typed);
        ASSERT_TRUE(WaitUntil([this] { return searchWin().searchTimer.Mode() == fw::Timer::ModeOff; }));
        EXPECT_TRUE(WaitUntil([] {
            return !PMC::gSynonymSearchRunning && !PMC::gFragmentSearchRunning && !PMC::gSoundexSearchRunning;
        }));
        if (c.searched)
            EXPECT_TRUE(WaitUntil([&server] { return server.Requests().size() == 1; }));
        else
            PumpEvents(100);

        EXPECT_TRUE(Recorder().messages.isEmpty()) << Recorder().messages.join(u'|').toStdString();
        EXPECT_FALSE(app().IsQuitting());
        EXPECT_EQ(server.Requests().size(), c.searched ? 1 : 0);
        EXPECT_EQ(PMC::gULBaseformSearchRunning, c.searched);
        EXPECT_EQ(searchWin().colors.size(), c.searched ? 1 : 0) << "the direct-hit check ran";
        EXPECT_EQ(drawer().visible, c.searched);
        EXPECT_EQ(PMC::gSearchWord, c.searched ? c.typed : QString());
    }
    DIC::gUL_Baseform->Close();
    DIC::gUL_Baseform.reset();
    PMC::gULBaseformSearchRunning = false;
    searchWin().socketTimeOut.SetMode(fw::Timer::ModeOff);
    ServiceSettings::Load(); // the built-in services again
}

TEST_F(SearchControl, AbortKillsRunningThreadsAndKeepsTheFlagsOfRequestsWithoutAConnection)
{
    fillSearchState();
    searchWin().wheelVisible = true;
    DIC::gUL_Baseform = std::make_unique<UL_Baseform>();
    PMC::gULBaseformSearchRunning = true; // sent, no connection open
    PMC::gFragmentSearchRunning = true;
    searchWin().fragmentThread.Run();
    PMC::gSoundexSearchRunning = true; // its thread does not run: the hand-over is pending

    PMC::SearchAbort();

    EXPECT_TRUE(searchStateIsEmpty());
    EXPECT_FALSE(searchWin().wheelVisible);
    EXPECT_FALSE(PMC::gFragmentSearchRunning);
    EXPECT_NE(searchWin().fragmentThread.State(), fw::Thread::Running);
    EXPECT_TRUE(PMC::gSoundexSearchRunning);
    EXPECT_TRUE(PMC::gULBaseformSearchRunning);
    EXPECT_EQ(PMC::gSearchWord, QStringLiteral("Tag"));
    EXPECT_TRUE(PMC::gInternetError);
    EXPECT_TRUE(PMC::gShowAll);
    EXPECT_EQ(PMC::gItalicMarkers, QList<qint64>({7, 9}));

    PumpEvents(50);
    EXPECT_TRUE(drawer().field.Text().isEmpty()) << "the killed run never reached its end";
    EXPECT_NE(searchWin().soundexThread.State(), fw::Thread::Running);
    DIC::gUL_Baseform.reset();
}

TEST_F(SearchControl, ShowingTheDrawerKeepsTheFieldsSelectionAndFocusesTheField)
{
    searchWin().selStart = 2;
    searchWin().selLength = 3;
    searchWin().focused = false;
    drawer().visible = false;
    drawer().onShow = [this] { searchWin().SetUserInputSelection(0, 0); }; // as a window that takes the focus

    PMC::ShowResultWin();
    EXPECT_TRUE(drawer().visible);
    EXPECT_EQ(drawer().shows, 1);
    EXPECT_EQ(searchWin().selStart, 2);
    EXPECT_EQ(searchWin().selLength, 3);
    EXPECT_TRUE(searchWin().focused);

    searchWin().focused = false;
    PMC::ShowResultWin();
    EXPECT_EQ(drawer().shows, 1) << "a visible drawer is left as it is";
    EXPECT_TRUE(searchWin().focused);

    searchWin().focused = false;
    PMC::HideResultWin();
    EXPECT_FALSE(drawer().visible);
    EXPECT_TRUE(searchWin().focused);
}

} // namespace
} // namespace search_test
