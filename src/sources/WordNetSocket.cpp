#include "WordNetSocket.h"

#include "AnswerReading.h"
#include "RequestTimeOut.h"
#include "SearchAccess.h"
#include "ServiceSettings.h"
#include "ValueLimits.h"
#include "core/TT.h"
#include "framework/RegEx.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "framework/UniqueTextList.h"

#include <QStringView>
#include <algorithm>
#include <optional>

namespace {

// A pattern with the program's defaults: letter case ignored, and a dot
// that matches neither CR nor LF, so that a match stays within one line of
// the page.
fw::RegEx Pattern(const char *pattern)
{
    fw::RegEx expression;
    expression.SetSearchPattern(QLatin1String(pattern));
    return expression;
}

const QString kNoResults = QStringLiteral("<h3>Your search did not return any results.</h3>");

// Where the text holds the needle, ignoring case, at or after `from`; -1
// when nowhere. The needle begins with "<", which has no other case, so
// only the places of a "<" are compared.
qsizetype IndexOfTag(const QString &text, QStringView needle, qsizetype from = 0)
{
    for (qsizetype at = text.indexOf(QLatin1Char('<'), from); at >= 0;
         at = text.indexOf(QLatin1Char('<'), at + 1)) {
        if (QStringView(text).sliced(at).startsWith(needle, Qt::CaseInsensitive))
            return at;
    }
    return -1;
}

// A page of megabytes is decoded a stretch at a time, with the window's
// events let through in between. A stretch ends just after a ">": no percent
// escape spans that byte, and the text decoded before it ends in a whole
// character, so the stretches decode to exactly what the whole page does.
std::optional<QString> DecodeInStretches(const QByteArray &content, AnswerReading &reading)
{
    constexpr qsizetype kStretch = 256 * 1024;
    QString page;
    for (qsizetype from = 0; from < content.size();) {
        const qsizetype close = content.indexOf('>', std::min(from + kStretch, content.size()) - 1);
        const qsizetype to = close < 0 ? content.size() : close + 1;
        page += WordNetSocket::DecodePage(content.sliced(from, to - from));
        from = to;
        if (!reading.Step())
            return std::nullopt;
    }
    return page;
}

} // namespace

void WordNetSocket::Check(const QString &word)
{
    ++m_request;
    gSearchWord = word;
    if (SearchAccess *const search = SearchAccess::Instance()) {
        search->WordBaseform().clear();
        search->WordType().clear();
        search->WordSachgebiete().clear();
        search->ForbiddenSynonyms().clear();
    }
    RequestTimeOut::Start();
    Get(ServiceSettings::LexicalDatabaseURL()
        + QStringLiteral("/perl/webwn?o2=&o0=&o7=&o5=&o1=1&o6=&o4=&o3=&s=")
        + QString::fromLatin1(fw::Text::EncodeURLComponent(gSearchWord.toUtf8())));
}

QString WordNetSocket::DefineType(const QString &mark)
{
    const struct
    {
        const char *mark;
        const fw::LocalizedConstant &label;
    } labels[] = {{"(n)", TT::REP_Noun}, {"(adj)", TT::REP_Adjective}, {"(v)", TT::REP_Verb}};
    for (const auto &entry : labels) {
        if (fw::Text::Equals(mark, QLatin1String(entry.mark)))
            return entry.label();
    }
    return mark;
}

QString WordNetSocket::DecodePage(const QByteArray &content)
{
    return QString::fromUtf8(fw::Text::DecodeURLComponent(fw::Text::FromWindows1252(content).toUtf8()));
}

