// How long the result report takes to be composed, set into its field and
// styled, beside setting the same text plain into the same field and laying
// it out: the baseline, measured in the same run. The field is the drawer's
// report field (the program's own field class, laid out at the drawer's
// width and text size); the drawer around it is a stand-in that takes each
// height at once.
//
// Left out: the drawer's animation, painting (the field is not shown), and
// the online services: none runs, and the findings are put into the search
// state as the services' answers leave them.
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "framework/StyledTextField.h"
#include "search/PMC.h"
#include "support/Measure.h"
#include "support/Program.h"
#include "support/ReportStandIns.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

search_test::FakeDrawer *gDrawer = nullptr;

void clearFindings()
{
    PMC::gShowAll = false;
    PMC::gWordBaseform.clear();
    PMC::gWordType.clear();
    PMC::gWordSachgebiete.clear();
    PMC::gSynonymWords.clear();
    PMC::gForbiddenSynonyms.clear();
    PMC::gFragmentStart.clear();
    PMC::gSoundexWords.clear();
    PMC::gFragmentEnd.clear();
    PMC::gFragmentAny.clear();
}

// An English page of `senses` noun senses, each with a gloss of its own.
void englishPage(int senses, int glossLength = 60)
{
    clearFindings();
    DIC::gSelectedLanguage = QStringLiteral("EN");
    PMC::gDirectHit = true;
    PMC::gHitWord = QStringLiteral("run");
    PMC::gHitWordSource = QStringLiteral("Vocabularista, WordNet Online");
    const QString filler(glossLength, u'g');
    for (int k = 0; k < senses; ++k) {
        PMC::gWordBaseform.append(QStringLiteral("run, running, sense %1").arg(k));
        PMC::gWordType.append(TT::REP_Noun());
        PMC::gWordSachgebiete.append(QStringLiteral("the gloss of sense %1 ").arg(k) + filler.left(glossLength));
    }
}

// A German report whose one base form is `length` characters without a break.
void germanLongBaseform(int length)
{
    clearFindings();
    DIC::gSelectedLanguage = QStringLiteral("DE");
    PMC::gDirectHit = true;
    PMC::gHitWord = QStringLiteral("Haus");
    PMC::gHitWordSource = QStringLiteral("Vocabularista, Uni Leipzig Wortschatz");
    PMC::gWordBaseform = QStringList{QString(length, u'a')};
    PMC::gWordType = QStringList{QStringLiteral("Noun")};
    PMC::gSynonymWords = QStringList{QStringLiteral("Gebäude"), QStringLiteral("Heim")};
}

// The plain text of the last report put into the field and laid out.
double plainMs(const QString &text)
{
    QElapsedTimer clock;
    clock.start();
    gDrawer->field.SetText(text);
    benchmark::DoNotOptimize(gDrawer->field.LineNumAtCharPos(gDrawer->field.TextLength()));
    return bench::MsSince(clock);
}

double reportMs(bool showAll)
{
    PMC::gShowAll = showAll;
    QElapsedTimer clock;
    clock.start();
    PMC::RefreshReport();
    // Laid out whole, as the plain text is: the field would go on with it
    // by itself once the report is shown.
    benchmark::DoNotOptimize(gDrawer->field.LineCount());
    return bench::MsSince(clock);
}

void report(benchmark::State &state, const std::function<void()> &findings, bool showAll)
{
    findings();
    reportMs(showAll);
    std::vector<double> built;
    std::vector<double> rebuilt;
    std::vector<double> plain;
    for (auto _ : state) {
        built.push_back(reportMs(showAll));
        rebuilt.push_back(reportMs(showAll)); // the same report again
        plain.push_back(plainMs(gDrawer->field.Text()));
    }
    const double builtMs = bench::Percentile(built, 0.5);
    const double plainTextMs = bench::Percentile(plain, 0.5);
    state.counters["report_ms"] = builtMs;
    state.counters["same_report_again_ms"] = bench::Percentile(rebuilt, 0.5);
    state.counters["plain_text_ms"] = plainTextMs;
    state.counters["ratio"] = builtMs / plainTextMs;
    state.counters["characters"] = gDrawer->field.TextLength();
}

void BM_SensesShownWhole(benchmark::State &state)
{
    report(state, [&] { englishPage(int(state.range(0))); }, true);
}
BENCHMARK(BM_SensesShownWhole)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LongBaseform(benchmark::State &state)
{
    report(state, [&] { germanLongBaseform(int(state.range(0))); }, false);
}
BENCHMARK(BM_LongBaseform)->Arg(200000)->Arg(600000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LongGloss(benchmark::State &state)
{
    report(state, [&] { englishPage(1, int(state.range(0))); }, false);
}
BENCHMARK(BM_LongGloss)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond);

// A page of 100,000 senses shown whole, built on the event loop as a
// double-click on its tail builds it: the longest stretch the event loop
// went without processing events, beside the whole build.
void BM_EventLoopGapsWhileShowingAll(benchmark::State &state)
{
    englishPage(int(state.range(0)));
    bench::GapMeter meter;
    std::vector<double> gaps;
    std::vector<double> builds;
    for (auto _ : state) {
        gDrawer->field.SetText(QString()); // a new report each time
        PMC::gShowAll = true;
        meter.Begin();
        PMC::RefreshReport();
        builds.push_back(meter.SinceBeginMs());
        meter.AwaitTick();
        const std::vector<double> measured = meter.GapsMs();
        gaps.insert(gaps.end(), measured.begin(), measured.end());
    }
    state.counters["build_ms"] = bench::Percentile(builds, 0.5);
    state.counters["longest_gap_ms"] = bench::Percentile(gaps, 1.0);
    state.counters["gap_p99_ms"] = bench::Percentile(gaps, 0.99);
    state.counters["characters"] = gDrawer->field.TextLength();
}
BENCHMARK(BM_EventLoopGapsWhileShowingAll)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::UseOffscreenPlatformByDefault();
    bench::GermanProgram program(argc, argv);
    bench::ReportStandIns standIns;
    gDrawer = &standIns.drawer;
    return bench::RunBenchmarks(argc, argv);
}
