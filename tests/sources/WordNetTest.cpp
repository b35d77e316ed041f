#include "OnlineTestSupport.h"
#include "sources/ValueLimits.h"
#include "support/EventLoopWaits.h"

#include <QTimer>
#include <gtest/gtest.h>

using Reply = FakeHttpServer::Reply;
using Report = SearchAccessStandIn::Report;

namespace {

// A page in the database's style: a heading, then the given lines.
QByteArray Page(const QByteArray &lines)
{
    return "<html><body><li>(n) <a href=\"x\">before</a> (dropped with what precedes the heading)</li>\n"
           "<h3>Noun</h3>\n<ul>\n" + lines + "\n</ul></body></html>";
}

QByteArray Sense(const QByteArray &mark, const QByteArray &words, const QByteArray &gloss)
{
    return "<li><a href=\"s\">S:</a> " + mark + " " + words + " " + gloss + "</li>\n";
}

struct Senses
{
    QStringList words;
    QStringList types;
    QStringList glosses;
    QStringList forbidden;
};

class WordNetTest : public ::testing::Test
{
protected:
    Report Read(const QByteArray &content)
    {
        search.reports.clear();
        search.baseforms = {"stale"};
        search.types = {"stale"};
        search.subjects = {"stale"};
        search.forbidden = {"stale"};
        services.server.SetReply(Reply::Send(FakeHttpServer::Answer(200, content)));
        DIC::gWordNet->Check(QStringLiteral("house"));
        EXPECT_TRUE(WaitUntil([&] { return !search.reports.isEmpty(); }));
        PumpEvents(20);
        EXPECT_EQ(search.reports.size(), 1);
        EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeOff);
        EXPECT_FALSE(DIC::gWordNet->IsConnected());
        return search.reports.value(0);
    }

    Senses Stored() const { return {search.baseforms, search.types, search.subjects, search.forbidden}; }

    FakeSearchWin searchWin{FakeSearchWin::Unwired};
    SearchAccessStandIn search;
    OnlineServices services;
};

const QByteArray kHouse = "<a href=\"h\">house</a>, <a href=\"b\">building</a>";

// Eight-letter words, each linked: "waaaaaaa", "waaaaaab", ...
QStringList ManyWords(int count)
{
    QStringList words;
    for (int n = 0; n < count; ++n) {
        QString word = QStringLiteral("w");
        for (int i = 6, rest = n; i >= 0; --i, rest /= 26)
            word.insert(1, QChar(u'a' + rest % 26));
        words.append(word);
    }
    return words;
}

QByteArray Linked(const QStringList &words)
{
    QByteArray linked;
    for (const QString &word : words)
        linked += "<a href=\"w\">" + word.toLatin1() + "</a>, ";
    return linked;
}

} // namespace

