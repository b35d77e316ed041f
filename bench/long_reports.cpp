// Very long reports, as a hostile or huge answer makes them: "show all" of
// a lexical-database page near the answer size limit and of 60,000
// synonyms, a page whose one sense names 300,000 words, the text builder
// over one paragraph of millions of characters, and a text window of a
// long report.
//
// Each is measured as the user meets it: the build on the event loop, the
// stretches the event loop went without processing events (a 1 ms timer
// notes every time it gets round), and the time until the field's layout,
// which goes on by itself after the report is shown, is complete. The
// baselines are measured in the same run: the same final text set into a
// plain QPlainTextEdit or into the field as plain text, one insertion of
// the text into a document, and the drawer's own showing of the report.
//
// Left out: the network (the page is handed to the client as its socket
// would hand it over), the painting (the fields are laid out at the
// drawer's width but not shown), and the drawer window around the field,
// which is a stand-in that takes every height at once.
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "framework/StyledTextField.h"
#include "search/OnlineClientsLink.h"
#include "search/PMC.h"
#include "sources/WordNetSocket.h"
#include "support/Measure.h"
#include "support/ModuleState.h"
#include "support/Program.h"
#include "support/ReportStandIns.h"
#include "ui/TextWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>
#include <vector>

namespace {

search_test::FakeDrawer *gDrawer = nullptr;

// The heap in use, the large buffers mapped on their own included.
double HeapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
}

