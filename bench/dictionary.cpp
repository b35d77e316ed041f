// The dictionary on the generated German data: start-up, look-ups, the
// phonetic code and the similarity score.
//
// Left out: the searches around the look-ups (bench/search.cpp measures the
// chain), and, after the first start-up, the disk: the data files are in
// the page cache by then.
#include "dictionary/DIC.h"
#include "support/Program.h"
#include "support/RawSQLite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

QTemporaryDir *gApplicationFolder = nullptr;

DIC::DataFolders folders()
{
    return {fw::FolderItem(gApplicationFolder->path()), fw::FolderItem(bench::GermanProgram::Resources())};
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

// The synonym-group file alone, into the two tables, for each edition: the
// German file has few groups with many members, the English one many small
// groups.
void BM_LoadWL(benchmark::State &state, const char *edition)
{
    for (auto _ : state) {
        state.PauseTiming();
        DIC::gGroupDict = {};
        DIC::gWordGroupsDict = {};
        state.ResumeTiming();
        benchmark::DoNotOptimize(DIC::LoadWL(QString::fromLatin1(edition), folders()));
    }
}
BENCHMARK_CAPTURE(BM_LoadWL, German, "DE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadWL, English, "EN")->Unit(benchmark::kMillisecond);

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
    sqlite3 *db = bench::CaseInsensitiveWordList();
    int rows = 0;
    for (auto _ : state)
        rows = bench::StepThroughRows(db, "SELECT wID, wWord FROM words WHERE wWord LIKE '%er%'");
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
    bench::UseOffscreenPlatformByDefault();
    bench::GermanProgram program(argc, argv); // App::Open is not run here
    QTemporaryDir applicationFolder;
    gApplicationFolder = &applicationFolder;

    // The first start-up, as the program sees it: time and added memory.
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    if (!DIC::Initialize(folders()))
        return bench::GermanProgram::DataMissing();
    std::printf("First DIC::Initialize: %.1f ms, %.1f MiB added resident memory, %lld words, %lld groups\n",
                timer.nsecsElapsed() / 1e6, (residentKiB() - before) / 1024.0,
                qint64(DIC::gWordGroupsDict.size()), qint64(DIC::gGroupDict.size()));

    // The tables alone: the heap they hold once loaded (the file's buffer is
    // gone by then).
    DIC::gGroupDict = {};
    DIC::gWordGroupsDict = {};
    const size_t heapBefore = mallinfo2().uordblks;
    if (!DIC::LoadWL(QStringLiteral("DE"), folders()))
        return bench::GermanProgram::DataMissing();
    std::printf("Synonym tables: %.2f MiB of heap\n", double(mallinfo2().uordblks - heapBefore) / (1024 * 1024));

    return bench::RunBenchmarks(argc, argv);
}
