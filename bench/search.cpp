// The search engine on the generated German data: the local chain of one
// search against the raw look-ups it performs and against their floor (the
// same look-ups keeping their rows in lists), the event loop's longest
// stalls while the chain runs against an idle loop, and one rebuild of a full
// report. The windows are stand-ins: the drawer takes each height at once and
// moves in one step, so that its animation is not part of the figures.
//
// The chain's time (chain_ms, and its ratios) is a search's time less the
// 100 ms that the end of the phonetic search waits on the event loop before
// the spell checker's guesses are added and the last report is built. The
// user does see that wait: the last report of a search comes 100 ms after
// chain_ms. The baselines have no such wait.
//
// Left out: the typing pause before a search, the online services (none is
// set up: only the local chain runs), the drawer's animation, and painting.
#include "dictionary/DIC.h"
#include "framework/StyledTextField.h"
#include "search/PMC.h"
#include "support/GermanEdition.h"
#include "support/Measure.h"
#include "support/Program.h"
#include "support/RawSQLite.h"
#include "support/SearchStandIns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr double kHandOverMs = 100.0; // the phonetic search's end waits this long on the event loop

search_test::FakeSearchWin *gSearchWin = nullptr;
search_test::FakeDrawer *gDrawer = nullptr;

// Runs one search from PMC::SearchNow to the end of its last local search;
// the time in milliseconds. The events already due once the search has ended
// are handled after the clock stops, as the event loop handles them while the
// user reads the report.
double RunChain(const QString &word)
{
    PMC::gSearchWord.clear(); // the same word again is a new search
    gSearchWin->text = word;
    QElapsedTimer clock;
    clock.start();
    PMC::SearchNow();
    while (PMC::IsAnySearchRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = bench::MsSince(clock);
    QCoreApplication::processEvents();
    return ms;
}

// The two queries of the chain's look-ups: the fragment query and the
// phonetic query.
QList<QByteArray> LookUpQueries(const QString &word)
{
    return {"SELECT wID, wWord FROM words WHERE wWord LIKE '%" + word.toUtf8() + "%'",
            "SELECT wID, wWord FROM words WHERE wSoundex = " + QByteArray::number(DIC::GetSoundex(word))};
}

Hunspell &GermanHunspell()
{
    static Hunspell hunspell("/usr/share/hunspell/de_DE.aff", "/usr/share/hunspell/de_DE.dic");
    return hunspell;
}

// One suggestion of the spell checker, as the end of the chain asks for.
double SuggestMs(const QString &word)
{
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(GermanHunspell().suggest(word.toStdString()));
    return bench::MsSince(clock);
}

// The look-ups of the chain done raw: the SQLite step loops of both queries,
// reading both columns of every row, and the spell checker's suggestion.
double RawLookUpsMs(const QString &word)
{
    sqlite3 *db = bench::CaseInsensitiveWordList();
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray &sql : LookUpQueries(word))
        bench::StepThroughRows(db, sql.constData());
    return bench::MsSince(clock) + SuggestMs(word);
}

// The floor of the chain's look-ups: the same step loops keeping every row
// in two lists, the number in one and the text in the other, as the look-ups
// must; then the spell checker's suggestion. The fragment query's lists are
// still held while the phonetic query runs, as the chain holds them; all of
// them are freed after the clock stops.
double FloorLookUpsMs(const QString &word)
{
    sqlite3 *db = bench::CaseInsensitiveWordList();
    std::vector<bench::HitLists> kept;
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray &sql : LookUpQueries(word))
        kept.push_back(bench::StepIntoLists(db, sql.constData()));
    const double steps = bench::MsSince(clock);
    kept.clear();
    return steps + SuggestMs(word);
}

