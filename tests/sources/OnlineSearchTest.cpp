#include "OnlineTestSupport.h"
#include "core/TT.h"
#include "sources/RequestTimeOut.h"
#include "support/EventLoopWaits.h"
#include "support/RecordingDesktop.h"
#include "ui/SearchWin.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using Reply = FakeHttpServer::Reply;

namespace {

const QColor kGreen(0, 200, 0);
const QString kInternetError = QStringLiteral(
    "The internet connection has failed!\r\rEither the servers are down or your internet connection isn't working.");

bool AnyOnlineSearchRunning()
{
    return PMC::gULBaseformSearchRunning || PMC::gULSynonymsSearchRunning || PMC::gULThesaurusSearchRunning
        || PMC::gULSachgebieteSearchRunning || PMC::gWordNetSearchRunning;
}

// The start of a German search for a word that may already be known.
void StartGerman(const QString &word)
{
    PMC::gSearchWord = word;
    PMC::gULBaseformSearchRunning = true;
    DIC::gUL_Baseform->Check(word);
}

bool WaitForTheEnd(int ms = 5000)
{
    const bool ended = WaitUntil([] { return !AnyOnlineSearchRunning(); }, ms);
    PumpEvents(30);
    return ended && !AnyOnlineSearchRunning();
}

// The online searches as the search control starts them, with the program's
// completions, against a fake server.
class OnlineSearchTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetSearchState(); }
    void TearDown() override { ResetSearchState(); }

    void RouteGermanServices(const QByteArray &baseform, const QByteArray &subjects,
                             const QByteArray &synonyms, const QByteArray &thesaurus)
    {
        services.server.SetReplyForPath("/axis/services/Baseform", Reply::Send(baseform));
        services.server.SetReplyForPath("/axis/services/Sachgebiet", Reply::Send(subjects));
        services.server.SetReplyForPath("/axis/services/Synonyms", Reply::Send(synonyms));
        services.server.SetReplyForPath("/axis/services/Thesaurus", Reply::Send(thesaurus));
    }

    // The word sent in each request to a service, in order.
    QStringList WordsSentTo(const QByteArray &path) const
    {
        QStringList words;
        for (const QByteArray &request : services.server.RequestsTo(path)) {
            const QByteArray body = RequestBody(request);
            const qsizetype end = body.lastIndexOf("</ns");
            const qsizetype start = body.lastIndexOf('>', end) + 1;
            words.append(QString::fromUtf8(body.mid(start, end - start)));
        }
        return words;
    }

    FakeSearchWin searchWin{FakeSearchWin::Unwired};
    PMC::OnlineClientsLink link;
    OnlineServices services;
};

} // namespace

TEST_F(OnlineSearchTest, TheGermanChainMakesAnUnknownWordKnownAndFollowsUp)
{
    RouteGermanServices(WordCorpusAnswer({"Haus", "S"}), WordCorpusAnswer({"Bau/Wesen"}),
                        WordCorpusAnswer({"Villa", "Gebäude"}), WordCorpusAnswer({"Anwesen", "Bude"}));
    StartGerman(QStringLiteral("Haus"));
    ASSERT_TRUE(WaitForTheEnd());

    EXPECT_TRUE(PMC::gDirectHit);
    EXPECT_EQ(PMC::gHitWord, "Haus");
    EXPECT_EQ(PMC::gHitWordID, -1);
    EXPECT_EQ(PMC::gHitWordSource, "Uni Leipzig Wortschatz");
    EXPECT_EQ(searchWin.colors, QList<QColor>({kGreen}));
    EXPECT_EQ(PMC::gWordBaseform, QStringList({"Haus"}));
    EXPECT_EQ(PMC::gWordType, QStringList({"Noun"}));
    EXPECT_EQ(PMC::gWordSachgebiete, QStringList({"Bau / Wesen"}));
    EXPECT_EQ(PMC::gSynonymWords, QStringList({"Anwesen", "Bude", "Gebäude", "Villa"}));
    EXPECT_EQ(WordsSentTo("/axis/services/Baseform"), QStringList({"Haus"}));
    EXPECT_EQ(WordsSentTo("/axis/services/Sachgebiet"), QStringList({"Haus"}));
    EXPECT_EQ(WordsSentTo("/axis/services/Synonyms"), QStringList({"Haus"}));
    EXPECT_EQ(WordsSentTo("/axis/services/Thesaurus"), QStringList({"Haus"}));
    EXPECT_TRUE(Recorder().messages.isEmpty());
}

