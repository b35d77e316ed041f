// Resident memory (VmRSS) of the program, German and English editions,
// against a bare Qt program built on its own (bench/bare: Qt Widgets only,
// one frameless 300 x 46 window holding a line edit), measured in one run:
// idle after start-up, and after 50 different searches.
//
// Each figure comes from a child process started as a desktop starts it:
// the program's own executable (build/bin/vocabularista-de or -en, in place,
// so that it loads the edition data from the build's Resources folder) or
// the bare one, on a virtual X display (Xvfb) that this benchmark starts.
// The benchmark reads the child's VmRSS from /proc. Their HOME has
// preferences that point the online services at a server of this benchmark
// on 127.0.0.1, which answers every request with an empty page: the program
// sends its requests and reads the answers, which find nothing.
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
//             does not have).
// Left out: a window manager (Xvfb has none), pages shared with other
// processes (VmRSS counts every resident page of the child, shared or not),
// and the content of real online answers.
// The benchmark's time is the child's whole run; the figures are the
// counters, and a summary with the ratios to the bare program closes the run.

#include "support/Children.h"
#include "support/Measure.h"
#include "support/Program.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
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

struct Figures
{
    std::vector<double> idleMiB;
    std::vector<double> searchedMiB;
};

struct Setting
{
    bench::ChildDesktop desktop;
    std::map<QString, Figures> figures;
};

Setting *gSetting = nullptr;

struct Resident
{
    long idleKiB = 0;
    long searchedKiB = 0;
};

// One child's run; nothing when it did not start, did not show its window
// or did not go quiet.
std::optional<Resident> measureChild(const QString &program, const QStringList &words, int typingPauseMs)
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
    Resident resident;
    resident.idleKiB = child.ResidentKiB();
    for (const QString &word : words) {
        display.SelectAll();
        display.Type(word);
        bench::PumpFor(typingPauseMs);
        if (!child.AwaitQuiet(60000))
            return std::nullopt;
    }
    bench::PumpFor(2000);
    resident.searchedKiB = child.ResidentKiB();
    if (resident.idleKiB <= 0 || resident.searchedKiB <= 0)
        return std::nullopt;
    return resident;
}

// The program waits this long after the last key before it searches; a
// little more, so that the search has begun when the wait for quiet does.
constexpr int kTypingPauseMs = 850;

void measure(benchmark::State &state, const QString &what, const QString &program, const QStringList &words,
             int typingPauseMs)
{
    Figures &figures = gSetting->figures[what];
    for (auto _ : state) {
        const std::optional<Resident> resident = measureChild(program, words, typingPauseMs);
        if (!resident) {
            state.SkipWithError("the child process failed");
            break;
        }
        figures.idleMiB.push_back(double(resident->idleKiB) / 1024);
        figures.searchedMiB.push_back(double(resident->searchedKiB) / 1024);
        state.counters["idle_MiB"] = figures.idleMiB.back();
        state.counters["searched_MiB"] = figures.searchedMiB.back();
    }
}

const QString kBare = QStringLiteral("bare");

void BM_MemoryBare(benchmark::State &state)
{
    measure(state, kBare, bench::Programs::Bare(), kGermanWords, 0);
}

void BM_MemoryGerman(benchmark::State &state)
{
    measure(state, QStringLiteral("German"), bench::Programs::German(), kGermanWords, kTypingPauseMs);
}

void BM_MemoryEnglish(benchmark::State &state)
{
    measure(state, QStringLiteral("English"), bench::Programs::English(), kEnglishWords, kTypingPauseMs);
}

void threeChildren(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}

BENCHMARK(BM_MemoryBare)->Apply(threeChildren);
BENCHMARK(BM_MemoryGerman)->Apply(threeChildren);
BENCHMARK(BM_MemoryEnglish)->Apply(threeChildren);

double median(const std::vector<double> &values)
{
    return bench::Percentile(values, 0.5);
}

void printSummary(const std::map<QString, Figures> &allFigures)
{
    const auto found = allFigures.find(kBare);
    if (found == allFigures.end())
        return;
    const double bareIdle = median(found->second.idleMiB);
    const double bareSearched = median(found->second.searchedMiB);
    std::printf("\nMedians of VmRSS (ratio to the bare program):\n");
    for (const auto &[what, figures] : allFigures) {
        const double idle = median(figures.idleMiB);
        const double searched = median(figures.searchedMiB);
        std::printf("  %-9s idle %6.1f MiB (%.2f x)   after 50 searches %6.1f MiB (%.2f x)\n", qPrintable(what),
                    idle, idle / bareIdle, searched, searched / bareSearched);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qunsetenv("XDG_CONFIG_HOME");
    QCoreApplication app(argc, argv);
    Setting setting;
    if (!setting.desktop.display.IsReady()) {
        std::fprintf(stderr, "This benchmark needs Xvfb with the XTEST extension (apt-get install xvfb).\n");
        return 1;
    }
    gSetting = &setting;
    std::printf("Children draw on the Xvfb display %s.\n", qPrintable(setting.desktop.display.Name()));
    // The first start of each edition writes the rest of its preferences.
    for (const QString &program : {bench::Programs::German(), bench::Programs::English()}) {
        if (bench::TimeToMap(program, setting.desktop) < 0) {
            std::fprintf(stderr, "%s did not show its window.\n", qPrintable(program));
            return 1;
        }
    }
    const int status = bench::RunBenchmarks(argc, argv);
    printSummary(setting.figures);
    return status;
}