// The chain against its look-ups done raw and against their floor. Neither
// baseline has the chain's direct-hit check, report builds, filtering or
// yielding; the floor shows what keeping the rows as texts costs by itself.
void BM_LocalChain(benchmark::State &state, const QString &word)
{
    PMC::gWindowStep = 1000000;
    RunChain(word); // warm-up: caches, the checker's dictionary
    RawLookUpsMs(word);
    FloorLookUpsMs(word);
    std::vector<double> chain;
    std::vector<double> raw;
    std::vector<double> floor;
    for (auto _ : state) {
        chain.push_back(RunChain(word) - kHandOverMs);
        // The baselines take turns in coming first, right after the chain
        // and its idle wait.
        if (chain.size() % 2 == 1) {
            raw.push_back(RawLookUpsMs(word));
            floor.push_back(FloorLookUpsMs(word));
        } else {
            floor.push_back(FloorLookUpsMs(word));
            raw.push_back(RawLookUpsMs(word));
        }
    }
    const double chainMs = bench::Percentile(chain, 0.5);
    const double rawMs = bench::Percentile(raw, 0.5);
    const double floorMs = bench::Percentile(floor, 0.5);
    state.counters["chain_ms"] = chainMs;
    state.counters["raw_lookups_ms"] = rawMs;
    state.counters["floor_lookups_ms"] = floorMs;
    state.counters["ratio_to_raw"] = chainMs / rawMs;
    state.counters["ratio_to_floor"] = chainMs / floorMs;
    state.counters["fragment_rows"] = DIC::FindWord(QLatin1Char('%') + word + QLatin1Char('%'), false);
}
BENCHMARK_CAPTURE(BM_LocalChain, Haus, QStringLiteral("Haus"))->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalChain, er, QStringLiteral("er"))->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_EventLoopGapsDuringChain(benchmark::State &state)
{
    PMC::gWindowStep = 1000000;
    const QString word = QStringLiteral("er");
    RunChain(word);
    bench::GapMeter meter;
    std::vector<double> chainGaps;
    std::vector<double> idleGaps;
    const auto keepGaps = [&meter](std::vector<double> &gaps) {
        const std::vector<double> measured = meter.GapsMs();
        gaps.insert(gaps.end(), measured.begin(), measured.end());
    };
    for (auto _ : state) {
        meter.Begin();
        const double chainTime = RunChain(word);
        keepGaps(chainGaps);

        meter.Begin(); // the baseline: the loop waiting as long as a chain took
        QEventLoop loop;
        QTimer::singleShot(int(chainTime), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        keepGaps(idleGaps);
    }
    state.counters["chain_gap_p95_ms"] = bench::Percentile(chainGaps, 0.95);
    state.counters["chain_gap_max_ms"] = bench::Percentile(chainGaps, 1.0);
    state.counters["idle_gap_p95_ms"] = bench::Percentile(idleGaps, 0.95);
    state.counters["idle_gap_max_ms"] = bench::Percentile(idleGaps, 1.0);
    // Gaps over 30 ms: under load the process itself may wait that long
    // for the processor, idle or not.
    const auto over30 = [](const std::vector<double> &gaps) {
        return double(std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap > 30; }));
    };
    state.counters["chain_gaps_over_30ms"] = over30(chainGaps);
    state.counters["idle_gaps_over_30ms"] = over30(idleGaps);
}
BENCHMARK(BM_EventLoopGapsDuringChain)->Iterations(10)->Unit(benchmark::kMillisecond);

QStringList Entries(const QString &stem, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(stem + QString::number(i));
    return list;
}

// Every section of the German report, each list long enough for its tail.
void FillFullGermanReport()
{
    PMC::gDirectHit = true;
    PMC::gHitWord = QStringLiteral("Haus");
    PMC::gHitWordSource = QStringLiteral("Vocabularista, Uni Leipzig Wortschatz");
    PMC::gWordBaseform = QStringList{QStringLiteral("Haus"), QStringLiteral("hausen")};
    PMC::gWordType = QStringList{QStringLiteral("Noun"), QStringLiteral("Verb")};
    PMC::gWordSachgebiete = Entries(QStringLiteral("Sachgebiet"), 5);
    PMC::gSynonymWords = Entries(QStringLiteral("Synonym"), 45);
    PMC::gFragmentStart = Entries(QStringLiteral("Hausanfang"), 45);
    PMC::gSoundexWords = Entries(QStringLiteral("Klang"), 45);
    PMC::gFragmentEnd = Entries(QStringLiteral("Endhaus"), 45);
    PMC::gFragmentAny = Entries(QStringLiteral("Mittelhausteil"), 45);
}

void BM_RefreshReport(benchmark::State &state)
{
    FillFullGermanReport();
    PMC::RefreshReport(); // the drawer takes its height; later builds do not move it
    for (auto _ : state)
        PMC::RefreshReport();
    state.counters["lines"] = gDrawer->field.LineCount();
    state.counters["characters"] = gDrawer->field.TextLength();
}
BENCHMARK(BM_RefreshReport)->Unit(benchmark::kMillisecond);

// The baseline: the same text put into the field and laid out, unstyled.
void BM_SetReportTextBaseline(benchmark::State &state)
{
    FillFullGermanReport();
    PMC::RefreshReport();
    const QString text = gDrawer->field.Text();
    for (auto _ : state) {
        gDrawer->field.SetText(text);
        benchmark::DoNotOptimize(gDrawer->field.LineNumAtCharPos(gDrawer->field.TextLength()));
    }
}
BENCHMARK(BM_SetReportTextBaseline)->Unit(benchmark::kMillisecond);

// The drawer animation with nothing pending: each step pumps the event loop
// for at most 8 ms but returns as soon as nothing is left.
void BM_DrawerAnimationStep(benchmark::State &state)
{
    FillFullGermanReport();
    PMC::gWindowStep = 20;
    std::vector<double> perStep;
    for (auto _ : state) {
        gDrawer->height = 100;
        gDrawer->heights.clear();
        QElapsedTimer clock;
        clock.start();
        PMC::RefreshReport();
        perStep.push_back(bench::MsSince(clock) / double(std::max<size_t>(gDrawer->heights.size(), 1)));
    }
    state.counters["steps"] = double(gDrawer->heights.size());
    state.counters["ms_per_step"] = bench::Percentile(perStep, 0.5);
}
BENCHMARK(BM_DrawerAnimationStep)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::UseOffscreenPlatformByDefault();
    bench::GermanProgram program(argc, argv); // App::Open is not run here

    if (!LoadGermanEdition(program.app(), bench::GermanProgram::Resources()))
        return bench::GermanProgram::DataMissing();

    // No online clients: only the local chain runs.
    search_test::FakeSearchWin searchWin;
    search_test::FakeDrawer drawer;
    gSearchWin = &searchWin;
    gDrawer = &drawer;

    return bench::RunBenchmarks(argc, argv);
}