// A local hit keeps its word, identifier and colour; the follow-ups ask for
// the stored form, and their answers count for the search word in its other
// case.
TEST_F(OnlineSearchTest, ALocalHitGainsTheServiceAsSource)
{
    RouteGermanServices(WordCorpusAnswer({"Haus", "S"}), WordCorpusAnswer({"Bau"}), WordCorpusAnswer({"Villa"}),
                        WordCorpusAnswer({"Anwesen"}));
    PMC::gDirectHit = true;
    PMC::gHitWord = QStringLiteral("Haus");
    PMC::gHitWordID = 42;
    PMC::gHitWordSource = QStringLiteral("Vocabularista");
    StartGerman(QStringLiteral("haus"));
    ASSERT_TRUE(WaitForTheEnd());

    EXPECT_EQ(PMC::gHitWord, "Haus");
    EXPECT_EQ(PMC::gHitWordID, 42);
    EXPECT_EQ(PMC::gHitWordSource, "Vocabularista, Uni Leipzig Wortschatz");
    EXPECT_TRUE(searchWin.colors.isEmpty());
    EXPECT_EQ(WordsSentTo("/axis/services/Baseform"), QStringList({"haus"}));
    EXPECT_EQ(WordsSentTo("/axis/services/Sachgebiet"), QStringList({"Haus"}));
    EXPECT_EQ(WordsSentTo("/axis/services/Synonyms"), QStringList({"Haus"}));
    EXPECT_EQ(WordsSentTo("/axis/services/Thesaurus"), QStringList({"Haus"}));
    EXPECT_EQ(PMC::gWordSachgebiete, QStringList({"Bau"}));
    EXPECT_EQ(PMC::gSynonymWords, QStringList({"Anwesen", "Villa"}));
}

TEST_F(OnlineSearchTest, AWordFoundOnlyByTheRetryIsKnownWithoutFollowUps)
{
    services.server.SetReplies({Reply::Send(WordCorpusAnswer({})), Reply::Send(WordCorpusAnswer({"berlin", "VN"}))});
    StartGerman(QStringLiteral("Berlin"));
    ASSERT_TRUE(WaitForTheEnd());

    EXPECT_TRUE(PMC::gDirectHit);
    EXPECT_EQ(PMC::gHitWord, "berlin");
    EXPECT_EQ(PMC::gHitWordSource, "Uni Leipzig Wortschatz");
    EXPECT_EQ(WordsSentTo("/axis/services/Baseform"), QStringList({"Berlin", "berlin"}));
    EXPECT_EQ(services.server.Requests().size(), 2);
}

TEST_F(OnlineSearchTest, AnAnswerForAnotherWordChangesNeitherHitNorSource)
{
    services.server.SetReply(Reply::Send(WordCorpusAnswer({"Haus", "S"})));
    StartGerman(QStringLiteral("Haus"));
    PMC::gSearchWord = QStringLiteral("Baum");
    PMC::gInternetError = true;
    ASSERT_TRUE(WaitForTheEnd());

    EXPECT_FALSE(PMC::gDirectHit);
    EXPECT_TRUE(PMC::gHitWord.isEmpty());
    EXPECT_TRUE(PMC::gHitWordSource.isEmpty());
    EXPECT_FALSE(PMC::gInternetError);
    EXPECT_EQ(services.server.Requests().size(), 1);
}