void WordNetSocket::PageReceived(const QString &, int, const fw::HeaderList &, const QByteArray &content)
{
    RequestTimeOut::Stop();
    if (SearchAccess *const search = SearchAccess::Instance()) {
        AnswerReading reading(m_request);
        const std::optional<QString> page = DecodeInStretches(content, reading);
        Reading result = Reading::Abandoned;
        if (page) {
            const bool noResults = IndexOfTag(*page, kNoResults) >= 0;
            // A look through a page of megabytes takes a while: the events
            // get their turn after it.
            if (!reading.Step()) {
                result = Reading::Abandoned;
            } else if (noResults) {
                result = Reading::NothingFound;
            } else {
                // What precedes the first heading is not read.
                const qsizetype heading = IndexOfTag(*page, u"<h3>");
                result = ReadSenses(*search, *page, std::max<qsizetype>(heading, 0), reading);
            }
        }
        // The newer request reports for itself and owns the connection now.
        if (result == Reading::Abandoned)
            return;
        search->FinishedWordNetSearch(false, result == Reading::Found, gSearchWord);
    }
}

WordNetSocket::Reading WordNetSocket::ReadSenses(SearchAccess &search, const QString &page,
                                                qsizetype from, AnswerReading &reading)
{
    fw::RegEx sensePattern = Pattern("<li>.+</li>");
    fw::RegEx markPattern = Pattern("\\([nv]\\)|\\(adj\\)");
    fw::RegEx glossPattern = Pattern("(\\()(.+)(\\))");
    fw::RegEx wordPattern = Pattern("(>)([a-zA-Z][a-zA-Z -]*)(<)");

    // A sense repeated on the page is stored once, ignoring case.
    QStringList keys;
    fw::UniqueTextList senseKeys(keys);
    int senseFrom = int(from);
    while (const std::optional<fw::RegExMatch> sense = sensePattern.Search(page, senseFrom)) {
        senseFrom = sense->SubExpressionEnd(0);
        const QString line = sense->SubExpressionString(0);
        // A line of megabytes costs a pass of each pattern below; the
        // events get their turn between the passes.
        if (!reading.Step())
            return Reading::Abandoned;

        QString label = TT::REP_UnknownType();
        int start = 0;
        if (const std::optional<fw::RegExMatch> mark = markPattern.Search(line, 0)) {
            label = DefineType(mark->SubExpressionString(0));
            start = mark->SubExpressionEnd(0);
        }
        const std::optional<fw::RegExMatch> glossMatch = glossPattern.Search(line, start);
        // A gloss is a sentence or two; what a server sends beyond any real
        // one is cut off rather than laid out.
        const QString gloss = glossMatch ? glossMatch->SubExpressionString(2).left(ValueLimits::kMaxGlossLength)
                                         : QString();
        if (!reading.Step())
            return Reading::Abandoned;

        QString words;
        int wordFrom = 0;
        while (const std::optional<fw::RegExMatch> candidate = wordPattern.Search(line, wordFrom)) {
            wordFrom = candidate->SubExpressionEnd(0);
            const QString word = candidate->SubExpressionString(2);
            // No word is that long; a cut one would be another word.
            if (word.size() <= ValueLimits::kMaxWordLength && search.CheckWord(word)) {
                const QString separator = words.isEmpty() ? QString() : QStringLiteral(", ");
                // A sense names a handful of words. The rest of a line that
                // names more is not read: its words are neither shown nor kept
                // out of the synonyms, where they may then still show.
                if (words.size() + separator.size() + word.size() > ValueLimits::kMaxSenseWordsLength)
                    break;
                words += separator + word;
                search.ForbiddenSynonyms().append(word);
            }
            if (!reading.Step())
                return Reading::Abandoned;
        }

        if (!words.isEmpty()
            && senseKeys.Append(label + QLatin1Char(':') + words + QLatin1Char(':') + gloss)) {
            search.WordType().append(label);
            search.WordBaseform().append(words);
            search.WordSachgebiete().append(gloss);
        }
        if (!reading.Step())
            return Reading::Abandoned;
    }
    return search.WordBaseform().isEmpty() ? Reading::NothingFound : Reading::Found;
}

void WordNetSocket::Fail()
{
    RequestTimeOut::Stop();
    if (SearchAccess *const search = SearchAccess::Instance())
        search->FinishedWordNetSearch(true, false, gSearchWord);
}
