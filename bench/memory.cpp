// Resident memory (VmRSS) of the program, German and English editions,
// against a bare Qt program built on its own (bench/bare: Qt Widgets only,
// one frameless 300 x 46 window holding a line edit), measured in one run:
// idle after start-up, after 50 different searches, and after one more for
// a word that only the spell checker can judge.
//
// Each figure comes from a child process started as a desktop starts it:
// the program's own executable (build/bin/vocabularista-de or -en, in place,
// so that it loads the edition data from the build's Resources folder) or
// the bare one, on a virtual X display (Xvfb) that this benchmark starts.
// The benchmark reads the child's VmRSS from /proc. Their HOME has
// preferences that point the online services at a server of this benchmark
// on 127.0.0.1, which answers as the real services do, in their formats
// (bench/support/ServiceAnswers.h): for a word of the 50 the word corpus
// gives a base form, three subject groups and 50 synonyms from each of its
// two lists, the lexical database a page of eight senses with glosses; for
// any other word they find nothing.
//
//   idle:     one second after the window was mapped and given the keyboard
//             focus, once the child has gone quiet (no processor time to
//             speak of for 0.3 s);
//   searched: then the 50 words are typed into the field through the
//             X server (XTEST), each after Ctrl+A so that it replaces the
//             last one; after each word the program gets the typing pause
//             and the search runs until the child goes quiet again; then two
//             seconds more, as while the user reads the last report. The bare
//             program gets the same keys (without waiting out a pause it
//             does not have);
//   unknown:  then one more search, for a word that the word list lacks
//             (German "Hauss", English "housse"): the program asks the spell
//             checker about it, which none of the 50 words needs, since the
//             list knows them all; two seconds more.
// The children run in turns, bare, German, English, three times over, so
// that a slow stretch of the machine does not fall on one program alone.
// Left out: a window manager (Xvfb has none), pages shared with other
// processes (VmRSS counts every resident page of the child, shared or not),
// the network's delays (the answers come at once), and the real services'
// words themselves: their answers have the real ones' shape and size, not
// their content.
// The benchmark's time is the child's whole run; the figures are the
// counters, and a summary with the ratios to the bare program closes the run.

#include "support/Children.h"
#include "support/Measure.h"
#include "support/Program.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

const QStringList kGermanWords = {
    QStringLiteral("Haus"),    QStringLiteral("Baum"),    QStringLiteral("Auto"),    QStringLiteral("gehen"),
    QStringLiteral("schnell"), QStringLiteral("Arbeit"),  QStringLiteral("Wasser"),  QStringLiteral("Licht"),
    QStringLiteral("Stadt"),   QStringLiteral("Freund"),  QStringLiteral("Zeit"),    QStringLiteral("Weg"),
    QStringLiteral("Kind"),    QStringLiteral("Buch"),    QStringLiteral("Schule"),  QStringLiteral("laufen"),
    QStringLiteral("schön"),   QStringLiteral("groß"),    QStringLiteral("klein"),   QStringLiteral("Hand"),
    QStringLiteral("Tag"),     QStringLiteral("Nacht"),   QStringLiteral("Berg"),    QStringLiteral("Fluss"),
    QStringLiteral("Straße"),  QStringLiteral("Geld"),    QStringLiteral("Liebe"),   QStringLiteral("sprechen"),
    QStringLiteral("denken"),  QStringLiteral("Frage"),   QStringLiteral("Antwort"), QStringLiteral("Tisch"),
    QStringLiteral("Stuhl"),   QStringLiteral("Fenster"), QStringLiteral("Garten"),  QStringLiteral("Blume"),
    QStringLiteral("Himmel"),  QStringLiteral("Erde"),    QStringLiteral("Feuer"),   QStringLiteral("Luft"),
    QStringLiteral("er"),      QStringLiteral("Brot"),    QStringLiteral("Milch"),   QStringLiteral("Hund"),
    QStringLiteral("Katze"),   QStringLiteral("Vogel"),   QStringLiteral("Fisch"),   QStringLiteral("Spiel"),
    QStringLiteral("Musik"),   QStringLiteral("Farbe"),
};

const QStringList kEnglishWords = {
    QStringLiteral("house"),  QStringLiteral("tree"),   QStringLiteral("car"),    QStringLiteral("go"),
    QStringLiteral("fast"),   QStringLiteral("work"),   QStringLiteral("water"),  QStringLiteral("light"),
    QStringLiteral("city"),   QStringLiteral("friend"), QStringLiteral("time"),   QStringLiteral("way"),
    QStringLiteral("child"),  QStringLiteral("book"),   QStringLiteral("school"), QStringLiteral("run"),
    QStringLiteral("nice"),   QStringLiteral("big"),    QStringLiteral("small"),  QStringLiteral("hand"),
    QStringLiteral("day"),    QStringLiteral("night"),  QStringLiteral("hill"),   QStringLiteral("river"),
    QStringLiteral("street"), QStringLiteral("money"),  QStringLiteral("love"),   QStringLiteral("speak"),
    QStringLiteral("think"),  QStringLiteral("ask"),    QStringLiteral("answer"), QStringLiteral("table"),
    QStringLiteral("chair"),  QStringLiteral("window"), QStringLiteral("garden"), QStringLiteral("flower"),
    QStringLiteral("sky"),    QStringLiteral("earth"),  QStringLiteral("fire"),   QStringLiteral("air"),
    QStringLiteral("er"),     QStringLiteral("bread"),  QStringLiteral("milk"),   QStringLiteral("dog"),
    QStringLiteral("cat"),    QStringLiteral("bird"),   QStringLiteral("fish"),   QStringLiteral("game"),
    QStringLiteral("music"),  QStringLiteral("color"),
};