TEST_F(OnlineSearchTest, AFailedSynonymRequestStillAsksTheThesaurus)
{
    services.server.SetReplyForPath("/axis/services/Baseform", Reply::Send(WordCorpusAnswer({"Haus", "S"})));
    services.server.SetReplyForPath("/axis/services/Sachgebiet", Reply::Send(WordCorpusAnswer({"Bau"})));
    services.server.SetReplyForPath("/axis/services/Synonyms", Reply::Close());
    services.server.SetReplyForPath("/axis/services/Thesaurus", Reply::Send(WordCorpusAnswer({"Villa"})));
    StartGerman(QStringLiteral("Haus"));
    ASSERT_TRUE(WaitForTheEnd());

    EXPECT_EQ(PMC::gSynonymWords, QStringList({"Villa"}));
    EXPECT_EQ(Recorder().messages, QStringList({kInternetError}));
    EXPECT_TRUE(PMC::gInternetError);
}

TEST_F(OnlineSearchTest, TheEnglishSearchNamesTheDatabaseAndStartsNothingElse)
{
    services.server.SetReply(Reply::Send(FakeHttpServer::Answer(
        200, "<h3>Noun</h3>\n<li>(n) <a>house</a>, <a>home</a> (a dwelling)</li>\n")));
    PMC::gSearchWord = QStringLiteral("house");
    PMC::gWordNetSearchRunning = true;
    DIC::gWordNet->Check(QStringLiteral("house"));
    ASSERT_TRUE(WaitForTheEnd());

    EXPECT_TRUE(PMC::gDirectHit);
    EXPECT_EQ(PMC::gHitWord, "house");
    EXPECT_EQ(PMC::gHitWordSource, "WordNet Online");
    EXPECT_EQ(searchWin.colors, QList<QColor>({kGreen}));
    EXPECT_EQ(PMC::gWordBaseform, QStringList({"house, home"}));
    EXPECT_EQ(PMC::gForbiddenSynonyms, QStringList({"house", "home"}));
    EXPECT_EQ(services.server.Requests().size(), 1);
}

// One box for a run of failures; an error-free base-form or lexical-database
// answer ends the run, and the next failure shows the box again.
TEST_F(OnlineSearchTest, TheFailureMessageShowsOncePerRunOfFailures)
{
    services.server.SetReply(Reply::Close());
    for (int i = 0; i < 2; ++i) {
        StartGerman(QStringLiteral("Haus"));
        ASSERT_TRUE(WaitForTheEnd());
        PMC::gWordNetSearchRunning = true;
        DIC::gWordNet->Check(QStringLiteral("house"));
        ASSERT_TRUE(WaitForTheEnd());
    }
    EXPECT_EQ(Recorder().messages.size(), 1);

    services.server.SetReply(Reply::Send(WordCorpusAnswer({"Baum", "S"})));
    StartGerman(QStringLiteral("Haus"));
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_FALSE(PMC::gInternetError);

    services.server.SetReply(Reply::Close());
    PMC::gWordNetSearchRunning = true;
    DIC::gWordNet->Check(QStringLiteral("house"));
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(Recorder().messages, QStringList({kInternetError, kInternetError}));
}

namespace {

// The real search window with its time-out shortened.
class TimeOutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSearchState();
        window->SocketTimeOut().SetPeriod(kPeriod);
    }
    void TearDown() override
    {
        window->SocketTimeOut().SetMode(fw::Timer::ModeOff);
        window->SocketTimeOut().SetPeriod(RequestTimeOut::kPeriod);
        ResetSearchState();
    }

    static constexpr int kPeriod = 300;
    SearchWin *const window = SearchWin::Instance();
    PMC::OnlineClientsLink link;
    OnlineServices services;
};

} // namespace

