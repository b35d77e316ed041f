// Very long reports, as a hostile or huge answer makes them: "show all" of
// a lexical-database page near the answer size limit and of 60,000
// synonyms, a page whose one sense names 300,000 words, the text builder
// over one paragraph of millions of characters, and a text window of a
// long report.
//
// Each is measured as the user meets it: the build on the event loop, the
// stretches the event loop went without processing events (a 1 ms timer
// notes every time it gets round), and the time until the field's layout,
// which goes on by itself after the report is shown, is complete. The long
// page is the lexical database's as it comes over the wire, read by the
// program's own client, so that every sense brings its line of words and
// its italic gloss line into the report. Beside the time, the heap in use
// (allocated bytes) and the resident memory (VmRSS) that a showing adds.
//
// The floors are measured in the same run, taking turns with what they are
// the floor of: the same final text set as plain text into a QPlainTextEdit
// on screen (which lays out only what it shows), one insertion of the text
// into a document, and the decoding of the page with one pass of the sense
// pattern over it.
//
// The benchmark's own time covers a whole iteration, floors included; the
// figures are the counters.
//
// Left out: the network (the page is handed to the client as its socket
// would hand it over), the painting of the program's fields (they are laid
// out at the drawer's and the window's width; only the text window is
// shown), and the drawer window around the field, a stand-in that takes
// every height at once (the program still moves it in its own steps,
// letting events through after each).
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "framework/Memory.h"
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
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

search_test::FakeDrawer *gDrawer = nullptr;

// The heap in use, the large buffers mapped on their own included.
double HeapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
}

// The process's resident memory (VmRSS).
double ResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// What a step adds to the heap in use and to the resident memory. The free
// pages go back to the system before the first reading, so that pages which
// an earlier step freed neither count nor serve this one unseen.
class MemoryGrowth
{
public:
    MemoryGrowth()
    {
        malloc_trim(0);
        m_heap = HeapMiB();
        m_resident = ResidentMiB();
    }

    double HeapAddedMiB() const { return HeapMiB() - m_heap; }
    double ResidentAddedMiB() const { return ResidentMiB() - m_resident; }

private:
    double m_heap = 0;
    double m_resident = 0;
};

