// Reading the online services' answers: the hexadecimal references of a
// word-corpus answer, large synonym answers and a large lexical-database
// page, each beside the raw regular-expression passes it is built on.
//
// The answers are handed to the clients' page events directly, as the socket
// hands them over once the server has closed: the transfer itself is left
// out, and so is what the search's completion routine does afterwards (the
// sort of the synonyms and the report rebuild): a stand-in of the search
// module records the report, with the program's own word filter.

#include "search/PMC.h"
#include "sources/UL_HTTPSocket.h"
#include "sources/UL_Synonyms.h"
#include "sources/WordNetSocket.h"
#include "support/Measure.h"
#include "support/Program.h"
#include "support/SearchAccessStandIn.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <vector>

namespace {

// 1 MiB of answer with 50,000 references spread through it.
QByteArray AnswerWithReferences()
{
    constexpr int kReferences = 50000;
    constexpr int kSize = 1024 * 1024;
    const QByteArray references[] = {"&#xFC;", "&#xE4;", "&#x80;", "&#xDF;"};
    QByteArray text;
    text.reserve(kSize);
    for (int i = 0; i < kReferences; ++i)
        text += "Gr" + references[i % 4] + "ne, and so ";
    while (text.size() < kSize)
        text += "<ns1:dataRow>";
    text.truncate(kSize);
    return text;
}

void BM_ConvertResponseToUTF8(benchmark::State &state)
{
    const QByteArray text = AnswerWithReferences();
    for (auto _ : state)
        benchmark::DoNotOptimize(UL_HTTPSocket::ConvertResponseToUTF8(text));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ConvertResponseToUTF8)->Unit(benchmark::kMillisecond);

// The baseline: one global-match pass of the reference pattern over the same
// text, visiting every match.
void BM_ReferencePatternOnePass(benchmark::State &state)
{
    const QString text = QString::fromUtf8(AnswerWithReferences());
    const QRegularExpression reference(QStringLiteral("(&#x)([^;]*)(;)"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (auto _ : state) {
        qsizetype matches = 0;
        QRegularExpressionMatchIterator it = reference.globalMatch(text);
        while (it.hasNext()) {
            benchmark::DoNotOptimize(it.next().capturedView(2));
            ++matches;
        }
        state.counters["matches"] = double(matches);
    }
}
BENCHMARK(BM_ReferencePatternOnePass)->Unit(benchmark::kMillisecond);

// A lexical-database page of `size` bytes with 5,000 distinct sense lines
// per 2 MiB.
QByteArray LexicalDatabasePage(int size = 2 * 1024 * 1024)
{
    const int kSenses = int(qint64(size) * 5000 / (2 * 1024 * 1024));
    const int kSize = size;
    QByteArray page = "<html><head><title>WordNet Search</title></head><body>\n<h3>Noun</h3>\n<ul>\n";
    const int perLine = (kSize - 200) / kSenses;
    for (int i = 0; i < kSenses; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray line = "<li><a href=\"webwn?o2=&amp;o1=1&amp;s=house" + n + "\">S:</a> (" + "nva"[i % 3]
            + (i % 3 == 2 ? "dj" : "") + ") <a href=\"webwn?s=house\">house</a>, <a href=\"webwn?s=home"
            + n + "\">home</a>, <a href=\"webwn?s=dwelling\">dwelling</a> (sense " + n
            + ": a building in which people live; caf%C3%A9 \"he has a house\"";
        while (line.size() < perLine - 7)
            line += " more words of the gloss";
        line.truncate(perLine - 7);
        page += line + ")</li>\n";
    }
    return page + "</ul></body></html>\n";
}

class ReadingWordNet : public WordNetSocket
{
public:
    using WordNetSocket::PageReceived;
};

// The whole read of the page as it arrives: decoding, the sense lines and
// the lists.
void BM_WordNetPageRead(benchmark::State &state, const QByteArray &page)
{
    // The read is measured, not the filter: every word passes.
    SearchAccessStandIn search(SearchAccessStandIn::WordFilter::None);
    ReadingWordNet client;
    bench::GapMeter meter;
    std::vector<double> stalls;
    std::vector<double> reads;
    qsizetype senses = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        meter.Begin();
        clock.start();
        client.PageReceived(QString(), 200, {}, page);
        reads.push_back(bench::MsSince(clock));
        state.PauseTiming();
        // A read runs within one event, as the socket's page event would;
        // its stall lasts until the loop gets round to the meter again.
        meter.AwaitTick();
        stalls.push_back(meter.LongestGapMs());
        senses = search.baseforms.size();
        search.baseforms.clear();
        search.types.clear();
        search.subjects.clear();
        search.forbidden.clear();
        state.ResumeTiming();
    }
    state.counters["page_bytes"] = double(page.size());
    state.counters["senses"] = double(senses);
    state.counters["stall_p95_ms"] = bench::Percentile(stalls, 0.95);
    state.counters["stall_max_ms"] = bench::Percentile(stalls, 1.0);
    state.counters["read_p95_ms"] = bench::Percentile(reads, 0.95);
}
BENCHMARK_CAPTURE(BM_WordNetPageRead, 2MiB, LexicalDatabasePage())->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WordNetPageRead, 8MiB, LexicalDatabasePage(8 * 1024 * 1024 - 4096))->Iterations(5)->Unit(benchmark::kMillisecond);

// The baseline: the regular-expression passes the read makes, on the page
// already decoded: the sense lines, and in each line the mark, the gloss and
// every word.
void BM_WordNetRegexPasses(benchmark::State &state)
{
    const QString decoded = WordNetSocket::DecodePage(LexicalDatabasePage());
    const QString page = decoded.mid(decoded.indexOf(QLatin1String("<h3>")));
    const auto pattern = [](const char *p) {
        return QRegularExpression(QStringLiteral("(*ANYCRLF)") + QLatin1String(p),
                                  QRegularExpression::CaseInsensitiveOption);
    };
    const QRegularExpression sensePattern = pattern("<li>.+</li>");
    const QRegularExpression markPattern = pattern("\\([nv]\\)|\\(adj\\)");
    const QRegularExpression glossPattern = pattern("(\\()(.+)(\\))");
    const QRegularExpression wordPattern = pattern("(>)([a-zA-Z][a-zA-Z -]*)(<)");
    for (auto _ : state) {
        qsizetype lines = 0;
        QRegularExpressionMatchIterator senses = sensePattern.globalMatch(page);
        while (senses.hasNext()) {
            const QString line = senses.next().captured(0);
            const QRegularExpressionMatch mark = markPattern.match(line);
            benchmark::DoNotOptimize(glossPattern.match(line, mark.hasMatch() ? mark.capturedEnd(0) : 0).capturedView(2));
            QRegularExpressionMatchIterator words = wordPattern.globalMatch(line);
            while (words.hasNext())
                benchmark::DoNotOptimize(words.next().capturedView(2));
            ++lines;
        }
        state.counters["senses"] = double(lines);
    }
}
BENCHMARK(BM_WordNetRegexPasses)->Unit(benchmark::kMillisecond);

// A word of letters only for each number, as the word filter admits.
QByteArray LetterWord(int number)
{
    QByteArray word = "Wort";
    for (int i = 0; i < 5; ++i, number /= 26)
        word += char('a' + number % 26);
    return word;
}

// A synonym answer in the service's style, of distinct values: `values` of
// them, or as many as fill `bytes`. Every value holds a character reference,
// as German answers do.
QByteArray SynonymAnswer(int values, qsizetype bytes = 0)
{
    QByteArray answer = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soapenv:Envelope><soapenv:Body>"
                        "<executeResponse><executeReturn><result>";
    const QByteArray end = "</result></executeReturn></executeResponse></soapenv:Body></soapenv:Envelope>";
    for (int i = 0; bytes > 0 ? answer.size() + 100 + end.size() < bytes : i < values; ++i) {
        const QByteArray ns = "ns" + QByteArray::number(i % 2 + 1);
        answer += "<dataVectors><" + ns + ":dataRow>Gr&#xFC;n" + LetterWord(i) + "</" + ns + ":dataRow></dataVectors>";
    }
    return answer + end;
}

class ProgramWordFilter : public SearchAccessStandIn
{
public:
    bool CheckWord(const QString &word) const override { return PMC::CheckWord(word); }
};

class ReadingSynonyms : public UL_Synonyms
{
public:
    using UL_Synonyms::PageReceived;
};

// The whole read of a synonym answer as it arrives: references, values,
// duplicate test, word filter, list; its longest stall of the event loop
// and its time beside one pass of the value pattern over the same answer.
void BM_SynonymAnswerRead(benchmark::State &state, const QByteArray &answer)
{
    ProgramWordFilter search;
    search.searchWord = QStringLiteral("Haus");
    ReadingSynonyms client;
    client.gSearchWord = search.searchWord;
    bench::GapMeter meter;
    const QRegularExpression value(QStringLiteral("(<ns[0-9]+:dataRow>)([^<]*)"),
                                   QRegularExpression::CaseInsensitiveOption);
    std::vector<double> stalls;
    std::vector<double> reads;
    std::vector<double> passes;
    qsizetype synonyms = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        meter.Begin();
        clock.start();
        client.PageReceived(QString(), 200, {}, answer);
        reads.push_back(bench::MsSince(clock));
        state.PauseTiming();
        meter.AwaitTick();
        stalls.push_back(meter.LongestGapMs());
        synonyms = search.synonyms.size();
        search.synonyms.clear();
        search.reports.clear();

        clock.start();
        const QString text = QString::fromUtf8(answer);
        QRegularExpressionMatchIterator it = value.globalMatch(text);
        while (it.hasNext())
            benchmark::DoNotOptimize(it.next().capturedView(2));
        passes.push_back(bench::MsSince(clock));
        state.ResumeTiming();
    }
    const double readMs = bench::Percentile(reads, 0.5);
    const double passMs = bench::Percentile(passes, 0.5);
    state.counters["answer_bytes"] = double(answer.size());
    state.counters["synonyms"] = double(synonyms);
    state.counters["stall_max_ms"] = bench::Percentile(stalls, 1.0);
    state.counters["read_ms"] = readMs;
    state.counters["regex_pass_ms"] = passMs;
    state.counters["read_per_pass"] = readMs / passMs;
}
BENCHMARK_CAPTURE(BM_SynonymAnswerRead, values_60000, SynonymAnswer(60000))->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynonymAnswerRead, bytes_8MiB, SynonymAnswer(0, 8 * 1024 * 1024))->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::UseOffscreenPlatformByDefault();
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