TEST_F(TimeOutTest, ARequestWithoutAnswerEndsAtTheTimeOut)
{
    services.server.SetReply(Reply::Stall());
    for (const bool german : {true, false}) {
        SCOPED_TRACE(german ? "base form" : "lexical database");
        PMC::gInternetError = false;
        Recorder().messages.clear();
        if (german) {
            StartGerman(QStringLiteral("Haus"));
        } else {
            PMC::gSearchWord = QStringLiteral("house");
            PMC::gWordNetSearchRunning = true;
            DIC::gWordNet->Check(QStringLiteral("house"));
        }
        PumpEvents(kPeriod / 3);
        EXPECT_TRUE(AnyOnlineSearchRunning());
        ASSERT_TRUE(WaitForTheEnd(kPeriod * 5));
        EXPECT_EQ(Recorder().messages, QStringList({kInternetError}));
        EXPECT_FALSE(PMC::gDirectHit);
        EXPECT_TRUE(PMC::gHitWord.isEmpty());
        EXPECT_FALSE(DIC::gUL_Baseform->IsConnected());
        EXPECT_FALSE(DIC::gWordNet->IsConnected());
    }
}

// The answer stops the time-out, and the retry starts it afresh: each answer
// comes within the period, both together do not.
TEST_F(TimeOutTest, AnAnswerInTimeStopsTheTimeOut)
{
    // A longer period than the other cases: each answer takes 60 % of it,
    // and a busy machine must not make that 100 %.
    const int period = 1000;
    window->SocketTimeOut().SetPeriod(period);
    const auto slowly = [period](const QByteArray &answer) {
        return Reply::Drip(answer, int(answer.size() / 6 + 1), period / 10);
    };
    services.server.SetReplies({slowly(WordCorpusAnswer({})), slowly(WordCorpusAnswer({"haus", "S"}))});
    StartGerman(QStringLiteral("Haus"));
    ASSERT_TRUE(WaitForTheEnd());
    EXPECT_EQ(services.server.Requests().size(), 2);
    PumpEvents(period + 100);
    EXPECT_TRUE(Recorder().messages.isEmpty());
    EXPECT_EQ(PMC::gHitWord, "haus");
    EXPECT_EQ(window->UserInput()->palette().color(QPalette::Text), kGreen);
    EXPECT_EQ(window->SocketTimeOut().Mode(), fw::Timer::ModeOff);
}

// A keep-alive server leaves the connection open after its answer: the
// answer's length, not the close, ends it, well before the time-out.
TEST_F(TimeOutTest, AKeepAliveServersAnswerShowsTheSensesWithoutAMessage)
{
    services.server.SetReply(Reply::SendKeepOpen(FakeHttpServer::Answer(
        200, "<h3>Noun</h3>\n<li>(n) <a>house</a>, <a>home</a> (a dwelling)</li>\n",
        {"Connection: keep-alive"})));
    PMC::gSearchWord = QStringLiteral("house");
    PMC::gWordNetSearchRunning = true;
    DIC::gWordNet->Check(QStringLiteral("house"));
    ASSERT_TRUE(WaitForTheEnd(kPeriod * 5));
    PumpEvents(kPeriod * 2);

    EXPECT_TRUE(Recorder().messages.isEmpty());
    EXPECT_EQ(PMC::gWordBaseform, QStringList({"house, home"}));
    EXPECT_EQ(PMC::gWordSachgebiete, QStringList({"a dwelling"}));
    EXPECT_EQ(PMC::gHitWordSource, "WordNet Online");
    EXPECT_FALSE(DIC::gWordNet->IsConnected());
    EXPECT_TRUE(WaitUntil([&] { return services.server.OpenConnections() == 0; }));
}

