#include "OnlineTestSupport.h"
#include "support/EventLoopWaits.h"

#include <gtest/gtest.h>

#include <functional>

using Reply = FakeHttpServer::Reply;
using Report = SearchAccessStandIn::Report;

namespace {

class WordCorpusAnswerTest : public ::testing::Test
{
protected:
    bool WaitForReports(int count)
    {
        return WaitUntil([&] { return search.reports.size() >= count; });
    }

    FakeSearchWin searchWin{FakeSearchWin::Unwired};
    SearchAccessStandIn search;
    OnlineServices services;
};

} // namespace

TEST_F(WordCorpusAnswerTest, BaseFormPairsBecomeBaseFormsWithTheirLabels)
{
    struct Case
    {
        const char *name;
        QStringList values;
        QStringList baseforms;
        QStringList types;
    };
    const QList<Case> cases = {
        {"the table's codes, ignoring case",
         {"Haus", "S", "Haus", "n", "hausen", "V", "alt", "A", "Anna", "vn", "Meier", "NN"},
         {"Haus", "Haus", "hausen", "alt", "Anna", "Meier"},
         {"Noun", "Neuter", "Verb", "Adjective", "Proper first name", "Proper surname"}},
        {"a '-' or empty code skips its pair only", {"Haus", "-", "Hauses", "", "Häuser", "S"}, {"Häuser"}, {"Noun"}},
        {"an unknown code is its own label", {"Haus", "XY"}, {"Haus"}, {"XY"}},
        {"the same form and label once, another label again",
         {"Haus", "S", "HAUS", "s", "Haus", "N"},
         {"Haus", "Haus"},
         {"Noun", "Neuter"}},
        {"a last value without its code is dropped", {"Haus", "S", "Hauses"}, {"Haus"}, {"Noun"}},
        {"references are read before the values", {"Gr&#xFC;n", "A"}, {"Grün"}, {"Adjective"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        search.reports.clear();
        search.baseforms = {"stale"};
        search.types = {"stale"};
        services.server.SetReply(Reply::Send(WordCorpusAnswer(c.values)));
        DIC::gUL_Baseform->Check(QStringLiteral("Haus"));
        ASSERT_TRUE(WaitForReports(1));
        PumpEvents(20);
        EXPECT_EQ(search.baseforms, c.baseforms);
        EXPECT_EQ(search.types, c.types);
        EXPECT_EQ(search.reports, QList<Report>({{"Baseform", false, true, "Haus", true}}));
        EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeOff);
    }
}

TEST_F(WordCorpusAnswerTest, AnAnswerWithoutPairsIsRetriedOnceWithTheOtherCase)
{
    struct Case
    {
        const char *name;
        QList<Reply> replies;
        Report report;
        QStringList baseforms;
    };
    const QByteArray noPair = WordCorpusAnswer({"Haus"});
    const QList<Case> cases = {
        {"nothing either time", {Reply::Send(noPair), Reply::Send(FakeHttpServer::Answer(500, "fault"))},
         {"Baseform", false, false, "haus", false}, {}},
        {"found by the retry", {Reply::Send(noPair), Reply::Send(WordCorpusAnswer({"haus", "A"}))},
         {"Baseform", false, true, "haus", false}, {"haus"}},
        {"the retry fails", {Reply::Send(noPair), Reply::Close()}, {"Baseform", true, false, "haus", false}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnlineServices fresh;
        fresh.server.SetReplies(c.replies);
        search.reports.clear();
        DIC::gUL_Baseform->Check(QStringLiteral("Haus"));
        ASSERT_TRUE(WaitForReports(1));
        PumpEvents(50);
        EXPECT_EQ(search.reports, QList<Report>({c.report}));
        EXPECT_EQ(search.baseforms, c.baseforms);
        EXPECT_EQ(fresh.server.Requests().size(), 2);
        EXPECT_EQ(DIC::gUL_Baseform->gSearchWord, "haus");
        EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeOff);
    }
}

TEST_F(WordCorpusAnswerTest, SynonymAndThesaurusAnswersAddNewAcceptableWordsOnly)
{
    struct Case
    {
        const char *name;
        QString currentSearch;
        QStringList values;
        QStringList synonyms;
        bool found;
    };
    const QList<Case> cases = {
        {"new words in order; the word itself, known ones, duplicates and rejected ones left out",
         "Haus",
         {"Gebäude", "haus", "bau", "Villa", "GEBÄUDE", "Heim1", "-heim", "Wohn&#x2D;haus"},
         {"Bau", "Gebäude", "Villa", "Wohn-haus"},
         true},
        {"an answer for an older search adds nothing", "Baum", {"Gebäude", "Villa"}, {"Bau"}, false},
        {"an answer without values found nothing", "Haus", {}, {"Bau"}, false},
    };
    const QList<std::pair<QByteArray, std::function<void()>>> clients = {
        {"Synonyms", [] { DIC::gUL_Synonyms->Check(QStringLiteral("Haus")); }},
        {"Thesaurus", [] { DIC::gUL_Thesaurus->Check(QStringLiteral("Haus")); }},
    };
    for (const auto &[callback, check] : clients) {
        for (const Case &c : cases) {
            SCOPED_TRACE(callback.toStdString() + ": " + c.name);
            search.reports.clear();
            search.synonyms = {"Bau"};
            search.searchWord = c.currentSearch;
            services.server.SetReply(Reply::Send(WordCorpusAnswer(c.values)));
            check();
            ASSERT_TRUE(WaitForReports(1));
            EXPECT_EQ(search.synonyms, c.synonyms);
            EXPECT_EQ(search.reports, QList<Report>({{callback, false, c.found, "Haus"}}));
        }
    }
    EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeOff);
}

