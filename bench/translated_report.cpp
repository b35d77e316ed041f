// The first report of a search when the translation file holds texts of
// 200 KB, beside setting the same text plain into the same field and laying
// it out: the baseline, measured in the same run. Every text comes through
// the program's own look-up of localized texts, here answering each English
// default repeated without a break to 200 KB, as a damaged translation file
// would give it; the reading of the file itself is left out. The field is the
// drawer's report field (the program's own field class, laid out at the
// drawer's width and text size); the drawer around it is a stand-in that
// takes each height at once, so the animation is left out too.
#include "dictionary/DIC.h"
#include "framework/LocalizedText.h"
#include "framework/StyledTextField.h"
#include "search/PMC.h"
#include "support/Measure.h"
#include "support/Program.h"
#include "support/ReportStandIns.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr qsizetype kTextLength = 100 * 1024; // UTF-16: 200 KB

class LongTexts : public fw::LocalizedTextLookup
{
public:
    QString Lookup(const QString &, const QString &englishDefault) override
    {
        return englishDefault.repeated(kTextLength / std::max<qsizetype>(englishDefault.size(), 1));
    }
};

search_test::FakeDrawer *gDrawer = nullptr;

void germanFindings()
{
    DIC::gSelectedLanguage = QStringLiteral("DE");
    PMC::gDirectHit = true;
    PMC::gHitWord = QStringLiteral("Haus");
    PMC::gHitWordSource = QStringLiteral("Vocabularista, Uni Leipzig Wortschatz");
    PMC::gWordBaseform = QStringList{QStringLiteral("Haus")};
    PMC::gWordType = QStringList{QStringLiteral("Substantiv")};
    PMC::gSynonymWords = QStringList{QStringLiteral("Gebäude"), QStringLiteral("Heim")};
    PMC::gFragmentStart = QStringList{QStringLiteral("Hausbau")};
    PMC::gSoundexWords = QStringList{QStringLiteral("Maus")};
    PMC::gFragmentEnd = QStringList{QStringLiteral("Rathaus")};
    PMC::gFragmentAny = QStringList{QStringLiteral("Rathausplatz")};
}

void BM_ReportWithLongTranslations(benchmark::State &state)
{
    germanFindings();
    std::vector<double> built;
    std::vector<double> plain;
    for (auto _ : state) {
        gDrawer->field.SetText(QString()); // each report is a new one
        QElapsedTimer clock;
        clock.start();
        PMC::RefreshReport();
        built.push_back(bench::MsSince(clock));

        const QString text = gDrawer->field.Text();
        clock.start();
        gDrawer->field.SetText(text);
        benchmark::DoNotOptimize(gDrawer->field.LineNumAtCharPos(gDrawer->field.TextLength()));
        plain.push_back(bench::MsSince(clock));
    }
    const double builtMs = bench::Percentile(built, 0.5);
    const double plainMs = bench::Percentile(plain, 0.5);
    state.counters["report_ms"] = builtMs;
    state.counters["plain_text_ms"] = plainMs;
    state.counters["ratio"] = builtMs / plainMs;
    state.counters["characters"] = gDrawer->field.TextLength();
}
BENCHMARK(BM_ReportWithLongTranslations)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::UseOffscreenPlatformByDefault();
    bench::GermanProgram program(argc, argv);
    LongTexts texts;
    const fw::Seam<fw::LocalizedTextLookup>::Override installed(texts);
    bench::ReportStandIns standIns;
    gDrawer = &standIns.drawer;
    return bench::RunBenchmarks(argc, argv);
}