namespace {

// The German chain with a report to rebuild; the follow-up clients that a
// case leaves without an answer get a short time-out, the others keep theirs.
class FollowUpTimeOutTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetSearchState(); }
    void TearDown() override { ResetSearchState(); }

    // Every service answers except those on the silent paths, which take
    // the request and never answer; their clients' time-out is shortened
    // unless the case is about the time-out the clients give themselves.
    enum class TimeOut { Shortened, TheClients };
    void Route(const QList<QByteArray> &silentPaths, TimeOut timeOut = TimeOut::Shortened)
    {
        const QList<QPair<QByteArray, QByteArray>> answers = {
            {"/axis/services/Baseform", WordCorpusAnswer({"Haus", "S"})},
            {"/axis/services/Sachgebiet", WordCorpusAnswer({"Bau"})},
            {"/axis/services/Synonyms", WordCorpusAnswer({"Villa"})},
            {"/axis/services/Thesaurus", WordCorpusAnswer({"Anwesen"})},
        };
        for (const auto &[path, answer] : answers) {
            const bool silent = silentPaths.contains(path);
            services.server.SetReplyForPath(path, silent ? Reply::Stall() : Reply::Send(answer));
            if (silent && timeOut == TimeOut::Shortened)
                ClientFor(path).SocketTimeOut().SetPeriod(kPeriod);
        }
    }

    static UL_ListClient &ClientFor(const QByteArray &path)
    {
        if (path.endsWith("Sachgebiet"))
            return *DIC::gUL_Sachgebiete;
        if (path.endsWith("Synonyms"))
            return *DIC::gUL_Synonyms;
        return *DIC::gUL_Thesaurus;
    }

    static constexpr int kPeriod = 300;
    FakeSearchWin searchWin{FakeSearchWin::Unwired};
    search_test::FakeDrawer drawer;
    PMC::OnlineClientsLink link;
    OnlineServices services;
};

const QByteArray kSubjects = "/axis/services/Sachgebiet";
const QByteArray kSynonyms = "/axis/services/Synonyms";
const QByteArray kThesaurus = "/axis/services/Thesaurus";

} // namespace

