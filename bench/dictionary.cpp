// The dictionary on the generated German data: start-up, look-ups, the
// phonetic code and the similarity score.
#include "core/App.h"
#include "ui/Startup.h"
#include "dictionary/DIC.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kResources = QStringLiteral(VOCABULARISTA_RESOURCES_DIR);
QTemporaryDir *gApplicationFolder = nullptr;

DIC::DataFolders folders()
{
    return {fw::FolderItem(gApplicationFolder->path()), fw::FolderItem(kResources)};
}

void releaseDictionary()
{
    DIC::gWordDB.reset();
    DIC::gGroupDict = {};
    DIC::gWordGroupsDict = {};
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

QStringList sampleWords(int count)
{
    QStringList words;
    DIC::FindWord(QStringLiteral("%"), false);
    for (int i = 0; i < DIC::gHitWord.size() && words.size() < count; i += 37)
        words.append(DIC::gHitWord.at(i));
    return words;
}

void BM_Initialize(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        releaseDictionary();
        state.ResumeTiming();
        benchmark::DoNotOptimize(DIC::Initialize(folders()));
    }
}
BENCHMARK(BM_Initialize)->Unit(benchmark::kMillisecond);

void BM_FindWord_CaseSensitive(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DIC::FindWord(QStringLiteral("Haus"), true));
}
BENCHMARK(BM_FindWord_CaseSensitive)->Unit(benchmark::kMicrosecond);

void BM_FindWord_CaseInsensitive(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DIC::FindWord(QStringLiteral("haus"), false));
}
BENCHMARK(BM_FindWord_CaseInsensitive)->Unit(benchmark::kMicrosecond);

void BM_FindWord_Fragment(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state)
        rows = DIC::FindWord(QStringLiteral("%er%"), false);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_FindWord_Fragment)->Unit(benchmark::kMillisecond);

// The baseline: the same query stepped through with the SQLite C API,
// reading both columns of every row.
void BM_RawStep_Fragment(benchmark::State &state)
{
    sqlite3 *db = DIC::gWordDB->handle();
    sqlite3_exec(db, "PRAGMA case_sensitive_like=OFF", nullptr, nullptr, nullptr);
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT wID, wWord FROM words WHERE wWord LIKE '%er%'", -1, &statement, nullptr);
        rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 1));
            ++rows;
        }
        sqlite3_finalize(statement);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RawStep_Fragment)->Unit(benchmark::kMillisecond);

void BM_GetSoundex(benchmark::State &state)
{
    const QStringList words = sampleWords(10000);
    for (auto _ : state) {
        for (const QString &word : words)
            benchmark::DoNotOptimize(DIC::GetSoundex(word));
    }
    state.SetItemsProcessed(state.iterations() * words.size());
}
BENCHMARK(BM_GetSoundex)->Unit(benchmark::kMillisecond);

void BM_FuzzyCompare(benchmark::State &state)
{
    const QStringList words = sampleWords(10000);
    const QString searchWord = QStringLiteral("Hausmeister");
    for (auto _ : state) {
        for (const QString &word : words)
            benchmark::DoNotOptimize(DIC::FuzzyCompare(searchWord, word));
    }
    state.SetItemsProcessed(state.iterations() * words.size());
}
BENCHMARK(BM_FuzzyCompare)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ProgramSubsystems subsystems; // App::Open is not run here
    App app(argc, argv, QStringLiteral("Vocabularista 1.0 Deutsch"), subsystems);
    QTemporaryDir applicationFolder;
    gApplicationFolder = &applicationFolder;

    // The first start-up, as the program sees it: time and added memory.
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    if (!DIC::Initialize(folders())) {
        std::fprintf(stderr, "The German edition data in %s could not be loaded.\n", qPrintable(kResources));
        return 1;
    }
    std::printf("First DIC::Initialize: %.1f ms, %.1f MiB added resident memory, %lld words, %lld groups\n",
                timer.nsecsElapsed() / 1e6, (residentKiB() - before) / 1024.0,
                qint64(DIC::gWordGroupsDict.size()), qint64(DIC::gGroupDict.size()));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
