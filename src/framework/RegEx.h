#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

namespace fw {

// A match of RegEx::Search. Positions are character positions (UTF-16
// units, 0-based) within the searched text.
class RegExMatch
{
public:
    explicit RegExMatch(QRegularExpressionMatch match) : m_match(std::move(match)) {}

    int SubExpressionCount() const { return m_match.lastCapturedIndex() + 1; }
    QString SubExpressionString(int index) const { return m_match.captured(index); }
    int SubExpressionStart(int index) const { return int(m_match.capturedStart(index)); }
    int SubExpressionEnd(int index) const { return int(m_match.capturedEnd(index)); }

private:
    QRegularExpressionMatch m_match;
};

// Regular expressions with the defaults the program relies on: case ignored,
// greedy quantifiers, a dot that matches neither CR nor LF.
class RegEx
{
public:
    void SetSearchPattern(const QString &pattern);
    QString SearchPattern() const;
    void SetReplacementPattern(const QString &pattern);

    // The first match at or after `start`; without a start, the search goes
    // on after the previous match.
    std::optional<RegExMatch> Search(const QString &text, int start);
    std::optional<RegExMatch> Search(const QString &text);

    // Replaces the first match (or every match) by the replacement pattern,
    // in which \1..\9 name sub-expressions.
    QString Replace(const QString &text, bool all = false);

private:
    QRegularExpression m_expression;
    QString m_replacement;
    QString m_lastText;
    bool m_lastTextMatched = false;
    int m_nextStart = 0;
};

} // namespace fw
