#include "OnlineTestSupport.h"
#include "support/EventLoopWaits.h"

#include "sources/ValueLimits.h"

#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using Reply = FakeHttpServer::Reply;
using Report = SearchAccessStandIn::Report;

namespace {

class WordCorpusAnswerTest : public ::testing::Test
{
protected:
    bool WaitForReports(int count, int timeoutMs = 5000)
    {
        return WaitUntil([&] { return search.reports.size() >= count; }, timeoutMs);
    }

    FakeSearchWin searchWin{FakeSearchWin::Unwired};
    SearchAccessStandIn search;
    OnlineServices services;
};

// A distinct word of letters only for each number.
QString LetterWord(int number)
{
    QString word = QStringLiteral("Wort");
    for (int i = 0; i < 4; ++i, number /= 26)
        word += QChar(u'a' + number % 26);
    return word;
}

// Runs on the event loop beside a read: counts the turns the loop takes
// while the client's list has entries but the client has not reported yet,
// that is, while the answer is being read, and runs an action at the first.
class DuringTheRead
{
public:
    DuringTheRead(const QStringList &list, const SearchAccessStandIn &search, qsizetype entriesBefore,
                  std::function<void()> action = {})
        : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [&, entriesBefore] {
            if (list.size() > entriesBefore && search.reports.isEmpty()) {
                ++turns;
                if (m_action)
                    std::exchange(m_action, {})();
            }
        });
        m_timer.start(1);
    }

    int turns = 0;

private:
    std::function<void()> m_action;
    QTimer m_timer;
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
        {"an empty or blank base form skips its pair only", {"", "S", " ", "V", "Haus", "S"}, {"Haus"}, {"Noun"}},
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
        {"empty and blank values are no words", "Haus", {"", "Behausung", " ", "  "}, {"Bau", "Behausung"}, true},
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
        {"empty and blank values are no groups", "Haus", {"", "Bauwesen", " ", "\t"}, {"Bauwesen"}, true},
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

// Values longer than any word or subject group are no words: they are
// dropped, and the values around them are read as usual.
TEST_F(WordCorpusAnswerTest, OverlongValuesAreDropped)
{
    const QString longest(ValueLimits::kMaxWordLength, QLatin1Char('h'));
    const QString tooLong = longest + QLatin1Char('h');
    const QString huge(600000, QLatin1Char('h'));
    const QString hugeCode(200000, QLatin1Char('X'));

    services.server.SetReply(Reply::Send(WordCorpusAnswer({huge, "S", "Haus", hugeCode, tooLong, "S", longest, "S", "Haus", "S"})));
    DIC::gUL_Baseform->Check(QStringLiteral("Haus"));
    ASSERT_TRUE(WaitForReports(1));
    EXPECT_EQ(search.baseforms, QStringList({longest, "Haus"}));
    EXPECT_EQ(search.types, QStringList({"Noun", "Noun"}));

    search.searchWord = QStringLiteral("Haus");
    const QStringList values = {huge, "Bau", tooLong, longest + "/" + longest, longest};
    const struct
    {
        QByteArray callback;
        std::function<void()> check;
        const QStringList &list;
        QStringList expected;
    } clients[] = {
        {"Synonyms", [] { DIC::gUL_Synonyms->Check(QStringLiteral("Haus")); }, search.synonyms, {"Bau", longest}},
        {"Sachgebiete", [] { DIC::gUL_Sachgebiete->Check(QStringLiteral("Haus")); }, search.subjects, {"Bau", longest}},
    };
    for (const auto &client : clients) {
        SCOPED_TRACE(client.callback.toStdString());
        search.reports.clear();
        services.server.SetReply(Reply::Send(WordCorpusAnswer(values)));
        client.check();
        ASSERT_TRUE(WaitForReports(1));
        EXPECT_EQ(client.list, client.expected);
        EXPECT_EQ(search.reports, QList<Report>({{client.callback, false, true, "Haus"}}));
    }
}

// Tens of thousands of values are checked against the whole list, the
// entries it held before and those the local synonym search adds meanwhile
// included, and the window's events are let through while they are read.
TEST_F(WordCorpusAnswerTest, ALargeAnswerIsReadWithTheWindowResponsive)
{
    constexpr int kValues = 60000;
    QStringList values;
    for (int i = 0; i < kValues; ++i)
        values.append(LetterWord(i));
    // Repeats in another case, a word listed before and one that the local
    // search lists while the answer is read.
    values += {LetterWord(7).toUpper(), "BAU", "ZWISCHENWORT", LetterWord(kValues - 1).toLower()};

    const struct
    {
        QByteArray callback;
        std::function<void()> check;
        QStringList &list;
    } clients[] = {
        {"Synonyms", [] { DIC::gUL_Synonyms->Check(QStringLiteral("Haus")); }, search.synonyms},
        {"Sachgebiete", [] { DIC::gUL_Sachgebiete->Check(QStringLiteral("Haus")); }, search.subjects},
    };
    for (const auto &client : clients) {
        SCOPED_TRACE(client.callback.toStdString());
        OnlineServices fresh;
        fresh.server.SetReply(Reply::Send(WordCorpusAnswer(values)));
        search.reports.clear();
        search.searchWord = QStringLiteral("Haus");
        search.synonyms = {"Bau"};
        const qsizetype before = client.callback == "Synonyms" ? 1 : 0;
        QStringList &list = client.list;
        DuringTheRead duringTheRead(list, search, before, [&list] { list.append(QStringLiteral("Zwischenwort")); });
        client.check();
        ASSERT_TRUE(WaitForReports(1, 60000));
        EXPECT_GT(duringTheRead.turns, 0);
        EXPECT_EQ(search.reports, QList<Report>({{client.callback, false, true, "Haus"}}));

        QStringList expected = values.mid(0, kValues);
        if (client.callback == "Synonyms")
            expected.prepend(QStringLiteral("Bau"));
        else
            expected.append(QStringLiteral("BAU"));
        EXPECT_EQ(list.size(), expected.size() + 1);
        list.removeOne(QStringLiteral("Zwischenwort"));
        EXPECT_EQ(list, expected);
    }
}