TEST_F(WordNetTest, SenseLinesBecomeParallelEntries)
{
    struct Case
    {
        const char *name;
        QByteArray page;
        Senses expected;
    };
    QList<Case> cases = {
        {"words joined in order, label by mark, gloss to the last bracket",
         Page(Sense("(n)", kHouse, "(a dwelling (home); \"a house\")") + Sense("(v)", "<a>house</a>", "(to shelter)")
              + Sense("(ADJ)", "<a>housed</a>", "(sheltered)")),
         {{"house, building", "house", "housed"},
          {"Noun", "Verb", "Adjective"},
          {"a dwelling (home); \"a house\"", "to shelter", "sheltered"},
          {"house", "building", "house", "housed"}}},
        {"a repeated sense once, its words twice among the forbidden",
         Page(Sense("(n)", kHouse, "(a dwelling)") + Sense("(N)", kHouse, "(A DWELLING)")),
         {{"house, building"}, {"Noun"}, {"a dwelling"}, {"house", "building", "house", "building"}}},
        {"another gloss or label is another sense",
         Page(Sense("(n)", kHouse, "(a dwelling)") + Sense("(n)", kHouse, "(a family)")
              + Sense("(v)", kHouse, "(a family)")),
         {{"house, building", "house, building", "house, building"},
          {"Noun", "Noun", "Verb"},
          {"a dwelling", "a family", "a family"},
          {"house", "building", "house", "building", "house", "building"}}},
        {"two items on one line are one sense with the first mark",
         Page("<li>(n) <a>house</a> (home)</li> <li>(v) <a>lodge</a> (stay)</li>"),
         {{"house, lodge"}, {"Noun"}, {"home)</li> <li>(v) <a>lodge</a> (stay"}, {"house", "lodge"}}},
        {"an item spread over lines is no sense", Page("<li>(n) <a>house</a>\n(home)</li>"), {}},
        {"without one of the marks: unknown, the gloss from the first bracket",
         Page("<li>(adv) <a>home</a> (at home)</li>"),
         {{"home"}, {"Unknown"}, {"adv) <a>home</a> (at home"}, {"home"}}},
        {"a mark without a bracket after it: empty gloss",
         Page("<li>(n) <a>house</a></li>"),
         {{"house"}, {"Noun"}, {""}, {"house"}}},
        {"texts with an apostrophe, digit, full stop or other letter are no words",
         Page("<li>(n) <a>don't</a> <a>b2b</a> <a>St. Ives</a> <a>caf\xE9</a> <a>1st</a> (x)</li>"),
         {}},
        {"an over-long gloss is cut, an over-long word left out",
         Page("<li>(n) <a>" + QByteArray(ValueLimits::kMaxWordLength + 1, 'w') + "</a> <a>"
              + QByteArray(ValueLimits::kMaxWordLength, 'w') + "</a> (" + QByteArray(200000, 'g') + ")</li>"),
         {{QString(ValueLimits::kMaxWordLength, QLatin1Char('w'))},
          {"Noun"},
          {QString(ValueLimits::kMaxGlossLength, QLatin1Char('g'))},
          {QString(ValueLimits::kMaxWordLength, QLatin1Char('w'))}}},
        {"percent escapes are UTF-8, raw bytes Windows-1252",
         Page("<li>(n) <a>cafe</a> (caf%C3%A9 or caf\xE9 or caf\xC3\xA9, 5 %E2%82%AC or \x80)</li>"),
         {{"cafe"}, {"Noun"}, {"café or café or cafÃ©, 5 € or €"}, {"cafe"}}},
    };
    // 100 words of eight letters joined by ", " take 998 characters: the
    // 101st does not fit, nor does the short one after it.
    const QStringList many = ManyWords(5000);
    const QStringList shown = many.first(100);
    cases.append({"a sense naming very many words keeps the whole words that fit",
                  Page("<li>(n) " + Linked(many.first(101)) + "<a>x</a>, " + Linked(many.sliced(101))
                       + "(a crowd)</li>"),
                  {{shown.join(QStringLiteral(", "))}, {"Noun"}, {"a crowd"}, shown}});
    // 99 words take 988 characters: a long word after them does not fit,
    // and the line ends there, though a short word after it would still fit.
    const QStringList fewer = many.first(99);
    cases.append({"the line ends at the first word that does not fit",
                  Page("<li>(n) " + Linked(fewer) + "<a>wwwwwwwwwwwwwwwwwwww</a>, <a>x</a>, <a>y</a>"
                       + " (a crowd)</li>"),
                  {{fewer.join(QStringLiteral(", "))}, {"Noun"}, {"a crowd"}, fewer}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Report report = Read(c.page);
        const Senses got = Stored();
        EXPECT_EQ(got.words, c.expected.words);
        EXPECT_EQ(got.types, c.expected.types);
        EXPECT_EQ(got.glosses, c.expected.glosses);
        EXPECT_EQ(got.forbidden, c.expected.forbidden);
        EXPECT_EQ(report, Report({"WordNet", false, !c.expected.words.isEmpty(), "house"}));
    }
}

TEST_F(WordNetTest, ANoResultsPageFindsNothing)
{
    const Report report = Read(Page("<H3>Your search did not return any results.</H3>\n"
                                    + Sense("(n)", kHouse, "(a dwelling)")));
    EXPECT_EQ(report, Report({"WordNet", false, false, "house"}));
    const Senses got = Stored();
    EXPECT_TRUE(got.words.isEmpty() && got.types.isEmpty() && got.glosses.isEmpty() && got.forbidden.isEmpty());
}

TEST_F(WordNetTest, FailuresAreReportedAsErrorsWithoutCredentials)
{
    const QList<std::pair<const char *, Reply>> failures = {
        {"status 401", Reply::Send(FakeHttpServer::Answer(401, "no", {"WWW-Authenticate: Basic realm=\"x\""}))},
        {"closed without an answer", Reply::Close()},
        {"an answer above the client's limit", Reply::Flood("HTTP/1.0 200 OK\r\n\r\n<h3>x</h3>")},
    };
    for (const auto &[name, reply] : failures) {
        SCOPED_TRACE(name);
        OnlineServices fresh;
        fresh.server.SetReply(reply);
        search.reports.clear();
        DIC::gWordNet->Check(QStringLiteral("house"));
        ASSERT_TRUE(WaitUntil([&] { return !search.reports.isEmpty(); }));
        PumpEvents(50);
        EXPECT_EQ(search.reports, QList<Report>({{"WordNet", true, false, "house"}}));
        EXPECT_EQ(fresh.server.Requests().size(), 1);
        EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeOff);
        EXPECT_FALSE(DIC::gWordNet->IsConnected());
    }
}

