// The search engine on the generated German data: the local chain of one
// search against the raw look-ups it performs, the event loop's longest
// stalls while the chain runs against an idle loop, and one rebuild of a full
// report. The windows are stand-ins: the drawer takes each height at once and
// moves in one step, so that its animation is not part of the figures.
#include "core/App.h"
#include "dictionary/DIC.h"
#include "framework/StyledTextField.h"
#include "framework/Text.h"
#include "search/PMC.h"
#include "sources/SSC.h"
#include "support/SearchStandIns.h"
#include "ui/Startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString kResources = QStringLiteral(VOCABULARISTA_RESOURCES_DIR);
constexpr double kHandOverMs = 100.0; // the phonetic search's end waits this long on the event loop

search_test::FakeSearchWin *gSearchWin = nullptr;
search_test::FakeDrawer *gDrawer = nullptr;

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

double MsSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs one search from PMC::SearchNow to the end of its last local search;
// the time in milliseconds.
double RunChain(const QString &word)
{
    PMC::gSearchWord.clear(); // the same word again is a new search
    gSearchWin->text = word;
    QElapsedTimer clock;
    clock.start();
    PMC::SearchNow();
    while (PMC::IsAnySearchRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return MsSince(clock);
}

// The raw SQLite step loop of a query, reading both columns of every row.
double RawStepMs(const QByteArray &sql)
{
    sqlite3 *db = DIC::gWordDB->handle();
    sqlite3_exec(db, "PRAGMA case_sensitive_like=OFF", nullptr, nullptr, nullptr);
    QElapsedTimer clock;
    clock.start();
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 1));
    }
    sqlite3_finalize(statement);
    return MsSince(clock);
}

Hunspell &GermanHunspell()
{
    static Hunspell hunspell("/usr/share/hunspell/de_DE.aff", "/usr/share/hunspell/de_DE.dic");
    return hunspell;
}

// The look-ups of the chain done raw: the fragment query, the phonetic query
// and one suggestion of the spell checker.
double RawLookUpsMs(const QString &word)
{
    double total = RawStepMs("SELECT wID, wWord FROM words WHERE wWord LIKE '%" + word.toUtf8() + "%'");
    total += RawStepMs("SELECT wID, wWord FROM words WHERE wSoundex = "
                       + QByteArray::number(DIC::GetSoundex(word)));
    QElapsedTimer clock;
    clock.start();
    benchmark::DoNotOptimize(GermanHunspell().suggest(word.toStdString()));
    return total + MsSince(clock);
}

void BM_LocalChain(benchmark::State &state, const QString &word)
{
    PMC::gWindowStep = 1000000;
    RunChain(word); // warm-up: caches, the checker's dictionary
    RawLookUpsMs(word);
    std::vector<double> chain;
    std::vector<double> raw;
    for (auto _ : state) {
        chain.push_back(RunChain(word) - kHandOverMs);
        raw.push_back(RawLookUpsMs(word));
    }
    const double chainMs = Percentile(chain, 0.5);
    const double rawMs = Percentile(raw, 0.5);
    state.counters["chain_ms"] = chainMs;
    state.counters["raw_lookups_ms"] = rawMs;
    state.counters["ratio"] = chainMs / rawMs;
    state.counters["fragment_rows"] = DIC::FindWord(QLatin1Char('%') + word + QLatin1Char('%'), false);
}
BENCHMARK_CAPTURE(BM_LocalChain, Haus, QStringLiteral("Haus"))->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LocalChain, er, QStringLiteral("er"))->Iterations(10)->Unit(benchmark::kMillisecond);

// Notes when the event loop gets round to a 1 ms timer; the gaps between
// those moments are the stalls.
class GapMeter
{
public:
    GapMeter()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }

    void Start()
    {
        m_clock.start();
        m_previous = 0;
        m_ticker.start(1);
    }
    void Stop()
    {
        tick();
        m_ticker.stop();
    }
    const std::vector<double> &Gaps() const { return m_gaps; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_gaps.push_back(double(now - m_previous) / 1e6);
        m_previous = now;
    }

    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_previous = 0;
    std::vector<double> m_gaps;
};

void BM_EventLoopGapsDuringChain(benchmark::State &state)
{
    PMC::gWindowStep = 1000000;
    const QString word = QStringLiteral("er");
    RunChain(word);
    GapMeter chain;
    GapMeter idle;
    double chainTime = 0;
    for (auto _ : state) {
        chain.Start();
        chainTime = RunChain(word);
        chain.Stop();

        idle.Start(); // the baseline: the loop waiting as long as a chain took
        QEventLoop loop;
        QTimer::singleShot(int(chainTime), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        idle.Stop();
    }
    state.counters["chain_gap_p95_ms"] = Percentile(chain.Gaps(), 0.95);
    state.counters["chain_gap_max_ms"] = Percentile(chain.Gaps(), 1.0);
    state.counters["idle_gap_p95_ms"] = Percentile(idle.Gaps(), 0.95);
    state.counters["idle_gap_max_ms"] = Percentile(idle.Gaps(), 1.0);
    // Gaps over 30 ms: under load the process itself may wait that long
    // for the processor, idle or not.
    const auto over30 = [](const std::vector<double> &gaps) {
        return double(std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap > 30; }));
    };
    state.counters["chain_gaps_over_30ms"] = over30(chain.Gaps());
    state.counters["idle_gaps_over_30ms"] = over30(idle.Gaps());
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
        perStep.push_back(MsSince(clock) / double(std::max<size_t>(gDrawer->heights.size(), 1)));
    }
    state.counters["steps"] = double(gDrawer->heights.size());
    state.counters["ms_per_step"] = Percentile(perStep, 0.5);
}
BENCHMARK(BM_DrawerAnimationStep)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ProgramSubsystems subsystems; // App::Open is not run here
    App app(argc, argv, QStringLiteral("Vocabularista 1.0 Deutsch"), subsystems);

    DIC::gSelectedLanguage = QStringLiteral("DE");
    const DIC::DataFolders folders{fw::FolderItem(kResources), fw::FolderItem(kResources)};
    if (!DIC::LoadDB(QStringLiteral("DE"), folders) || !DIC::LoadWL(QStringLiteral("DE"), folders)) {
        std::fprintf(stderr, "The German edition data in %s could not be loaded.\n", qPrintable(kResources));
        return 1;
    }
    app.gDBLoaded = true;
    fw::Text::SetCollationLanguage(QStringLiteral("de"));
    SSC::Initialize();
    SSC::SetLanguage(QStringLiteral("de"));
    app.gSSCLanguage = QStringLiteral("de");

    // No online clients: only the local chain runs.
    search_test::FakeSearchWin searchWin;
    search_test::FakeDrawer drawer;
    gSearchWin = &searchWin;
    gDrawer = &drawer;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
