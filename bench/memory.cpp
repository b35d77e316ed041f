// Resident memory (VmRSS) of the program, German and English editions,
// against a bare Qt program that shows one frameless window holding a line
// edit, measured side by side in one run: idle after start-up, and after 50
// different searches.
//
// Each figure comes from a child process: this executable in a child mode,
// run in place in the build tree, so that the program loads its edition data
// from the build's Resources folder. The children draw on a virtual X display
// that this benchmark starts itself when Xvfb is installed, otherwise on the
// offscreen platform (printed first). Their HOME has preferences that point
// the online services at a closed port on 127.0.0.1, so the searches are the
// local ones (the online requests fail at once; their failure message goes
// to a desktop that shows no boxes).
//
//   idle:     after the first paint of the window and half a second of
//             the event loop;
//   searched: after 50 different words, each put into the search field and
//             searched to the end of its report (the search starts at once
//             instead of after the typing pause), then two seconds of the
//             event loop, as while the user reads the last report. The bare program gets the same 50 words in its
//             line edit.
// The benchmark's time is the child's whole run; the figures are the
// counters, and a summary with the ratios to the bare program closes the run.

#include "framework/Thread.h"
#include "search/PMC.h"
#include "support/Children.h"
#include "support/Program.h"
#include "support/RecordingDesktop.h"
#include "ui/SearchWin.h"
#include "ui/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr const char *kChildMode = "--memory-child";
const QString kBaseline = QStringLiteral("baseline");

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

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void runEventLoopFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void pumpUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        fw::DoEvents(10);
}

// The program's own subsystems; once the search window is first painted,
// the measurement runs in the program's event loop.
class MeasuringSubsystems : public ProgramSubsystems
{
public:
    explicit MeasuringSubsystems(QStringList words) : m_words(std::move(words)) {}

    void ShowSearchWin() override
    {
        new bench::FirstPaint(SearchWin::Instance(), [this] { // owned by the window
            QTimer::singleShot(0, [this] { measure(); });
        });
        ProgramSubsystems::ShowSearchWin();
    }

private:
    void measure() const
    {
        runEventLoopFor(500);
        const long idle = residentKiB();
        SearchWin *const window = SearchWin::Instance();
        for (const QString &word : m_words) {
            window->UserInput()->setText(word);
            window->SearchTimer().SetMode(fw::Timer::ModeOff);
            PMC::SearchNow();
            pumpUntil([] { return !PMC::IsAnySearchRunning() && !PMC::gRefreshReportRunning; }, 60000);
        }
        runEventLoopFor(2000);
        bench::Report(QByteArray::number(qint64(idle)) + ' ' + QByteArray::number(qint64(residentKiB())));
        App::Instance()->Quit(0);
    }

    QStringList m_words;
};

int runProgram(int &argc, char **argv, const QString &edition)
{
    // The failure message of the refused online requests would wait for a click.
    RecordingDesktop quiet;
    const fw::Seam<fw::Desktop::Backend>::Override quietInstalled(quiet);
    MeasuringSubsystems subsystems(edition == QStringLiteral("Deutsch") ? kGermanWords : kEnglishWords);
    return RunVocabularista(argc, argv, QStringLiteral("Vocabularista 1.0 ") + edition, subsystems);
}

int runBaseline(int &argc, char **argv)
{
    QApplication qtApp(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(300, 46);
    auto *const field = new QLineEdit(&window); // owned by the window
    field->setGeometry(5, 20, 269, 22);
    new bench::FirstPaint(&window, [field] { // owned by the window
        QTimer::singleShot(0, [field] {
            runEventLoopFor(500);
            const long idle = residentKiB();
            for (const QString &word : kGermanWords) {
                field->setText(word);
                QCoreApplication::processEvents();
            }
            runEventLoopFor(2000);
            bench::Report(QByteArray::number(qint64(idle)) + ' ' + QByteArray::number(qint64(residentKiB())));
            QCoreApplication::quit();
        });
    });
    window.show();
    return qtApp.exec();
}

struct Figures
{
    std::vector<double> idleMiB;
    std::vector<double> searchedMiB;
};

struct Children
{
    bench::ChildDisplay display;
    bench::ChildHome home;
    std::map<QString, Figures> figures;
};

Children *gChildren = nullptr;

void measure(benchmark::State &state, const QString &what)
{
    Figures &figures = gChildren->figures[what];
    for (auto _ : state) {
        const std::optional<QByteArray> output =
            bench::RunChild({QString::fromLatin1(kChildMode), what}, gChildren->home, gChildren->display);
        const QList<QByteArray> fields = output ? output->trimmed().split(' ') : QList<QByteArray>();
        if (fields.size() != 2 || fields.at(0).toLong() <= 0 || fields.at(1).toLong() <= 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        figures.idleMiB.push_back(fields.at(0).toDouble() / 1024);
        figures.searchedMiB.push_back(fields.at(1).toDouble() / 1024);
        state.counters["idle_MiB"] = figures.idleMiB.back();
        state.counters["searched_MiB"] = figures.searchedMiB.back();
    }
}

void BM_MemoryBaseline(benchmark::State &state)
{
    measure(state, kBaseline);
}

void BM_MemoryGerman(benchmark::State &state)
{
    measure(state, QStringLiteral("Deutsch"));
}

void BM_MemoryEnglish(benchmark::State &state)
{
    measure(state, QStringLiteral("English"));
}

void threeChildren(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}

BENCHMARK(BM_MemoryBaseline)->Apply(threeChildren);
BENCHMARK(BM_MemoryGerman)->Apply(threeChildren);
BENCHMARK(BM_MemoryEnglish)->Apply(threeChildren);

double median(std::vector<double> values)
{
    return values.empty() ? 0 : (std::sort(values.begin(), values.end()), values[values.size() / 2]);
}

void printSummary(const Children &children)
{
    const auto found = children.figures.find(kBaseline);
    if (found == children.figures.end())
        return;
    const double bareIdle = median(found->second.idleMiB);
    const double bareSearched = median(found->second.searchedMiB);
    std::printf("\nMedians of VmRSS (ratio to the bare program):\n");
    for (const auto &[what, figures] : children.figures) {
        const double idle = median(figures.idleMiB);
        const double searched = median(figures.searchedMiB);
        std::printf("  %-9s idle %6.1f MiB (%.2f x)   after 50 searches %6.1f MiB (%.2f x)\n", qPrintable(what),
                    idle, idle / bareIdle, searched, searched / bareSearched);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], kChildMode) == 0) {
        const QString what = QString::fromLocal8Bit(argv[2]);
        return what == kBaseline ? runBaseline(argc, argv) : runProgram(argc, argv, what);
    }

    qunsetenv("XDG_CONFIG_HOME");
    QCoreApplication app(argc, argv);
    Children children;
    gChildren = &children;
    std::printf("Children draw on the %s.\n", qPrintable(children.display.Description()));
    const int status = bench::RunBenchmarks(argc, argv);
    printSummary(children);
    return status;
}