TEST_F(WordCorpusAnswerTest, SubjectGroupsGetSpacedSlashesAndAreTakenOnce)
{
    struct Case
    {
        const char *name;
        QString currentSearch;
        QStringList values;
        QStringList groups;
        bool found;
    };
    const QList<Case> cases = {
        {"slashes spaced, each group once",
         "Haus",
         {"Sport/Spiel", "Sport / Spiel", "Bau /Wesen", "Bau/ Wesen", "sport/spiel", "Haus1"},
         {"Sport / Spiel", "Bau  / Wesen", "Bau /  Wesen", "Haus1"},
         true},
        {"an answer for an older search adds nothing", "haus2", {"Sport"}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        search.reports.clear();
        search.subjects = {"from before"};
        search.searchWord = c.currentSearch;
        services.server.SetReply(Reply::Send(WordCorpusAnswer(c.values)));
        DIC::gUL_Sachgebiete->Check(QStringLiteral("Haus"));
        ASSERT_TRUE(WaitForReports(1));
        EXPECT_EQ(search.subjects, c.groups);
        EXPECT_EQ(search.reports, QList<Report>({{"Sachgebiete", false, c.found, "Haus"}}));
    }
}

// Every way a request can fail ends in one error report with the client's
// word, the time-out stopped and no second request (no credentials offered).
TEST_F(WordCorpusAnswerTest, FailuresAreReportedAsErrorsOnce)
{
    const QList<std::pair<const char *, std::function<void(FakeHttpServer &)>>> failures = {
        {"status 401", [](FakeHttpServer &s) {
             s.SetReply(Reply::Send(FakeHttpServer::Answer(401, "no", {"WWW-Authenticate: Basic realm=\"x\""})));
         }},
        {"closed without an answer", [](FakeHttpServer &s) { s.SetReply(Reply::Close()); }},
        {"an answer above the client's limit", [](FakeHttpServer &s) {
             s.SetReply(Reply::Flood("HTTP/1.0 200 OK\r\n\r\n<ns1:dataRow>Haus</ns1:dataRow>"));
         }},
        {"connection refused", [](FakeHttpServer &s) { s.Refuse(); }},
    };
    const QList<std::pair<QByteArray, std::function<void()>>> clients = {
        {"Baseform", [] { DIC::gUL_Baseform->Check(QStringLiteral("Haus")); }},
        {"Synonyms", [] { DIC::gUL_Synonyms->Check(QStringLiteral("Haus")); }},
        {"Thesaurus", [] { DIC::gUL_Thesaurus->Check(QStringLiteral("Haus")); }},
        {"Sachgebiete", [] { DIC::gUL_Sachgebiete->Check(QStringLiteral("Haus")); }},
    };
    for (const auto &[failure, arrange] : failures) {
        for (const auto &[callback, check] : clients) {
            SCOPED_TRACE(std::string(failure) + ", " + callback.toStdString());
            OnlineServices fresh;
            arrange(fresh.server);
            search.reports.clear();
            search.searchWord = QStringLiteral("Haus");
            check();
            ASSERT_TRUE(WaitForReports(1));
            PumpEvents(50);
            const bool baseform = callback == "Baseform";
            EXPECT_EQ(search.reports, QList<Report>({{callback, true, false, "Haus", baseform}}));
            EXPECT_LE(fresh.server.Requests().size(), 1);
            EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeOff);
            EXPECT_FALSE(DIC::gUL_Baseform->IsConnected());
        }
    }
}