// The moments at which the resident memory is read.
enum Moment { Idle, Searched, Unknown, kMoments };
const char *const kCounterNames[kMoments] = {"idle_MiB", "searched_MiB", "unknown_MiB"};
const char *const kSummaryNames[kMoments] = {"idle", "after 50 searches", "after a word the list lacks"};

using Resident = std::array<long, kMoments>; // KiB

struct Setting
{
    bench::ChildDesktop desktop{kGermanWords + kEnglishWords};
    std::map<QString, std::array<std::vector<double>, kMoments>> mebibytes;
};

Setting *gSetting = nullptr;

// One child's run; nothing when it did not start, did not show its window
// or did not go quiet.
std::optional<Resident> measureChild(const QString &program, const QStringList &words,
                                     const QString &unknownWord, int typingPauseMs)
{
    bench::VirtualDisplay &display = gSetting->desktop.display;
    display.ForgetEvents();
    bench::Child child(program, gSetting->desktop.home, display);
    const bench::VirtualDisplay::Window window =
        display.AwaitMap(30000, nullptr, [] { QCoreApplication::processEvents(); });
    if (!window)
        return std::nullopt;
    display.Focus(window);
    bench::PumpFor(1000);
    if (!child.AwaitQuiet(30000))
        return std::nullopt;
    const auto search = [&](const QString &word) {
        display.SelectAll();
        display.Type(word);
        bench::PumpFor(typingPauseMs);
        return child.AwaitQuiet(60000);
    };

    Resident resident;
    resident[Idle] = child.ResidentKiB();
    for (const QString &word : words) {
        if (!search(word))
            return std::nullopt;
    }
    bench::PumpFor(2000);
    resident[Searched] = child.ResidentKiB();
    if (!search(unknownWord))
        return std::nullopt;
    bench::PumpFor(2000);
    resident[Unknown] = child.ResidentKiB();
    if (std::any_of(resident.begin(), resident.end(), [](long kib) { return kib <= 0; }))
        return std::nullopt;
    return resident;
}

// The program waits this long after the last key before it searches; a
// little more, so that the search has begun when the wait for quiet does.
constexpr int kTypingPauseMs = 850;

void measure(benchmark::State &state, const QString &what, const QString &program, const QStringList &words,
             const QString &unknownWord, int typingPauseMs)
{
    auto &mebibytes = gSetting->mebibytes[what];
    for (auto _ : state) {
        const std::optional<Resident> resident = measureChild(program, words, unknownWord, typingPauseMs);
        if (!resident) {
            state.SkipWithError("the child process failed");
            break;
        }
        for (int moment = 0; moment < kMoments; ++moment) {
            mebibytes[moment].push_back(double(resident->at(moment)) / 1024);
            state.counters[kCounterNames[moment]] = mebibytes[moment].back();
        }
    }
}

const QString kBare = QStringLiteral("bare");

struct Run
{
    const char *name;
    QString what;
    QString program;
    const QStringList &words;
    QString unknownWord;
    int typingPauseMs;
};

// Registered in turns, which is the order they run in.
void registerRuns(int rounds)
{
    const Run runs[] = {
        {"BM_MemoryBare", kBare, bench::Programs::Bare(), kGermanWords, QStringLiteral("Hauss"), 0},
        {"BM_MemoryGerman", QStringLiteral("German"), bench::Programs::German(), kGermanWords,
         QStringLiteral("Hauss"), kTypingPauseMs},
        {"BM_MemoryEnglish", QStringLiteral("English"), bench::Programs::English(), kEnglishWords,
         QStringLiteral("housse"), kTypingPauseMs},
    };
    for (int round = 1; round <= rounds; ++round) {
        for (const Run &run : runs) {
            const std::string name = std::string(run.name) + "/run:" + std::to_string(round);
            benchmark::RegisterBenchmark(name.c_str(),
                                         [run](benchmark::State &state) {
                                             measure(state, run.what, run.program, run.words, run.unknownWord,
                                                     run.typingPauseMs);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
}

void printSummary(const std::map<QString, std::array<std::vector<double>, kMoments>> &allMebibytes)
{
    const auto bare = allMebibytes.find(kBare);
    if (bare == allMebibytes.end())
        return;
    std::printf("\nMedians of VmRSS, MiB (ratio to the bare program):\n");
    for (const auto &[what, mebibytes] : allMebibytes) {
        std::printf("  %-8s", qPrintable(what));
        for (int moment = 0; moment < kMoments; ++moment) {
            const double median = bench::Percentile(mebibytes[moment], 0.5);
            const double bareMedian = bench::Percentile(bare->second[moment], 0.5);
            std::printf("   %s %5.1f (%.2f x)", kSummaryNames[moment], median, median / bareMedian);
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    qunsetenv("XDG_CONFIG_HOME");
    QCoreApplication app(argc, argv);
    Setting setting;
    if (!bench::StartEachProgramOnce(setting.desktop))
        return 1;
    gSetting = &setting;
    registerRuns(3);
    const int status = bench::RunBenchmarks(argc, argv);
    printSummary(setting.mebibytes);
    return status;
}
