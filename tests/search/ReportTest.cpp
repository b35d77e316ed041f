// The result report: its text, its styled runs, its cut lists and the
// drawer's height.
#include "SearchFixture.h"

#include "core/TT.h"
#include "framework/Desktop.h"
#include "search/DrawerHeight.h"
#include "support/LowerScreen.h"

#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QElapsedTimer>
#include <QTimer>

#include <utility>

namespace search_test {
namespace {

QStringList numbered(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("w") + QString::number(i));
    return list;
}

// A report as the reader sees it: pieces of text, some of them bold or
// italic. Gives the text and the runs that the builder must record.
struct Piece
{
    enum Style { Plain, Bold, Italic };
    QString text;
    Style style = Plain;
};

struct Expected
{
    QString text;
    QList<qint64> bold;
    QList<qint64> italic;
};

Expected expected(const std::vector<Piece> &pieces)
{
    Expected result;
    for (const Piece &piece : pieces) {
        QList<qint64> *runs = piece.style == Piece::Bold ? &result.bold
                              : piece.style == Piece::Italic ? &result.italic
                                                             : nullptr;
        if (runs)
            runs->append(result.text.size());
        result.text += piece.text;
        if (runs)
            runs->append(result.text.size());
    }
    return result;
}

Piece bold(const char *text)
{
    return {QString::fromUtf8(text), Piece::Bold};
}
Piece italic(const char *text)
{
    return {QString::fromUtf8(text), Piece::Italic};
}
Piece plain(const char *text)
{
    return {QString::fromUtf8(text), Piece::Plain};
}

class Report : public SearchTest
{
protected:
    // The text size at a position of the report field.
    int sizeAt(int position)
    {
        QTextCursor cursor(drawer().field.document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().intProperty(QTextFormat::FontPixelSize);
    }

    // The text, the recorded runs, and the runs as the field shows them:
    // bold 12, italic 10, the rest plain.
    void expectReport(const Expected &report)
    {
        fw::StyledTextField &field = drawer().field;
        EXPECT_EQ(field.Text(), report.text);
        EXPECT_EQ(PMC::gBoldMarkers, report.bold);
        EXPECT_EQ(PMC::gItalicMarkers, report.italic);
        for (const auto &[runs, size, isStyled] :
             {std::tuple{report.bold, 12, &fw::StyledTextField::IsBold},
              std::tuple{report.italic, 10, &fw::StyledTextField::IsItalic}}) {
            for (qsizetype i = 0; i + 1 < runs.size(); i += 2) {
                const int start = int(runs[i]);
                const int end = int(runs[i + 1]);
                SCOPED_TRACE(field.Text().mid(start, end - start).toStdString());
                // A run may begin with a line end, which carries no style.
                const int first = field.Text().at(start) == u'\r' ? start + 1 : start;
                EXPECT_TRUE((field.*isStyled)(first, end - first));
                EXPECT_EQ(sizeAt(first), size);
                if (end < field.TextLength() && field.Text().at(end) != u'\r') {
                    EXPECT_FALSE((field.*isStyled)(end, 1)) << "the run ends where recorded";
                }
            }
        }
    }

    static void germanFindings()
    {
        DIC::gSelectedLanguage = QStringLiteral("DE");
        PMC::gDirectHit = true;
        PMC::gHitWord = QStringLiteral("Haus");
        PMC::gHitWordSource = QStringLiteral("Vocabularista, Uni Leipzig Wortschatz");
        PMC::gWordBaseform = QStringList{QStringLiteral("Haus")};
        PMC::gWordType = QStringList{QStringLiteral("Noun")};
        PMC::gWordSachgebiete = QStringList{QStringLiteral("Architektur"), QStringLiteral("Bauwesen")};
        PMC::gSynonymWords = QStringList{QStringLiteral("Gebäude"), QStringLiteral("Heim")};
        PMC::gFragmentStart = QStringList{QStringLiteral("Hausbau")};
        PMC::gSoundexWords = QStringList{QStringLiteral("Maus")};
        PMC::gFragmentEnd = QStringList{QStringLiteral("Rathaus")};
        PMC::gFragmentAny = QStringList{QStringLiteral("Rathausplatz")};
    }

    // The report of the German findings: every section.
    static Expected germanReport()
    {
        return expected({
            plain("\r"), bold("\"Haus\" was found!"),
            plain("\r\rBaseform: Haus\rPart of speech: Noun"),
            plain("\r\rSubject groups: Architektur, Bauwesen"),
            plain("\r\r"), bold("Synonyms..."), plain("\r\rGebäude, Heim"),
            plain("\r\r"), bold("Possible continuation..."), plain("\r\rHausbau"),
            plain("\r\r"), bold("Similar to..."), plain("\r\rMaus"),
            plain("\r\r"), bold("Words with this ending..."), plain("\r\rRathaus"),
            plain("\r\r"), bold("Other words with this fragment..."), plain("\r\rRathausplatz"),
            plain("\r\rList of sources: Vocabularista, Uni Leipzig Wortschatz"),
        });
    }

    static void englishFindings()
    {
        DIC::gSelectedLanguage = QStringLiteral("EN");
        PMC::gDirectHit = true;
        PMC::gHitWord = QStringLiteral("home");
        PMC::gHitWordSource = QStringLiteral("Vocabularista, WordNet Online");
        const QString noun = TT::REP_Noun();
        const QString verb = TT::REP_Verb();
        PMC::gWordBaseform = QStringList{"home, house", "home", "dwelling, abode", "family", "base", "go home", "x"};
        PMC::gWordType = QStringList{noun, noun, noun, noun, noun, verb, TT::REP_UnknownType()};
        PMC::gWordSachgebiete = QStringList{"where you live", "", "housing", "a unit", "a place", "return", "y"};
        PMC::gSynonymWords = QStringList{"abode", "domicile", "House"};
        PMC::gForbiddenSynonyms = QStringList{"house", "residence"};
    }

    // Puts the search window where the space under it is `space` pixels.
    void spaceUnderTheSearchWindow(int space)
    {
        const QRect available = fw::Desktop::ScreenAvailableGeometry();
        searchWin().geometry.moveTop(available.top() + available.height() - 46 - space);
    }
};

TEST(PMCArrayToString, ShowsFortyEntriesAndATailWithTheNumberLeftOut)
{
    const struct
    {
        int entries;
        bool showAll;
        int shown;
        const char *tail;
    } cases[] = {
        {0, false, 0, ""},         {1, false, 1, ""},           {40, false, 40, ""},
        {41, false, 40, ", (1...)"}, {120, false, 40, ", (80...)"}, {120, true, 120, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << (c.showAll ? " with every entry" : ""));
        PMC::gShowAll = c.showAll;
        const QStringList list = numbered(c.entries);
        EXPECT_EQ(PMC::ArrayToString(list, c.showAll), list.mid(0, c.shown).join(QStringLiteral(", ")) + QString::fromUtf8(c.tail));
    }
    PMC::gShowAll = false;
}

TEST(PMCArrayToStringENContexts, ShowsThreeSensesWithTheirGlossesAndATail)
{
    const QString noun = TT::REP_Noun();
    const QString verb = TT::REP_Verb();
    const struct
    {
        const char *name;
        QStringList types;
        QStringList glosses;
        bool showAll;
        std::vector<Piece> group;
    } cases[] = {
        {"three senses, no tail", {noun, verb, noun, noun}, {"g0", "", "", "g3"}, false,
         {plain("\r\r"), bold("Nouns..."), plain("\r\rs0"), italic("\r[g0]"), plain("\r\rs2\r\rs3"), italic("\r[g3]")}},
        {"five senses: three and a tail", {noun, noun, noun, noun, noun}, {"", "", "", "", ""}, false,
         {plain("\r\r"), bold("Nouns..."), plain("\r\rs0\r\rs1\r\rs2\r\r(2...)")}},
        {"five senses, every one shown", {noun, noun, noun, noun, noun}, {"", "", "", "", "g4"}, true,
         {plain("\r\r"), bold("Nouns..."), plain("\r\rs0\r\rs1\r\rs2\r\rs3\r\rs4"), italic("\r[g4]")}},
        {"no sense of the label", {verb, verb}, {"g0", "g1"}, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PMC::gShowAll = c.showAll;
        PMC::gWordType = c.types;
        PMC::gWordSachgebiete = c.glosses;
        PMC::gWordBaseform.clear();
        for (qsizetype k = 0; k < c.types.size(); ++k)
            PMC::gWordBaseform.append(QStringLiteral("s") + QString::number(k));
        PMC::gBoldMarkers.clear();
        PMC::gItalicMarkers.clear();

        const qint64 offset = 100;
        EXPECT_EQ(PMC::ArrayToStringENContexts(noun, offset, c.showAll), expected(c.group).text);
        QList<qint64> bold = expected(c.group).bold;
        QList<qint64> italic = expected(c.group).italic;
        for (qint64 &position : bold)
            position += offset;
        for (qint64 &position : italic)
            position += offset;
        EXPECT_EQ(PMC::gBoldMarkers, bold);
        EXPECT_EQ(PMC::gItalicMarkers, italic);
    }
    ResetSearchState();
}

TEST(PMCCleanSynonyms, DropsWordsOfTheSensesFromBothListsAndKeepsTheRest)
{
    PMC::gSynonymWords = QStringList{"abode", "House", "domicile", "home"};
    PMC::gForbiddenSynonyms = QStringList{"house", "residence", "HOME"};
    PMC::CleanSynonyms();
    EXPECT_EQ(PMC::gSynonymWords, QStringList({"abode", "domicile"}));
    EXPECT_EQ(PMC::gForbiddenSynonyms, QStringList({"residence"}));
    PMC::gSynonymWords.clear();
    PMC::gForbiddenSynonyms.clear();
}

TEST_F(Report, GermanReportWithEverySection)
{
    germanFindings();
    PMC::RefreshReport();
    expectReport(germanReport());
    EXPECT_TRUE(drawer().visible);
}

TEST_F(Report, EnglishReportWithSenseGroupsAndCleanedSynonyms)
{
    englishFindings();
    PMC::RefreshReport();
    expectReport(expected({
        plain("\r"), bold("\"home\" was found!"),
        plain("\r\r"), bold("Nouns..."),
        plain("\r\rhome, house"), italic("\r[where you live]"),
        plain("\r\rhome"),
        plain("\r\rdwelling, abode"), italic("\r[housing]"),
        plain("\r\r(2...)"),
        plain("\r\r"), bold("Verbs..."),
        plain("\r\rgo home"), italic("\r[return]"),
        plain("\r\r"), bold("Synonyms..."), plain("\r\rabode, domicile"),
        plain("\r\rList of sources: Vocabularista, WordNet Online"),
    }));
    EXPECT_EQ(PMC::gBoldMarkers.mid(0, 2), QList<qint64>({1, 18}));
    EXPECT_EQ(PMC::gForbiddenSynonyms, QStringList{"residence"});
}

TEST_F(Report, SectionsWaitForTheirSearchAndNeedAKnownWord)
{
    const struct
    {
        const char *name;
        std::function<void()> change;
        std::vector<Piece> report;
    } cases[] = {
        {"a word without a hit keeps its word-list sections only",
         [] { PMC::gDirectHit = false; },
         {plain("\r"), bold("Unknown word."),
          plain("\r\r"), bold("Possible continuation..."), plain("\r\rHausbau"),
          plain("\r\r"), bold("Similar to..."), plain("\r\rMaus"),
          plain("\r\r"), bold("Words with this ending..."), plain("\r\rRathaus"),
          plain("\r\r"), bold("Other words with this fragment..."), plain("\r\rRathausplatz"),
          plain("\r\rList of sources: Vocabularista, Uni Leipzig Wortschatz")}},
        {"searches under way leave their sections out",
         [] {
             PMC::gULBaseformSearchRunning = true;
             PMC::gULSachgebieteSearchRunning = true;
             PMC::gSynonymSearchRunning = true;
             PMC::gFragmentSearchRunning = true;
         },
         {plain("\r"), bold("\"Haus\" was found!"),
          plain("\r\r"), bold("Similar to..."), plain("\r\rMaus"),
          plain("\r\rList of sources: Vocabularista, Uni Leipzig Wortschatz\r\r"),
          bold("Please wait for more analysis...")}},
        {"only the phonetic search runs",
         [] {
             PMC::gDirectHit = false;
             PMC::gHitWordSource.clear();
             PMC::gSoundexSearchRunning = true;
         },
         {plain("\r"), bold("Unknown word."),
          plain("\r\r"), bold("Possible continuation..."), plain("\r\rHausbau"),
          plain("\r\r"), bold("Words with this ending..."), plain("\r\rRathaus"),
          plain("\r\r"), bold("Other words with this fragment..."), plain("\r\rRathausplatz"),
          plain("\r\r"), bold("Please wait for more suggestions...")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResetSearchState();
        germanFindings();
        c.change();
        PMC::RefreshReport();
        expectReport(expected(c.report));
    }
}

TEST_F(Report, ATailShowsEveryEntryOnceAndTheNextReportCutsAgain)
{
    PMC::gFragmentStart = numbered(45);
    PMC::RefreshReport();
    ASSERT_TRUE(drawer().field.Text().endsWith(QStringLiteral(", (5...)")));

    const QString cut = drawer().field.Text();
    PMC::HandleClickCommand(QStringLiteral("(5 more)"));
    EXPECT_EQ(drawer().field.Text(), cut) << "not a tail";
    EXPECT_FALSE(PMC::gShowAll);

    PMC::HandleClickCommand(QStringLiteral("(5...)"));
    EXPECT_TRUE(drawer().field.Text().endsWith(QStringLiteral("w43, w44")));
    EXPECT_FALSE(PMC::gShowAll);

    PMC::RefreshReport();
    EXPECT_EQ(drawer().field.Text(), cut);
}

TEST_F(Report, ARebuildAskedForDuringABuildFollowsItOnce)
{
    germanFindings();
    drawer().height = 400; // the report is shorter: the drawer shrinks in steps
    int askedDuringTheBuild = 0;
    drawer().onSetHeight = [&] {
        if (askedDuringTheBuild++ < 3) {
            PMC::gFragmentStart.append(QStringLiteral("Hausboot"));
            PMC::gShowAll = true;
            PMC::RefreshReport();
            EXPECT_EQ(searchWin().refreshLaterTimer.Mode(), fw::Timer::ModeSingle);
        }
    };
    const Expected first = germanReport();

    PMC::RefreshReport();
    ASSERT_GE(askedDuringTheBuild, 3);
    expectReport(first); // untouched by the calls made during it
    EXPECT_TRUE(PMC::gShowAll) << "a deferred call leaves the flag for the build that follows";
    EXPECT_FALSE(PMC::gRefreshReportRunning);

    drawer().onSetHeight = nullptr;
    ASSERT_TRUE(WaitUntil([] { return PMC::gFragmentStart.size() > 1 && !PMC::gShowAll; }));
    EXPECT_TRUE(drawer().field.Text().contains(QStringLiteral("Hausbau, Hausboot, Hausboot, Hausboot")));
    PumpEvents(400);
    EXPECT_EQ(searchWin().refreshLaterTimer.Mode(), fw::Timer::ModeOff) << "one later build for all calls";
}

// However many runs a report has, they reach the field in one change: a
// change per run lays out the run's paragraph again each time. A hit line of
// 200,000 characters stands for a damaged translation of its text.
TEST_F(Report, TheFieldTakesTheStyledReportInOneChange)
{
    const int longHitWord = 200000;
    const struct
    {
        const char *name;
        std::function<void()> findings;
        int boldRuns;
        int italicRuns;
    } cases[] = {
        {"the German report", [] { germanFindings(); }, 6, 0},
        {"400 senses shown whole, each with its gloss",
         [] {
             englishFindings();
             PMC::gWordBaseform = numbered(400);
             PMC::gWordType = QStringList(400, TT::REP_Noun());
             PMC::gWordSachgebiete = numbered(400);
             PMC::gShowAll = true;
         },
         3, 400},
        {"a long hit line", [] { germanFindings(); PMC::gHitWord = QString(longHitWord, u'a'); }, 6, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResetSearchState();
        c.findings();
        QSignalSpy changes(&drawer().field, &QTextEdit::textChanged);
        PMC::RefreshReport();
        EXPECT_EQ(changes.count(), 1);
        ASSERT_EQ(PMC::gBoldMarkers.size(), 2 * c.boldRuns);
        ASSERT_EQ(PMC::gItalicMarkers.size(), 2 * c.italicRuns);
        expectReport({drawer().field.Text(), PMC::gBoldMarkers, PMC::gItalicMarkers});
    }
    EXPECT_EQ(PMC::gBoldMarkers.mid(0, 2), QList<qint64>({1, 1 + 2 + longHitWord + 11}));
}

// A report built on the event loop (a double-click on a tail builds it
// there) lets waiting events through while it is composed, not only in the
// drawer's steps once the text is in the field.
TEST_F(Report, ABuildOnTheEventLoopLetsEventsThrough)
{
    englishFindings();
    PMC::gWordBaseform = numbered(2000);
    PMC::gWordType = QStringList(2000, TT::REP_Noun());
    PMC::gWordSachgebiete = numbered(2000);
    PMC::gShowAll = true;
    bool ranDuringTheBuild = false;
    bool beforeTheTextWasSet = false;
    QTimer::singleShot(0, [&] {
        ranDuringTheBuild = PMC::gRefreshReportRunning;
        beforeTheTextWasSet = drawer().field.Text().isEmpty();
    });
    PMC::RefreshReport();
    EXPECT_TRUE(ranDuringTheBuild);
    EXPECT_TRUE(beforeTheTextWasSet);
    EXPECT_TRUE(drawer().field.Text().contains(QStringLiteral("\r[w1999]")));
}

// A double click on a tail while a report is being built (its own pumps
// deliver it) is for the build after it: that one shows every list whole,
// and the build under way keeps the lists it began with.
TEST_F(Report, AClickOnATailDuringABuildIsForTheBuildAfterIt)
{
    germanFindings();
    // Base forms are never cut: so many make a build that lets events through.
    PMC::gWordBaseform = numbered(20000);
    PMC::gWordType = QStringList(20000, QStringLiteral("Noun"));
    PMC::gSynonymWords.clear();
    for (int i = 0; i < 60; ++i)
        PMC::gSynonymWords.append(QStringLiteral("s%1").arg(i));
    bool clickedDuringTheBuild = false;
    QTimer::singleShot(0, [&] {
        clickedDuringTheBuild = PMC::gRefreshReportRunning;
        PMC::HandleClickCommand(QStringLiteral("(20...)"));
    });
    PMC::RefreshReport();
    ASSERT_TRUE(clickedDuringTheBuild);
    EXPECT_TRUE(drawer().field.Text().contains(QStringLiteral("s39, (20...)"))) << "this build began cut";

    ASSERT_TRUE(WaitUntil([this] { return drawer().field.Text().contains(QStringLiteral("s39, s40")); }, 30000));
    EXPECT_TRUE(drawer().field.Text().contains(QStringLiteral("s58, s59\r"))) << "every entry, no tail";
    EXPECT_FALSE(PMC::gShowAll);
}

// A report built on the event loop lets events through all along, every
// few milliseconds: never much less often than once a tenth of a second,
// whatever its steps take. The report is built again until its builds have
// taken long enough together to tell a pace, on a fast machine as well.
TEST_F(Report, ALongBuildLetsEventsThroughAtItsPace)
{
    englishFindings();
    // Every forbidden word is looked for among all synonyms: a slow loop,
    // and one that leaves both lists as they are for the next build.
    PMC::gSynonymWords.clear();
    PMC::gForbiddenSynonyms.clear();
    for (int i = 0; i < 18000; ++i) {
        PMC::gSynonymWords.append(QStringLiteral("synonym%1").arg(i));
        PMC::gForbiddenSynonyms.append(QStringLiteral("forbidden%1").arg(i));
    }
    // Counted while the report is composed, until it reaches the field (the
    // drawer's steps pump anyway).
    bool composing = false;
    int pumps = 0;
    qint64 composed = 0;
    QElapsedTimer clock;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { pumps += composing ? 1 : 0; });
    QObject::connect(&drawer().field, &QTextEdit::textChanged, [&] {
        if (std::exchange(composing, false))
            composed += clock.elapsed();
    });
    ticker.start(0);
    int builds = 0;
    while (composed < 1000) {
        ASSERT_LT(builds, 200) << "builds of " << composed / qMax(builds, 1) << " ms tell no pace";
        // Another headline each time, so that each build changes the field.
        PMC::gHitWord = QStringLiteral("home%1").arg(++builds);
        composing = true;
        clock.start();
        PMC::RefreshReport();
        ASSERT_FALSE(composing) << "build " << builds << " did not reach the field";
    }
    EXPECT_GE(pumps, composed / 100) << "over " << composed << " ms in " << builds << " builds";
}

TEST(PMCDrawerHeight, FromTheReportsLinesAndRuns)
{
    EXPECT_EQ(PMC::detail::ReportHeight(9, 11, 8, 0), 172); // 10 lines, 4 bold runs
    EXPECT_EQ(PMC::detail::ReportHeight(9, 11, 8, 4), 170);
    EXPECT_EQ(PMC::detail::ReportHeight(0, 11, 2, 0), 43);

    const struct
    {
        int report;
        int space;
        int target;
    } cases[] = {
        {43, 500, 100}, {100, 500, 100}, {172, 500, 172}, {900, 500, 500}, {900, 60, 100}, {900, -200, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PMC::detail::DrawerTarget(c.report, c.space), c.target) << c.report << " in " << c.space;
}

TEST_F(Report, TheDrawerMovesInStepsAndLandsOnTheHeightItCanTake)
{
    const struct
    {
        const char *name;
        int from;
        int space;
        int step;
        int maximum;
        std::vector<int> heights;
    } cases[] = {
        {"grows to the space under the search window", 100, 172, 20, 32000, {120, 140, 160, 172}},
        {"shrinks the same way", 172, 100, 20, 32000, {152, 132, 112, 100}},
        {"a larger step", 100, 172, 40, 32000, {140, 172}},
        {"no space at all: the minimum", 160, -300, 20, 32000, {140, 120, 100}},
        {"a drawer that takes less: stops there", 100, 172, 20, 130, {120, 130, 130}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PMC::gFragmentStart = numbered(200); // far longer than the space
        PMC::gShowAll = true;
        PMC::gWindowStep = c.step;
        drawer().height = c.from;
        drawer().maximum = c.maximum;
        drawer().heights.clear();
        spaceUnderTheSearchWindow(c.space);

        PMC::RefreshReport();
        EXPECT_EQ(drawer().heights, c.heights);
        EXPECT_FALSE(PMC::gRefreshReportRunning);
        EXPECT_TRUE(drawer().visible);
    }
}

// The space under the search window counts from the top of the screen's
// usable area, which lies lower on a screen set under another one.
TEST_F(Report, TheDrawerTakesTheSpaceBelowOnALowerScreenToo)
{
    EXPECT_TRUE(LowerScreen::Passes("Report.TheDrawerMovesInStepsAndLandsOnTheHeightItCanTake"));
}

TEST_F(Report, AShortReportGivesTheMinimumHeight)
{
    drawer().height = 300;
    PMC::RefreshReport();
    EXPECT_EQ(drawer().height, 100);
    EXPECT_EQ(drawer().field.height(), 100);
}

} // namespace
} // namespace search_test