// A follow-up request that is never answered ends at its own time-out like
// a failed one: its flag clears, the report is rebuilt without it, and one
// message tells of the failure.
TEST_F(FollowUpTimeOutTest, ASilentFollowUpEndsAtItsTimeOut)
{
    struct Case
    {
        const char *name;
        QList<QByteArray> silent;
        QStringList subjects;
        QStringList synonyms;
    };
    const QList<Case> cases = {
        {"subject groups", {kSubjects}, {}, {"Anwesen", "Villa"}},
        {"synonyms, and the thesaurus is still asked", {kSynonyms}, {"Bau"}, {"Anwesen"}},
        {"thesaurus", {kThesaurus}, {"Bau"}, {"Villa"}},
        {"subject groups and thesaurus, one message for both", {kSubjects, kThesaurus}, {}, {"Villa"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetSearchState();
        Recorder().messages.clear();
        Route(c.silent);
        const qsizetype earlier = services.server.RequestsTo(c.silent.first()).size();
        StartGerman(QStringLiteral("Haus"));
        // While the silent request waits, the report says more is coming.
        ASSERT_TRUE(WaitUntil([&] { return services.server.RequestsTo(c.silent.first()).size() > earlier; }));
        EXPECT_TRUE(PMC::IsAnySearchRunning());
        EXPECT_TRUE(drawer.field.Text().contains(TT::REP_MoreAnalysis()));
        ASSERT_TRUE(WaitForTheEnd(kPeriod * 20));

        EXPECT_FALSE(PMC::IsAnySearchRunning());
        EXPECT_FALSE(searchWin.wheelVisible);
        EXPECT_EQ(Recorder().messages, QStringList({kInternetError}));
        EXPECT_EQ(PMC::gWordSachgebiete, c.subjects);
        EXPECT_EQ(PMC::gSynonymWords, c.synonyms);
        const QString report = drawer.field.Text();
        EXPECT_TRUE(report.contains(QStringLiteral("Uni Leipzig Wortschatz")));
        EXPECT_FALSE(report.contains(TT::REP_MoreAnalysis()));
        for (const QByteArray &path : c.silent)
            EXPECT_FALSE(ClientFor(path).IsConnected());
        EXPECT_TRUE(WaitUntil([&] { return services.server.OpenConnections() == 0; }));
    }
}

// The search timer aborts the search while a completion rebuilds the report
// (here: at the end of the rebuild, as it would in one of its pumps). The
// follow-up requests decided before the rebuild are not sent: the hit word
// they would ask for is gone. Their flags go down, so that the timer's retry
// need not wait for them.
TEST_F(FollowUpTimeOutTest, NoFollowUpIsSentForASearchAbortedDuringItsReport)
{
    const struct
    {
        const char *name;
        QList<QByteArray> silent;
        bool (*pending)(); // the completion's follow-ups are decided, not yet sent
        QList<QByteArray> unsent;
    } cases[] = {
        {"subject groups and synonyms, after the base form",
         {},
         [] { return PMC::gULSachgebieteSearchRunning && PMC::gULSynonymsSearchRunning; },
         {kSubjects, kSynonyms, kThesaurus}},
        // The subject groups wait, so that no other answer's report runs in between.
        {"thesaurus, after the synonyms",
         {kSubjects},
         [] { return PMC::gULThesaurusSearchRunning; },
         {kThesaurus}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResetSearchState();
        Route(c.silent);
        QList<qsizetype> asked;
        for (const QByteArray &path : c.unsent)
            asked.append(services.server.RequestsTo(path).size());
        bool aborted = false;
        drawer.onShow = [&] {
            drawer.visible = false; // shown anew by every report
            if (!aborted && c.pending()) {
                aborted = true;
                PMC::SearchAbort();
            }
        };
        StartGerman(QStringLiteral("Haus"));
        ASSERT_TRUE(WaitUntil([&] { return aborted && !PMC::IsAnySearchRunning(); }));
        PumpEvents(50);

        for (qsizetype i = 0; i < c.unsent.size(); ++i)
            EXPECT_EQ(services.server.RequestsTo(c.unsent.at(i)).size(), asked.at(i))
                << c.unsent.at(i).data();
        EXPECT_FALSE(PMC::IsAnySearchRunning());
        EXPECT_TRUE(Recorder().messages.isEmpty());
    }
    drawer.onShow = nullptr;
}

// Each follow-up request waits as long as the search window's requests for
// an answer: ten seconds from the moment it is sent.
TEST_F(FollowUpTimeOutTest, EachFollowUpIsGivenTheOnlineTimeOut)
{
    for (const QByteArray &path : {kSubjects, kSynonyms, kThesaurus}) {
        SCOPED_TRACE(path.constData());
        ResetSearchState();
        Route({path}, TimeOut::TheClients);
        const qsizetype earlier = services.server.RequestsTo(path).size();
        StartGerman(QStringLiteral("Haus"));
        ASSERT_TRUE(WaitUntil([&] { return services.server.RequestsTo(path).size() > earlier; }));
        const fw::Timer &timeOut = ClientFor(path).SocketTimeOut();
        EXPECT_EQ(timeOut.Mode(), fw::Timer::ModeSingle);
        EXPECT_EQ(timeOut.Period(), 10000);
        PMC::SearchAbort();
    }
}

// An aborted search closes its follow-ups itself; their time-outs owe nobody
// a report.
TEST_F(FollowUpTimeOutTest, AnAbortedFollowUpReportsNothingAtItsTimeOut)
{
    Route({kSubjects, kSynonyms});
    StartGerman(QStringLiteral("Haus"));
    ASSERT_TRUE(WaitUntil([&] {
        return !services.server.RequestsTo(kSubjects).isEmpty() && !services.server.RequestsTo(kSynonyms).isEmpty();
    }));
    PMC::SearchAbort();
    EXPECT_FALSE(PMC::IsAnySearchRunning());
    PumpEvents(kPeriod * 3);

    EXPECT_TRUE(Recorder().messages.isEmpty());
    EXPECT_FALSE(PMC::gInternetError);
    EXPECT_FALSE(PMC::IsAnySearchRunning());
    EXPECT_TRUE(services.server.RequestsTo(kThesaurus).isEmpty());
}