TEST_F(WordCorpusAnswerTest, ASlowAnswerIsReadWhole)
{
    const QByteArray answer = WordCorpusAnswer({"Haus", "S", "Gehäuse", "S"});
    services.server.SetReply(Reply::Drip(answer, 7, 1));
    DIC::gUL_Baseform->Check(QStringLiteral("Haus"));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(search.baseforms, QStringList({"Haus", "Gehäuse"}));
    EXPECT_EQ(search.reports, QList<Report>({{"Baseform", false, true, "Haus", true}}));
}

TEST_F(WordCorpusAnswerTest, ASecondCheckReplacesTheRequestInFlight)
{
    services.server.SetReplies({Reply::Stall(), Reply::Send(WordCorpusAnswer({"Baum", "S"}))});
    DIC::gUL_Baseform->Check(QStringLiteral("Haus"));
    ASSERT_TRUE(WaitUntil([&] { return services.server.Requests().size() == 1; }));
    DIC::gUL_Baseform->Check(QStringLiteral("Baum"));
    ASSERT_TRUE(WaitForReports(1));
    PumpEvents(50);
    EXPECT_EQ(search.reports, QList<Report>({{"Baseform", false, true, "Baum", true}}));
    EXPECT_EQ(DIC::gUL_Baseform->gSearchWord, "Baum");
    EXPECT_EQ(services.server.OpenConnections(), 0);
}

// The completion may start the next request at once; that request goes on
// and reports in its turn.
TEST_F(WordCorpusAnswerTest, ARequestStartedByTheCompletionReportsToo)
{
    const QList<std::pair<QByteArray, std::function<void(const QString &)>>> clients = {
        {"Baseform", [](const QString &word) { DIC::gUL_Baseform->Check(word); }},
        {"Synonyms", [](const QString &word) { DIC::gUL_Synonyms->Check(word); }},
        {"Thesaurus", [](const QString &word) { DIC::gUL_Thesaurus->Check(word); }},
        {"Sachgebiete", [](const QString &word) { DIC::gUL_Sachgebiete->Check(word); }},
    };
    services.server.SetReply(Reply::Send(WordCorpusAnswer({"Bau", "S"})));
    for (const auto &[callback, check] : clients) {
        SCOPED_TRACE(callback.toStdString());
        search.reports.clear();
        search.searchWord = QStringLiteral("Haus");
        search.onReport = [&] {
            search.searchWord = QStringLiteral("Baum");
            check(QStringLiteral("Baum"));
        };
        check(QStringLiteral("Haus"));
        ASSERT_TRUE(WaitForReports(2));
        PumpEvents(20);
        const bool baseform = callback == "Baseform";
        EXPECT_EQ(search.reports, QList<Report>({{callback, false, true, "Haus", baseform},
                                                 {callback, false, true, "Baum", baseform}}));
    }
    EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeOff);
}
