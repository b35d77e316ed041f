#include "PMC.h"

#include "DrawerHeight.h"
#include "ReportPace.h"
#include "Shared.h"
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "framework/Application.h"
#include "framework/Desktop.h"
#include "framework/StyledTextField.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "search/ResultWinControls.h"
#include "core/SearchWinControls.h"


namespace PMC {

namespace detail {

bool YieldWithinReport()
{
    if (fw::Thread::Current()) {
        fw::Yield(); // a thread's yield goes back to the event loop
        return !fw::Application::QuitUnderWay();
    }
    static fw::EventPace pace(kReportPumpInterval);
    return pace.Step();
}

} // namespace detail

namespace {

// Tall enough that the field never scrolls while the new text is set.
constexpr int kFieldHeightWhileBuilding = 5000;

// The report text as it grows, with its bold runs recorded as they are written.
class ReportText
{
public:
    void Append(const QString &text) { m_text += text; }
    void AppendBold(const QString &text)
    {
        const qint64 start = m_text.size();
        m_text += text;
        RecordRun(gBoldMarkers, start, m_text.size());
    }
    // Two line ends, the bold heading, two line ends and the joined list.
    void AppendSection(const QString &heading, const QStringList &list, bool showAll)
    {
        Append(kTwoLineEnds);
        AppendBold(heading);
        Append(kTwoLineEnds);
        Append(ArrayToString(list, showAll));
    }
    qint64 Length() const { return m_text.size(); }
    const QString &Text() const { return m_text; }

private:
    QString m_text;
};

QString composeReport(bool showAll)
{
    const bool german = DIC::IsDE();
    const bool english = DIC::IsEN();
    ReportText report;
    report.Append(kLineEnd);

    if (gDirectHit)
        report.AppendBold(QLatin1Char('"') + gHitWord + QLatin1Char('"') + TT::REP_Found());
    else
        report.AppendBold(TT::REP_Unknown());

    if (gDirectHit && !gULBaseformSearchRunning && !gWordNetSearchRunning && !gWordBaseform.isEmpty()) {
        if (english) {
            for (const QString &label : {TT::REP_Noun(), TT::REP_Verb(), TT::REP_Adjective()})
                report.Append(ArrayToStringENContexts(label, report.Length(), showAll));
        } else if (german) {
            // Copies: the loop yields, and the answers may change the lists.
            const QStringList baseforms = gWordBaseform;
            const QStringList types = gWordType;
            for (qsizetype k = 0; k < baseforms.size(); ++k) {
                report.Append(kTwoLineEnds + TT::REP_Baseform() + baseforms.at(k) + kLineEnd
                              + TT::REP_PartOfSpeech() + types.value(k));
                if (!detail::YieldWithinReport())
                    break;
            }
        }
    }

    if (german && gDirectHit && !gULSachgebieteSearchRunning && !gWordSachgebiete.isEmpty())
        report.Append(kTwoLineEnds + TT::REP_Subjects() + ArrayToString(gWordSachgebiete, showAll));

    if (gDirectHit && !gSynonymSearchRunning) {
        if (english && !gWordNetSearchRunning && !gForbiddenSynonyms.isEmpty() && !gSynonymWords.isEmpty())
            CleanSynonyms();
        if (!gSynonymWords.isEmpty())
            report.AppendSection(TT::REP_Synonyms(), gSynonymWords, showAll);
    }

    if (!gFragmentSearchRunning && !gFragmentStart.isEmpty())
        report.AppendSection(TT::REP_Continuation(), gFragmentStart, showAll);
    if (!gSoundexSearchRunning && !gSoundexWords.isEmpty())
        report.AppendSection(TT::REP_Similar(), gSoundexWords, showAll);
    if (!gFragmentSearchRunning && !gFragmentEnd.isEmpty())
        report.AppendSection(TT::REP_Ending(), gFragmentEnd, showAll);
    if (!gFragmentSearchRunning && !gFragmentAny.isEmpty())
        report.AppendSection(TT::REP_Fragment(), gFragmentAny, showAll);

    if (!gHitWordSource.isEmpty())
        report.Append(kTwoLineEnds + TT::REP_Source() + gHitWordSource);

    if (IsAnySearchRunning()) {
        report.Append(kTwoLineEnds);
        report.AppendBold(gDirectHit ? TT::REP_MoreAnalysis() : TT::REP_MoreSuggestions());
    }
    return report.Text();
}

// Gives each run of the markers the style and the text size; false when
// the program began to quit meanwhile.
bool styleMarkedRuns(fw::StyledTextBuilder &report, const QList<qint64> &markers,
                     void (fw::StyledTextBuilder::*setStyle)(int, int, bool), int size)
{
    // A copy: the loop yields.
    const QList<qint64> runs = markers;
    for (qsizetype i = 0; i + 1 < runs.size(); i += 2) {
        const int start = int(runs.at(i));
        const int length = int(runs.at(i + 1) - runs.at(i));
        (report.*setStyle)(start, length, true);
        report.SetSize(start, length, size);
        if (!detail::YieldWithinReport())
            return false;
    }
    return true;
}

// The report with its runs, styled before it reaches the field: styled in
// the field, every run would lay out its paragraph again.
bool styleRuns(fw::StyledTextBuilder &report, int size)
{
    return styleMarkedRuns(report, gBoldMarkers, &fw::StyledTextBuilder::SetBold, size + 1)
           && styleMarkedRuns(report, gItalicMarkers, &fw::StyledTextBuilder::SetItalic, size - 1);
}

// The space between the search window's lower edge and the bottom of the
// screen's usable area.
int spaceBelowSearchWin()
{
    const SearchWinControls *const searchWin = SearchWinControls::Instance();
    const QRect available = fw::Desktop::ScreenAvailableGeometry();
    const QRect window = searchWin ? searchWin->Geometry() : QRect();
    return available.top() + available.height() - window.top() - window.height();
}

int targetHeight(const fw::StyledTextField &field)
{
    const int space = spaceBelowSearchWin();
    const int textSize = field.TextSize();
    // Lines past those that fill the space below ask for no other height:
    // a long report is laid out here no further than that.
    const int lines = field.LineCountUpTo(
        detail::LinesFillingSpace(space, textSize, gBoldMarkers.size(), gItalicMarkers.size()));
    const int reportHeight =
        detail::ReportHeight(lines - 1, textSize, gBoldMarkers.size(), gItalicMarkers.size());
    return detail::DrawerTarget(reportHeight, space);
}

// Moves the drawer step by step to the target, pumping the event loop after
// each step. Stops early where the drawer takes no other height, so that a
// height it refuses cannot keep the loop going.
void moveDrawerTo(ResultWinControls &drawer, int target)
{
    int height = drawer.Height();
    while (height != target && !fw::Application::QuitUnderWay()) {
        drawer.SetHeight(detail::NextDrawerHeight(height, target, gWindowStep));
        fw::DoEvents(8);
        fw::Yield();
        const int reached = drawer.Height();
        if (reached == height)
            break;
        height = reached;
    }
}

// Marks a build as under way for as long as it runs, also when the thread
// that runs it is killed during one of its pumps and unwinds: a flag left
// set would defer every later report for good.
class BuildUnderWay
{
public:
    BuildUnderWay() { gRefreshReportRunning = true; }
    ~BuildUnderWay() { gRefreshReportRunning = false; }
    BuildUnderWay(const BuildUnderWay &) = delete;
    BuildUnderWay &operator=(const BuildUnderWay &) = delete;
};

} // namespace

int DrawerHeightForReport()
{
    ResultWinControls *const drawer = ResultWinControls::Instance();
    return drawer ? targetHeight(drawer->ResultField()) : detail::kDrawerMinimumHeight;
}

void RefreshReport()
{
    ResultWinControls *const drawer = ResultWinControls::Instance();
    if (!drawer)
        return;
    fw::StyledTextField &field = drawer->ResultField();

    if (gRefreshReportRunning) {
        if (SearchWinControls *const searchWin = SearchWinControls::Instance())
            searchWin->RefreshLaterTimer().SetMode(fw::Timer::ModeSingle);
        return;
    }
    const BuildUnderWay underWay;
    gBoldMarkers.clear();
    gItalicMarkers.clear();
    // Taken once: a click on a tail while this build runs is for the
    // deferred build after it, which then shows every list whole.
    const bool showAll = std::exchange(gShowAll, false);

    // Every step below may let events through, among them a request to
    // quit: from then on nothing is built further and the field is left
    // as it is.
    const QString text = composeReport(showAll);
    if (fw::Application::QuitUnderWay())
        return;
    fw::StyledTextBuilder report(text, &detail::YieldWithinReport);
    if (!report.IsWhole() || !styleRuns(report, field.TextSize()))
        return;
    field.SetHeight(kFieldHeightWhileBuilding);
    // The field lays out only what the drawer's height needs and what is
    // shown; the rest follows while the program waits for events.
    field.SetStyledText(std::move(report));

    moveDrawerTo(*drawer, targetHeight(field));
    field.SetHeight(drawer->Height());
    ShowResultWin();
}

} // namespace PMC