// A long page is decoded in stretches; none of them may cut a percent
// escape or a character in two, wherever the stretches end.
TEST_F(WordNetTest, ALongPageDecodesAsAWhole)
{
    const QByteArray escapes = QByteArray("%C3%A9").repeated(20);
    QByteArray lines;
    int senses = 0;
    for (; lines.size() < 1024 * 1024; ++senses) {
        QByteArray word = "word";
        for (int n = senses, i = 0; i < 4; ++i, n /= 26)
            word += char('a' + n % 26);
        lines += Sense("(n)", "<a>" + word + "</a>", "(" + escapes + " \xE9)");
    }
    Read(Page(lines));
    ASSERT_EQ(search.subjects.size(), senses);
    const QString gloss = QString(20, QChar(0xE9)) + QStringLiteral(" \u00E9");
    EXPECT_EQ(search.subjects.count(gloss), senses);
}

// A long page lets the window's events through while it is read; a new
// request started meanwhile takes over, and the old page reports nothing.
TEST_F(WordNetTest, ANewRequestDuringALongReadTakesOver)
{
    QByteArray lines;
    for (int i = 0; lines.size() < 6 * 1024 * 1024; ++i)
        lines += Sense("(n)", kHouse, "(sense " + QByteArray::number(i) + " of a long page with many senses)");
    services.server.SetReplies({Reply::Send(FakeHttpServer::Answer(200, Page(lines))),
                                Reply::Send(FakeHttpServer::Answer(200, Page(Sense("(v)", "<a>tree</a>", "(grow)"))))});
    search.onCheckWord = [] { QTimer::singleShot(0, [] { DIC::gWordNet->Check(QStringLiteral("tree")); }); };
    DIC::gWordNet->Check(QStringLiteral("house"));
    ASSERT_TRUE(WaitUntil([&] { return !search.reports.isEmpty(); }, 10000));
    PumpEvents(50);
    EXPECT_EQ(search.reports, QList<Report>({{"WordNet", false, true, "tree"}}));
    EXPECT_EQ(search.baseforms, QStringList({"tree"}));
    EXPECT_EQ(search.types, QStringList({"Verb"}));
    EXPECT_EQ(search.forbidden, QStringList({"tree"}));
    EXPECT_EQ(services.server.Requests().size(), 2);
}

// The completion may start the next request at once, after an answer as
// after a failure; that request goes on and reports in its turn.
TEST_F(WordNetTest, ARequestStartedByTheCompletionReportsToo)
{
    const struct
    {
        const char *name;
        Reply reply;
        Report report;
    } firsts[] = {
        {"an answer", Reply::Send(FakeHttpServer::Answer(200, Page(Sense("(n)", kHouse, "(a dwelling)")))),
         {"WordNet", false, true, "house"}},
        {"a failure", Reply::Close(), {"WordNet", true, false, "house"}},
    };
    for (const auto &first : firsts) {
        SCOPED_TRACE(first.name);
        OnlineServices fresh;
        fresh.server.SetReplies({first.reply, Reply::Send(FakeHttpServer::Answer(200, Page(Sense("(v)", "<a>tree</a>", "(grow)"))))});
        search.reports.clear();
        search.onReport = [] { DIC::gWordNet->Check(QStringLiteral("tree")); };
        DIC::gWordNet->Check(QStringLiteral("house"));
        ASSERT_TRUE(WaitUntil([&] { return search.reports.size() >= 2; }));
        PumpEvents(20);
        EXPECT_EQ(search.reports, QList<Report>({first.report, {"WordNet", false, true, "tree"}}));
        EXPECT_EQ(search.baseforms, QStringList({"tree"}));
        EXPECT_EQ(fresh.server.Requests().size(), 2);
        EXPECT_EQ(searchWin.socketTimeOut.Mode(), fw::Timer::ModeOff);
        EXPECT_FALSE(DIC::gWordNet->IsConnected());
    }
}
