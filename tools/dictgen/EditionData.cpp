#include "EditionData.h"

#include <QRegularExpression>

namespace dictgen {

namespace {

bool isSearchable(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u' ' || c == u'-'
           || c == u'ä' || c == u'ö' || c == u'ü' || c == u'Ä' || c == u'Ö' || c == u'Ü' || c == u'ß';
}

} // namespace

QString CleanTerm(const QString &rawTerm)
{
    // Annotations such as "(ugs.)", "(sich)" or WordNet's adjective markers
    // "(a)", "(ip)".
    static const QRegularExpression annotation(QStringLiteral("\\([^()]*\\)"));
    QString term = rawTerm;
    term.remove(annotation);
    term = term.simplified();
    if (term.isEmpty())
        return {};
    for (const QChar c : std::as_const(term)) {
        if (!isSearchable(c))
            return {};
    }
    return term;
}

bool EditionData::addWord(const QString &rawTerm)
{
    const QString term = CleanTerm(rawTerm);
    if (term.isEmpty())
        return false;
    words.insert(term);
    return true;
}

void EditionData::addGroup(const QStringList &rawTerms)
{
    QStringList members;
    for (const QString &raw : rawTerms) {
        const QString term = CleanTerm(raw);
        if (!term.isEmpty() && !members.contains(term)) {
            members.append(term);
            words.insert(term);
        }
    }
    if (!members.isEmpty())
        groups.append(members);
}

} // namespace dictgen
