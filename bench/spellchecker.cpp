// The system spell checker on the installed Hunspell dictionaries: the time
// of a check, the longest stall of the event loop while guesses are computed,
// and the one-time load of a dictionary. Raw Hunspell calls on the same words
// are the baseline.
//
// Left out: the search around the calls (the checks and guesses are asked
// for directly, as the search asks for them), and the disk after the first
// load: the dictionary files are in the page cache by then.

#include "platform/SpellServer.h"
#include "sources/Cocoa.h"
#include "sources/SSC.h"
#include "support/Measure.h"
#include "support/Program.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

const char kFolder[] = "/usr/share/hunspell";

struct Word
{
    QString text;
    QString language;
    const char *dictionary;
};

// Every n-th entry of a word list, without possessives.
QStringList SampleWordList(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList all;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.size() > 2 && !line.contains('\''))
            all.append(line);
    }
    QStringList sample;
    const int step = std::max<int>(1, all.size() / count);
    for (int i = step / 2; i < all.size() && sample.size() < count; i += step)
        sample.append(all.at(i));
    return sample;
}

// 100 German and 100 English words of the Debian word lists.
std::vector<Word> CheckedWords()
{
    std::vector<Word> words;
    for (const QString &w : SampleWordList("/usr/share/dict/ngerman", 100))
        words.push_back({w, "de", "de_DE"});
    for (const QString &w : SampleWordList("/usr/share/dict/american-english", 100))
        words.push_back({w, "en", "en_US"});
    return words;
}

// 25 German and 25 English words with two inner letters swapped, as far as
// the checker refuses them.
std::vector<Word> MisspelledWords()
{
    std::vector<Word> words;
    for (const Word &word : CheckedWords()) {
        QString wrong = word.text;
        const int middle = int(wrong.size()) / 2;
        std::swap(wrong[middle - 1], wrong[middle]);
        const int sameLanguage = int(std::count_if(words.begin(), words.end(), [&](const Word &w) {
            return w.language == word.language;
        }));
        if (sameLanguage < 25 && wrong != word.text && !SSC::CheckString(wrong, word.language))
            words.push_back({wrong, word.language, word.dictionary});
    }
    return words;
}