// Runs the event loop until the condition holds.
void AwaitWhileLooping(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void RunEventLoopFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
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

class ReadingWordNet : public WordNetSocket
{
public:
    using WordNetSocket::PageReceived;
};

// A lexical-database page of `senses` noun senses, each naming one linked
// word and giving a short gloss: 240,000 of them take 7.6 MB of the 8 MiB
// an answer may have, and make a report of 3.05 million characters.
QByteArray PageOfSenses(int senses)
{
    const char *const glosses[] = {"a car", "auto", "van", "cab", "cart"};
    QByteArray page = "<html><head><title>WordNet Search</title></head><body>\n<h3>Noun</h3>\n<ul>\n";
    for (int i = 0; i < senses; ++i)
        page += "<li>(n) <a>" + LetterWord("", i).toLatin1() + "</a> (" + glosses[i % 5] + ")</li>\n";
    return page + "</ul></body></html>\n";
}

// Prepares the search for `word` as the English edition has it while it
// waits for the lexical database.
void AwaitLexicalDatabase(ReadingWordNet &client, const QString &word)
{
    // The program's own state at start, the drawer's animation step included.
    ResetSearchState();
    DIC::gSelectedLanguage = QStringLiteral("EN");
    PMC::gSearchWord = word;
    PMC::gHitWord = word;
    PMC::gDirectHit = true;
    PMC::gWordNetSearchRunning = true;
    client.gSearchWord = word;
}

// The search for "car" answered with the page: the client reads it and the
// report of its findings (three senses and a tail) is shown. The program
// hands the free pages back a second after a search ends; that is over
// before anything is measured, as it is while the user reads the report.
void ReadPage(const QByteArray &page)
{
    ReadingWordNet client;
    AwaitLexicalDatabase(client, QStringLiteral("car"));
    client.PageReceived(QString(), 200, {}, page);
    AwaitWhileLooping([] { return gDrawer->field.IsLaidOut() && !PMC::gRefreshReportRunning; });
    RunEventLoopFor(1200);
}

// The report as the search left it, before a "show all".
void ShowShortReport()
{
    PMC::RefreshReport();
    AwaitWhileLooping([] { return gDrawer->field.IsLaidOut() && !PMC::gRefreshReportRunning; });
}

struct Showing
{
    double shownMs = 0;    // the report in the field, the drawer at its height
    double laidOutMs = 0;  // the field's layout complete
    double longestGapMs = 0;
    // Added by the time the field is laid out.
    double heapMiB = 0;
    double residentMiB = 0;
};

// A "show all" as a double click on a tail asks for it, on the event loop,
// and the event loop afterwards until the field is laid out.
Showing ShowAll()
{
    ShowShortReport();
    const MemoryGrowth growth;
    bench::GapMeter meter;
    Showing showing;
    meter.Begin();
    PMC::gShowAll = true;
    PMC::RefreshReport();
    showing.shownMs = meter.SinceBeginMs();
    AwaitWhileLooping([] { return gDrawer->field.IsLaidOut(); });
    showing.laidOutMs = meter.SinceBeginMs();
    showing.heapMiB = growth.HeapAddedMiB();
    showing.residentMiB = growth.ResidentAddedMiB();
    meter.AwaitTick();
    showing.longestGapMs = meter.LongestGapMs();
    return showing;
}

struct Floor
{
    double ms = 0;
    double heapMiB = 0;
    double residentMiB = 0;
};

// The floor of a user's text widget: the text set as plain text into a
// QPlainTextEdit of the given size on screen, and the events that this
// posts handled; what the widget adds while it holds the text.
Floor PlainTextEditFloor(const QString &text, const QSize &size)
{
    const QString plainText = QString(text).replace(u'\r', u'\n');
    const MemoryGrowth growth;
    Floor floor;
    QElapsedTimer clock;
    clock.start();
    {
        QPlainTextEdit plain;
        plain.resize(size);
        plain.show();
        plain.setPlainText(plainText);
        QCoreApplication::processEvents();
        floor.ms = bench::MsSince(clock);
        floor.heapMiB = growth.HeapAddedMiB();
        floor.residentMiB = growth.ResidentAddedMiB();
    }
    QCoreApplication::processEvents(); // the widget's deferred deletions
    return floor;
}

struct Figures
{
    std::vector<double> shown, laidOut, gaps, heap, resident;
    std::vector<double> floorMs, floorHeap, floorResident;

    void Add(const Showing &showing)
    {
        shown.push_back(showing.shownMs);
        laidOut.push_back(showing.laidOutMs);
        gaps.push_back(showing.longestGapMs);
        heap.push_back(showing.heapMiB);
        resident.push_back(showing.residentMiB);
    }
    void Add(const Floor &floor)
    {
        floorMs.push_back(floor.ms);
        floorHeap.push_back(floor.heapMiB);
        floorResident.push_back(floor.residentMiB);
    }

    // Medians, the longest gap of all, and the ratios of the medians to
    // the floor's.
    void Report(benchmark::State &state) const
    {
        const auto median = [](const std::vector<double> &values) { return bench::Percentile(values, 0.5); };
        state.counters["shown_ms"] = median(shown);
        state.counters["laid_out_ms"] = median(laidOut);
        state.counters["longest_gap_ms"] = bench::Percentile(gaps, 1.0);
        state.counters["heap_MiB"] = median(heap);
        state.counters["resident_MiB"] = median(resident);
        state.counters["floor_ms"] = median(floorMs);
        state.counters["floor_heap_MiB"] = median(floorHeap);
        state.counters["floor_resident_MiB"] = median(floorResident);
        state.counters["time_to_floor"] = median(laidOut) / median(floorMs);
        state.counters["heap_to_floor"] = median(heap) / median(floorHeap);
        state.counters["resident_to_floor"] = median(resident) / median(floorResident);
    }
};

// "Show all" of a page of senses with glosses: three report lines per
// sense, the last in italics. Its floor: the final text in a
// QPlainTextEdit of the drawer field's size; the two take turns in coming
// first.
void BM_ShowAllOfAPageOfSenses(benchmark::State &state)
{
    const QByteArray page = PageOfSenses(int(state.range(0)));
    ReadPage(page);
    Figures figures;
    QString text;
    for (auto _ : state) {
        const bool floorFirst = !text.isEmpty() && figures.laidOut.size() % 2 == 1;
        if (floorFirst)
            figures.Add(PlainTextEditFloor(text, gDrawer->field.size()));
        figures.Add(ShowAll());
        text = gDrawer->field.Text();
        if (!floorFirst)
            figures.Add(PlainTextEditFloor(text, gDrawer->field.size()));
    }
    figures.Report(state);
    state.counters["page_bytes"] = double(page.size());
    state.counters["characters"] = double(text.size());
    state.counters["italic_runs"] = double(PMC::gItalicMarkers.size() / 2);
}
BENCHMARK(BM_ShowAllOfAPageOfSenses)->Arg(120000)->Arg(240000)->Iterations(3)->Unit(benchmark::kMillisecond);

// "Show all" of a German report with 60,000 synonyms: one paragraph of
// half a million characters. The synonyms are put into the search state as
// the service's answers leave them; their reading is left out.
void BM_ShowAllOfManySynonyms(benchmark::State &state)
{
    ResetSearchState();
    DIC::gSelectedLanguage = QStringLiteral("DE");
    PMC::gDirectHit = true;
    PMC::gHitWord = QStringLiteral("Haus");
    PMC::gHitWordSource = QStringLiteral("Vocabularista, Uni Leipzig Wortschatz");
    PMC::gWordBaseform = QStringList{QStringLiteral("Haus")};
    PMC::gWordType = QStringList{QStringLiteral("Noun")};
    for (int i = 0; i < int(state.range(0)); ++i)
        PMC::gSynonymWords.append(LetterWord("Gebaeude", i));
    std::vector<double> shown, laidOut, gaps;
    for (auto _ : state) {
        const Showing showing = ShowAll();
        shown.push_back(showing.shownMs);
        laidOut.push_back(showing.laidOutMs);
        gaps.push_back(showing.longestGapMs);
    }
    state.counters["shown_ms"] = bench::Percentile(shown, 0.5);
    state.counters["laid_out_ms"] = bench::Percentile(laidOut, 0.5);
    state.counters["longest_gap_ms"] = bench::Percentile(gaps, 1.0);
    state.counters["characters"] = gDrawer->field.TextLength();
}
BENCHMARK(BM_ShowAllOfManySynonyms)->Arg(60000)->Iterations(5)->Unit(benchmark::kMillisecond);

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
// event loop, beside the floor of any reading: the page decoded and one
// pass of the sense pattern over it. The report is short (the sense keeps
// the words that fit its length limit), so its own layout takes little.
void BM_ReadAndShowAPageWithOneVastSense(benchmark::State &state)
{
    const QByteArray page = PageWithOneVastSense(int(state.range(0)));
    ReadingWordNet client;
    std::vector<double> wholes, gaps, floors;
    for (auto _ : state) {
        AwaitLexicalDatabase(client, QStringLiteral("house"));
        gDrawer->field.SetText(QString());
        bench::GapMeter meter;
        meter.Begin();
        client.PageReceived(QString(), 200, {}, page);
        AwaitWhileLooping([] { return gDrawer->field.IsLaidOut() && !PMC::gRefreshReportRunning; });
        wholes.push_back(meter.SinceBeginMs());
        meter.AwaitTick();
        gaps.push_back(meter.LongestGapMs());

        // What no reading of the page can do without: decoding it and one
        // pass of the sense pattern over it.
        QElapsedTimer clock;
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
    state.counters["floor_ms"] = bench::Percentile(floors, 0.5);
    state.counters["ratio_to_floor"] = state.counters["whole_ms"] / state.counters["floor_ms"];
    state.counters["characters"] = gDrawer->field.TextLength();
}
BENCHMARK(BM_ReadAndShowAPageWithOneVastSense)->Arg(300000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The builder over one paragraph of four million characters, beside one
// insertion of the same text into a document. Neither is laid out.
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

struct Opened
{
    Showing showing;
    QString text;
    QSize fieldSize;
};

// A text window opened on the report the drawer shows: until its copy is
// in its field (shown) and until that is laid out, and what the window
// adds meanwhile.
Opened OpenTextWindow()
{
    const MemoryGrowth growth;
    bench::GapMeter meter;
    meter.Begin();
    Opened opened;
    const auto window = std::make_unique<TextWindow>();
    window->show();
    const fw::StyledTextField &field = window->TextField();
    AwaitWhileLooping([&field] { return field.TextLength() > 0; });
    opened.showing.shownMs = meter.SinceBeginMs();
    AwaitWhileLooping([&field] { return field.IsLaidOut(); });
    opened.showing.laidOutMs = meter.SinceBeginMs();
    opened.showing.heapMiB = growth.HeapAddedMiB();
    opened.showing.residentMiB = growth.ResidentAddedMiB();
    meter.AwaitTick();
    opened.showing.longestGapMs = meter.LongestGapMs();
    opened.text = field.Text();
    opened.fieldSize = field.size();
    return opened;
}

// A text window opened on the "show all" report of a page of senses with
// glosses, beside its floor: the window's text in a QPlainTextEdit of the
// window field's size; the two take turns in coming first.
void BM_OpenATextWindowOfALongReport(benchmark::State &state)
{
    ReadPage(PageOfSenses(int(state.range(0))));
    ShowAll();
    Figures figures;
    Opened last;
    for (auto _ : state) {
        const bool floorFirst = !last.text.isEmpty() && figures.laidOut.size() % 2 == 1;
        if (floorFirst)
            figures.Add(PlainTextEditFloor(last.text, last.fieldSize));
        last = OpenTextWindow();
        QCoreApplication::processEvents(); // the window's deferred deletions
        figures.Add(last.showing);
        if (!floorFirst)
            figures.Add(PlainTextEditFloor(last.text, last.fieldSize));
    }
    figures.Report(state);
    state.counters["characters"] = double(last.text.size());
}
BENCHMARK(BM_OpenATextWindowOfALongReport)->Arg(240000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::UseOffscreenPlatformByDefault();
    // The program's own setting of the heap, made before anything is allocated.
    fw::Memory::ReturnLargeBuffersWhenFreed();
    bench::GermanProgram program(argc, argv);
    bench::ReportStandIns standIns;
    gDrawer = &standIns.drawer;
    const PMC::OnlineClientsLink onlineClients;
    return bench::RunBenchmarks(argc, argv);
}
