#include "PMC.h"

#include "ReportPace.h"
#include "Shared.h"
#include "core/TT.h"
#include "framework/Text.h"

namespace PMC {

namespace {

constexpr qsizetype kShownEntries = 40;
constexpr int kShownSenses = 3;
const QString kTailEnd = QStringLiteral("...)");

QString groupHeading(const QString &label)
{
    if (fw::Text::Equals(label, TT::REP_Noun()))
        return TT::REP_Nouns();
    if (fw::Text::Equals(label, TT::REP_Verb()))
        return TT::REP_Verbs();
    if (fw::Text::Equals(label, TT::REP_Adjective()))
        return TT::REP_Adjectives();
    return {};
}

} // namespace

QString ArrayToString(const QStringList &list, bool showAll)
{
    // A copy: the loop yields, and the module's lists may change meanwhile.
    const QStringList entries = list;
    if (entries.isEmpty())
        return {};
    const qsizetype lastIndex = entries.size() - 1;
    const qsizetype lastShown = !showAll && lastIndex > kShownEntries - 1 ? kShownEntries - 1 : lastIndex;
    QString joined;
    for (qsizetype i = 0; i <= lastShown; ++i) {
        if (i > 0)
            joined += QStringLiteral(", ");
        joined += entries.at(i);
        if (!detail::YieldWithinReport())
            return joined; // the program is quitting: no one reads it
    }
    const qsizetype leftOut = lastIndex - lastShown;
    if (leftOut > 0)
        joined += QStringLiteral(", (") + QString::number(leftOut) + kTailEnd;
    return joined;
}

QString ArrayToStringENContexts(const QString &label, qint64 offset, bool showAll)
{
    // Copies, as above; the three lists are parallel.
    const QStringList words = gWordBaseform;
    const QStringList types = gWordType;
    const QStringList glosses = gWordSachgebiete;
    if (!fw::Text::Contains(types, label))
        return {};

    QString group = kTwoLineEnds;
    const QString heading = groupHeading(label);
    RecordRun(gBoldMarkers, offset + group.size(), offset + group.size() + heading.size());
    group += heading;

    int matched = 0;
    for (qsizetype k = 0; k < words.size(); ++k) {
        if (fw::Text::Equals(types.value(k), label)) {
            if (showAll || matched < kShownSenses) {
                group += kTwoLineEnds + words.at(k);
                const QString gloss = glosses.value(k);
                if (!gloss.isEmpty()) {
                    const qint64 start = offset + group.size();
                    group += kLineEnd + QLatin1Char('[') + gloss + QLatin1Char(']');
                    RecordRun(gItalicMarkers, start, offset + group.size());
                }
            }
            ++matched;
        }
        if (!detail::YieldWithinReport())
            return group;
    }
    if (!showAll && matched > kShownSenses)
        group += kTwoLineEnds + QLatin1Char('(') + QString::number(matched - kShownSenses) + kTailEnd;
    return group;
}

void CleanSynonyms()
{
    for (qsizetype i = gForbiddenSynonyms.size() - 1; i >= 0; --i) {
        // The lists may have changed while this loop yielded.
        if (i < gForbiddenSynonyms.size()) {
            const QString forbidden = gForbiddenSynonyms.at(i);
            for (qsizetype j = 0; j < gSynonymWords.size(); ++j) {
                if (fw::Text::Equals(gSynonymWords.at(j), forbidden)) {
                    gSynonymWords.removeAt(j);
                    gForbiddenSynonyms.removeAt(i);
                    break;
                }
            }
        }
        if (!detail::YieldWithinReport())
            return;
    }
}

void HandleClickCommand(const QString &command)
{
    if (fw::Text::Equals(command.right(kTailEnd.size()), kTailEnd)) {
        // Read by the build that begins next: this one's call, or, while a
        // build is under way, the deferred one after it.
        gShowAll = true;
        RefreshReport();
    }
}

} // namespace PMC