// A request started while a long answer is read takes over: the older
// answer reports nothing, the newer one reports in its turn.
TEST_F(WordCorpusAnswerTest, ANewRequestDuringALongReadTakesOver)
{
    QStringList pairs;
    for (int i = 0; i < 100000; ++i)
        pairs += {LetterWord(i), QStringLiteral("S")};
    const struct
    {
        QByteArray callback;
        std::function<void(const QString &)> check;
        const QStringList &list;
    } clients[] = {
        {"Baseform", [](const QString &word) { DIC::gUL_Baseform->Check(word); }, search.baseforms},
        {"Synonyms", [](const QString &word) { DIC::gUL_Synonyms->Check(word); }, search.synonyms},
        {"Thesaurus", [](const QString &word) { DIC::gUL_Thesaurus->Check(word); }, search.synonyms},
        {"Sachgebiete", [](const QString &word) { DIC::gUL_Sachgebiete->Check(word); }, search.subjects},
    };
    for (const auto &client : clients) {
        SCOPED_TRACE(client.callback.toStdString());
        OnlineServices fresh;
        fresh.server.SetReplies({Reply::Send(WordCorpusAnswer(pairs)), Reply::Send(WordCorpusAnswer({"Baumstamm", "S"}))});
        search.reports.clear();
        search.synonyms.clear();
        search.subjects.clear();
        search.searchWord = QStringLiteral("Haus");
        const auto check = client.check;
        DuringTheRead duringTheRead(client.list, search, 0, [this, check] {
            search.searchWord = QStringLiteral("Baum");
            check(QStringLiteral("Baum"));
        });
        check(QStringLiteral("Haus"));
        ASSERT_TRUE(WaitForReports(1, 60000));
        PumpEvents(50);
        const bool baseform = client.callback == "Baseform";
        EXPECT_EQ(search.reports, QList<Report>({{client.callback, false, true, "Baum", baseform}}));
        EXPECT_TRUE(client.list.contains(QStringLiteral("Baumstamm")));
        EXPECT_EQ(fresh.server.Requests().size(), 2);
    }
}

// The references of an answer are replaced before its values are read, and
// the window's events are let through meanwhile too: a request started
// then takes over just as well.
TEST_F(WordCorpusAnswerTest, ANewRequestWhileReferencesAreReplacedTakesOver)
{
    QByteArray body = RequestBody(WordCorpusAnswer({"Villa", "S"}));
    body.insert(body.indexOf("<soapenv:Body>"), QByteArray("&#xFC;").repeated(1000000));
    const QByteArray answer = FakeHttpServer::Answer(200, body);
    const struct
    {
        QByteArray callback;
        std::function<void(const QString &)> check;
        std::function<bool()> connected;
    } clients[] = {
        {"Baseform", [](const QString &word) { DIC::gUL_Baseform->Check(word); },
         [] { return DIC::gUL_Baseform->IsConnected(); }},
        {"Synonyms", [](const QString &word) { DIC::gUL_Synonyms->Check(word); },
         [] { return DIC::gUL_Synonyms->IsConnected(); }},
    };
    for (const auto &client : clients) {
        SCOPED_TRACE(client.callback.toStdString());
        OnlineServices fresh;
        fresh.server.SetReplies({Reply::Send(answer), Reply::Send(WordCorpusAnswer({"Baumstamm", "S"}))});
        search.reports.clear();
        search.synonyms.clear();
        search.searchWord = QStringLiteral("Haus");
        client.check(QStringLiteral("Haus"));
        // The first answer has arrived and is being read: the request is
        // no longer in flight, and nothing has been reported.
        QTimer duringTheRead;
        QObject::connect(&duringTheRead, &QTimer::timeout, [&] {
            if (fresh.server.Requests().size() == 1 && !client.connected() && search.reports.isEmpty()) {
                search.searchWord = QStringLiteral("Baum");
                client.check(QStringLiteral("Baum"));
            }
        });
        duringTheRead.start(1);
        ASSERT_TRUE(WaitForReports(1, 60000));
        PumpEvents(50);
        const bool baseform = client.callback == "Baseform";
        EXPECT_EQ(search.reports, QList<Report>({{client.callback, false, true, "Baum", baseform}}));
        // The synonym client takes the code of the pair as a word too.
        EXPECT_EQ(baseform ? search.baseforms : search.synonyms,
                  baseform ? QStringList({"Baumstamm"}) : QStringList({"Baumstamm", "S"}));
        EXPECT_EQ(fresh.server.Requests().size(), 2);
    }
}
