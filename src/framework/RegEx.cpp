#include "RegEx.h"

namespace fw {

namespace {

// With PCRE's "any of CR, LF, CRLF" newline convention the dot matches
// neither CR nor LF, which is the line end of this framework; the verb only
// has effect at the very start of the pattern.
QString dotExcludesCarriageReturn()
{
    return QStringLiteral("(*ANYCRLF)");
}

} // namespace

void RegEx::SetSearchPattern(const QString &pattern)
{
    m_expression.setPattern(dotExcludesCarriageReturn() + pattern);
    m_expression.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    m_lastText.clear();
    m_lastTextMatched = false;
    m_nextStart = 0;
}

QString RegEx::SearchPattern() const
{
    return m_expression.pattern().mid(dotExcludesCarriageReturn().size());
}

void RegEx::SetReplacementPattern(const QString &pattern)
{
    m_replacement = pattern;
}

std::optional<RegExMatch> RegEx::Search(const QString &text, int start)
{
    // PCRE checks that the whole text is valid UTF-16 before every search,
    // which makes a walk through the matches of a page of megabytes
    // quadratic. A text that matched before is the same unchanged text as
    // long as it shares its data with the copy kept here.
    const bool checked = m_lastTextMatched && text.isSharedWith(m_lastText)
        && text.constData() == m_lastText.constData() && text.size() == m_lastText.size();
    m_lastText = text;
    m_lastTextMatched = false;
    m_nextStart = text.size() + 1;
    if (start < 0 || start > text.size() || !m_expression.isValid())
        return std::nullopt;
    QRegularExpressionMatch match = m_expression.match(
        text, start, QRegularExpression::NormalMatch,
        checked ? QRegularExpression::DontCheckSubjectStringMatchOption : QRegularExpression::NoMatchOption);
    if (!match.hasMatch())
        return std::nullopt;
    m_lastTextMatched = true;
    // An empty match would be found again at the same place.
    const qsizetype end = match.capturedEnd(0);
    m_nextStart = int(match.capturedLength(0) > 0 ? end : end + 1);
    return RegExMatch(std::move(match));
}

// A different text than last time is searched from its start.
std::optional<RegExMatch> RegEx::Search(const QString &text)
{
    return Search(text, text == m_lastText ? m_nextStart : 0);
}

namespace {

// The replacement with \0..\9 standing for the match's sub-expressions; an
// unmatched or missing sub-expression stands for nothing.
QString expandReplacement(const QString &replacement, const QRegularExpressionMatch &match)
{
    QString expanded;
    expanded.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c == QLatin1Char('\\') && i + 1 < replacement.size()) {
            const int group = replacement.at(i + 1).digitValue();
            if (group >= 0 && group <= 9 && replacement.at(i + 1) < QChar(0x80)) {
                expanded += match.captured(group);
                ++i;
                continue;
            }
        }
        expanded += c;
    }
    return expanded;
}

} // namespace

QString RegEx::Replace(const QString &text, bool all)
{
    if (!m_expression.isValid())
        return text;
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = m_expression.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(copied, match.capturedStart(0) - copied);
        result += expandReplacement(m_replacement, match);
        copied = match.capturedEnd(0);
        if (!all)
            break;
    }
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace fw