std::unique_ptr<Hunspell> LoadHunspell(const char *name)
{
    const std::string base = std::string(kFolder) + "/" + name;
    return std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times one call per word on Hunspell itself, with the dictionary of the
// word's language, in milliseconds.
template<typename Call>
std::vector<double> TimeRawHunspell(benchmark::State &state, const std::vector<Word> &words, Call call)
{
    const auto de = LoadHunspell("de_DE");
    const auto en = LoadHunspell("en_US");
    std::vector<double> perWord;
    for (auto _ : state) {
        for (const Word &word : words) {
            Hunspell &hunspell = word.language == "de" ? *de : *en;
            const std::string text = word.text.toStdString();
            const auto start = std::chrono::steady_clock::now();
            call(hunspell, text);
            perWord.push_back(MillisecondsSince(start));
        }
    }
    return perWord;
}

// Setting the language loads nothing: the first check loads the checks' copy
// of the dictionary, and a later check finds it loaded.
void BM_DictionaryLoad(benchmark::State &state)
{
    std::vector<double> setLanguage;
    std::vector<double> firstCheck;
    std::vector<double> laterCheck;
    const auto timed = [](std::vector<double> &times, const auto &call) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(call());
        times.push_back(MillisecondsSince(start));
    };
    for (auto _ : state) {
        platform::SetDictionaryFolder(kFolder); // drops every loaded dictionary
        timed(setLanguage, [] { return SSC::SetLanguage("de"); });
        timed(firstCheck, [] { return SSC::CheckString("Haus", "de"); });
        timed(laterCheck, [] { return SSC::CheckString("Haus", "de"); });
    }
    state.counters["de_set_language_ms"] = bench::Percentile(setLanguage, 0.5);
    state.counters["de_first_check_ms"] = bench::Percentile(firstCheck, 0.5);
    state.counters["de_later_check_ms"] = bench::Percentile(laterCheck, 0.5);
}
BENCHMARK(BM_DictionaryLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CheckString(benchmark::State &state)
{
    const std::vector<Word> words = CheckedWords();
    std::vector<double> perWord;
    int accepted = 0;
    for (auto _ : state) {
        for (const Word &word : words) {
            const auto start = std::chrono::steady_clock::now();
            const bool ok = SSC::CheckString(word.text, word.language);
            perWord.push_back(MillisecondsSince(start) * 1000.0);
            accepted += ok;
        }
    }
    state.counters["words"] = double(words.size());
    state.counters["accepted"] = double(accepted) / double(state.iterations());
    state.counters["median_us"] = bench::Percentile(perWord, 0.5);
    state.counters["p95_us"] = bench::Percentile(perWord, 0.95);
}
BENCHMARK(BM_CheckString)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_HunspellSpellBaseline(benchmark::State &state)
{
    std::vector<double> perWord = TimeRawHunspell(state, CheckedWords(), [](Hunspell &hunspell, const std::string &text) {
        benchmark::DoNotOptimize(hunspell.spell(text));
    });
    for (double &time : perWord)
        time *= 1000.0; // in microseconds
    state.counters["median_us"] = bench::Percentile(perWord, 0.5);
    state.counters["p95_us"] = bench::Percentile(perWord, 0.95);
}
BENCHMARK(BM_HunspellSpellBaseline)->Iterations(20)->Unit(benchmark::kMillisecond);

// A 1 ms timer records when the event loop gets to run; the longest gap
// during one call (from its start, between ticks, to its end) is the stall.
void BM_GuessesEventLoopStall(benchmark::State &state)
{
    const std::vector<Word> words = MisspelledWords();
    // Warm up: both languages' dictionaries on the worker.
    for (const char *language : {"de", "en"}) {
        SSC::SetLanguage(language);
        SSC::GetGuessesForWord("Haus");
    }

    bench::GapMeter meter;
    std::vector<double> stalls;
    std::vector<double> callTimes;
    size_t guesses = 0;
    for (auto _ : state) {
        for (const Word &word : words) {
            SSC::SetLanguage(word.language);
            meter.Begin();
            guesses += size_t(SSC::GetGuessesForWord(word.text).size());
            stalls.push_back(meter.LongestGapMs());
            callTimes.push_back(meter.SinceBeginMs());
        }
    }
    state.counters["words"] = double(words.size());
    state.counters["guesses_per_word"] = double(guesses) / double(stalls.size());
    state.counters["stall_p95_ms"] = bench::Percentile(stalls, 0.95);
    state.counters["stall_max_ms"] = bench::Percentile(stalls, 1.0);
    state.counters["call_median_ms"] = bench::Percentile(callTimes, 0.5);
    state.counters["call_max_ms"] = bench::Percentile(callTimes, 1.0);
}
BENCHMARK(BM_GuessesEventLoopStall)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same measurement while the event loop only waits, 50 windows of 30 ms:
// what the machine's scheduling alone costs.
void BM_IdleEventLoopStallBaseline(benchmark::State &state)
{
    bench::GapMeter meter;
    std::vector<double> stalls;
    for (auto _ : state) {
        for (int window = 0; window < 50; ++window) {
            meter.Begin();
            QEventLoop loop;
            QTimer::singleShot(30, Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
            stalls.push_back(meter.LongestGapMs());
        }
    }
    state.counters["stall_p95_ms"] = bench::Percentile(stalls, 0.95);
    state.counters["stall_max_ms"] = bench::Percentile(stalls, 1.0);
}
BENCHMARK(BM_IdleEventLoopStallBaseline)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a call on the GUI thread would stall the event loop for.
void BM_HunspellSuggestBaseline(benchmark::State &state)
{
    const std::vector<double> perWord = TimeRawHunspell(state, MisspelledWords(), [](Hunspell &hunspell, const std::string &text) {
        benchmark::DoNotOptimize(hunspell.suggest(text));
    });
    state.counters["median_ms"] = bench::Percentile(perWord, 0.5);
    state.counters["p95_ms"] = bench::Percentile(perWord, 0.95);
    state.counters["max_ms"] = bench::Percentile(perWord, 1.0);
}
BENCHMARK(BM_HunspellSuggestBaseline)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::UseOffscreenPlatformByDefault();
    QApplication app(argc, argv);
    SSC::Initialize();
    return bench::RunBenchmarks(argc, argv);
}