// Runs the event loop until the condition holds.
void AwaitWhileLooping(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A word of letters only for each number.
QString LetterWord(const char *stem, int number)
{
    QString word = QString::fromLatin1(stem);
    do {
        word += QChar(u'a' + number % 26);
        number /= 26;
    } while (number > 0);
    return word;
}

// The findings of an English page of one-word senses without glosses.
void EnglishSenses(int senses)
{
    ResetSearchState();
    DIC::gSelectedLanguage = QStringLiteral("EN");
    PMC::gDirectHit = true;
    PMC::gHitWord = QStringLiteral("car");
    PMC::gHitWordSource = QStringLiteral("Vocabularista, WordNet Online");
    for (int i = 0; i < senses; ++i) {
        PMC::gWordBaseform.append(LetterWord("car", i));
        PMC::gWordType.append(TT::REP_Noun());
        PMC::gWordSachgebiete.append(QString());
    }
}

// The findings of a German word with so many synonyms.
void GermanSynonyms(int synonyms)
{
    ResetSearchState();
    DIC::gSelectedLanguage = QStringLiteral("DE");
    PMC::gDirectHit = true;
    PMC::gHitWord = QStringLiteral("Haus");
    PMC::gHitWordSource = QStringLiteral("Vocabularista, Uni Leipzig Wortschatz");
    PMC::gWordBaseform = QStringList{QStringLiteral("Haus")};
    PMC::gWordType = QStringList{QStringLiteral("Noun")};
    for (int i = 0; i < synonyms; ++i)
        PMC::gSynonymWords.append(LetterWord("Gebaeude", i));
}

struct Showing
{
    double shownMs = 0;    // the report in the field, the drawer at its height
    double laidOutMs = 0;  // the field's layout complete
    double longestGapMs = 0;
};

// A "show all" as a double click on a tail asks for it, on the event loop,
// and the event loop afterwards until the field is laid out.
Showing ShowAll()
{
    gDrawer->field.SetText(QString()); // a new report each time
    bench::GapMeter meter;
    Showing showing;
    meter.Begin();
    PMC::gShowAll = true;
    PMC::RefreshReport();
    showing.shownMs = meter.SinceBeginMs();
    AwaitWhileLooping([] { return gDrawer->field.IsLaidOut(); });
    showing.laidOutMs = meter.SinceBeginMs();
    meter.AwaitTick();
    showing.longestGapMs = meter.LongestGapMs();
    return showing;
}

// The baseline of a user's text widget: the same text set into a plain
// QPlainTextEdit of the drawer's size.
double PlainTextEditMs(const QString &text)
{
    QPlainTextEdit plain;
    plain.resize(gDrawer->field.size());
    QElapsedTimer clock;
    clock.start();
    plain.setPlainText(QString(text).replace(u'\r', u'\n'));
    QCoreApplication::processEvents();
    return bench::MsSince(clock);
}

void Report(benchmark::State &state, const std::vector<Showing> &showings)
{
    std::vector<double> shown, laidOut, gaps;
    for (const Showing &showing : showings) {
        shown.push_back(showing.shownMs);
        laidOut.push_back(showing.laidOutMs);
        gaps.push_back(showing.longestGapMs);
    }
    state.counters["shown_ms"] = bench::Percentile(shown, 0.5);
    state.counters["laid_out_ms"] = bench::Percentile(laidOut, 0.5);
    state.counters["longest_gap_ms"] = bench::Percentile(gaps, 1.0);
    state.counters["characters"] = gDrawer->field.TextLength();
}

// "Show all" of a page of one-word senses; 252,185 of them fill the 8 MiB
// an answer may have. Ratio: the whole, until laid out, to the plain text
// set into a QPlainTextEdit.
void BM_ShowAllOfAPageOfSenses(benchmark::State &state)
{
    EnglishSenses(int(state.range(0)));
    std::vector<Showing> showings;
    std::vector<double> plain;
    for (auto _ : state) {
        showings.push_back(ShowAll());
        plain.push_back(PlainTextEditMs(gDrawer->field.Text()));
    }
    Report(state, showings);
    const double plainMs = bench::Percentile(plain, 0.5);
    state.counters["plain_text_edit_ms"] = plainMs;
    state.counters["ratio"] = state.counters["laid_out_ms"] / plainMs;
}
BENCHMARK(BM_ShowAllOfAPageOfSenses)->Arg(126093)->Arg(252185)->Iterations(3)->Unit(benchmark::kMillisecond);

// "Show all" of a German report with 60,000 synonyms: one paragraph of
// half a million characters.
void BM_ShowAllOfManySynonyms(benchmark::State &state)
{
    GermanSynonyms(int(state.range(0)));
    std::vector<Showing> showings;
    for (auto _ : state)
        showings.push_back(ShowAll());
    Report(state, showings);
}
BENCHMARK(BM_ShowAllOfManySynonyms)->Arg(60000)->Iterations(5)->Unit(benchmark::kMillisecond);

class ReadingWordNet : public WordNetSocket
{
public:
    using WordNetSocket::PageReceived;
};

const QRegularExpression kSensePattern(QStringLiteral("<li>.+</li>"), QRegularExpression::CaseInsensitiveOption);

// A lexical-database page whose one sense names `words` linked words.
QByteArray PageWithOneVastSense(int words)
{
    QByteArray page = "<html><head><title>WordNet Search</title></head><body>\n<h3>Noun</h3>\n<ul>\n<li>(n) ";
    for (int i = 0; i < words; ++i)
        page += "<a>" + LetterWord("h", i).toLatin1() + "</a>, ";
    return page + "(a dwelling)</li>\n</ul></body></html>\n";
}

// The page read as its answer arrives and the report it brings, on the
// event loop, beside the final report's plain text set into the field and
// beside the floor of any reading: the page decoded and one pass of the
// sense pattern over it.
void BM_ReadAndShowAPageWithOneVastSense(benchmark::State &state)
{
    const QByteArray page = PageWithOneVastSense(int(state.range(0)));
    const PMC::OnlineClientsLink link;
    ReadingWordNet client;
    std::vector<double> wholes, gaps, plain, floors;
    for (auto _ : state) {
        ResetSearchState();
        DIC::gSelectedLanguage = QStringLiteral("EN");
        PMC::gSearchWord = QStringLiteral("house");
        PMC::gHitWord = QStringLiteral("house");
        PMC::gDirectHit = true;
        PMC::gWordNetSearchRunning = true;
        client.gSearchWord = QStringLiteral("house");
        gDrawer->field.SetText(QString());
        bench::GapMeter meter;
        meter.Begin();
        client.PageReceived(QString(), 200, {}, page);
        AwaitWhileLooping([] { return gDrawer->field.IsLaidOut() && !PMC::gRefreshReportRunning; });
        wholes.push_back(meter.SinceBeginMs());
        meter.AwaitTick();
        gaps.push_back(meter.LongestGapMs());

        const QString text = gDrawer->field.Text();
        QElapsedTimer clock;
        clock.start();
        gDrawer->field.SetText(text);
        benchmark::DoNotOptimize(gDrawer->field.LineCount());
        plain.push_back(bench::MsSince(clock));

        // What no reading of the page can do without: decoding it and one
        // pass of the sense pattern over it.
        clock.start();
        const QString decoded = WordNetSocket::DecodePage(page);
        QRegularExpressionMatchIterator senses = kSensePattern.globalMatch(decoded);
        while (senses.hasNext())
            benchmark::DoNotOptimize(senses.next().capturedView(0));
        floors.push_back(bench::MsSince(clock));
    }
    state.counters["page_bytes"] = double(page.size());
    state.counters["whole_ms"] = bench::Percentile(wholes, 0.5);
    state.counters["longest_gap_ms"] = bench::Percentile(gaps, 1.0);
    state.counters["plain_text_ms"] = bench::Percentile(plain, 0.5);
    state.counters["ratio"] = state.counters["whole_ms"] / state.counters["plain_text_ms"];
    state.counters["floor_ms"] = bench::Percentile(floors, 0.5);
    state.counters["ratio_to_floor"] = state.counters["whole_ms"] / state.counters["floor_ms"];
    state.counters["characters"] = gDrawer->field.TextLength();
}
BENCHMARK(BM_ReadAndShowAPageWithOneVastSense)->Arg(300000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The builder over one paragraph of four million characters, beside one
// insertion of the same text into a document.
void BM_BuildOneLongParagraph(benchmark::State &state)
{
    QString text(int(state.range(0)), u'a');
    for (qsizetype i = 7; i < text.size(); i += 8)
        text[i] = u' ';
    std::vector<double> built, inserted;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        {
            fw::StyledTextBuilder builder(text, [] { return true; });
            benchmark::DoNotOptimize(builder.IsWhole());
        }
        built.push_back(bench::MsSince(clock));
        clock.start();
        {
            QTextDocument document;
            document.setUndoRedoEnabled(false);
            QTextCursor(&document).insertText(text);
        }
        inserted.push_back(bench::MsSince(clock));
    }
    state.counters["builder_ms"] = bench::Percentile(built, 0.5);
    state.counters["one_insert_ms"] = bench::Percentile(inserted, 0.5);
    state.counters["ratio"] = state.counters["builder_ms"] / state.counters["one_insert_ms"];
}
BENCHMARK(BM_BuildOneLongParagraph)->Arg(4000000)->Iterations(3)->Unit(benchmark::kMillisecond);

// A text window opened on the "show all" report of a page of one-word
// senses, beside the drawer's own showing of it: the time until the
// window's copy is laid out, and the heap each adds.
void BM_OpenATextWindowOfALongReport(benchmark::State &state)
{
    EnglishSenses(int(state.range(0)));
    std::vector<double> drawerMs, drawerMiB, windowMs, windowMiB, gaps;
    for (auto _ : state) {
        gDrawer->field.SetText(QString());
        malloc_trim(0);
        const double heapBefore = HeapMiB();
        const Showing showing = ShowAll();
        drawerMs.push_back(showing.laidOutMs);
        drawerMiB.push_back(HeapMiB() - heapBefore);

        const double heapBeforeWindow = HeapMiB();
        bench::GapMeter meter;
        meter.Begin();
        auto *const window = new TextWindow;
        window->show();
        AwaitWhileLooping([window] { return window->TextField().TextLength() > 0 && window->TextField().IsLaidOut(); });
        windowMs.push_back(meter.SinceBeginMs());
        meter.AwaitTick();
        gaps.push_back(meter.LongestGapMs());
        windowMiB.push_back(HeapMiB() - heapBeforeWindow);
        delete window;
    }
    state.counters["drawer_ms"] = bench::Percentile(drawerMs, 0.5);
    state.counters["drawer_heap_MiB"] = bench::Percentile(drawerMiB, 0.5);
    state.counters["window_ms"] = bench::Percentile(windowMs, 0.5);
    state.counters["window_heap_MiB"] = bench::Percentile(windowMiB, 0.5);
    state.counters["time_ratio"] = state.counters["window_ms"] / state.counters["drawer_ms"];
    state.counters["heap_ratio"] = state.counters["window_heap_MiB"] / state.counters["drawer_heap_MiB"];
    state.counters["longest_gap_ms"] = bench::Percentile(gaps, 1.0);
}
BENCHMARK(BM_OpenATextWindowOfALongReport)->Arg(240000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::UseOffscreenPlatformByDefault();
    bench::GermanProgram program(argc, argv);
    bench::ReportStandIns standIns;
    gDrawer = &standIns.drawer;
    return bench::RunBenchmarks(argc, argv);
}
