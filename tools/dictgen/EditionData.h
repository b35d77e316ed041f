#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace dictgen {

// The words and synonym groups of one edition, as read from its sources.
struct EditionData
{
    QSet<QString> words;       // distinct spellings; case counts
    QList<QStringList> groups; // each group's members, distinct, in source order

    // Adds a cleaned term to the words; false when the term was left out.
    bool addWord(const QString &rawTerm);
    // Adds a group of raw terms; the terms that survive cleaning become its
    // members and words. A group left without members is dropped.
    void addGroup(const QStringList &rawTerms);
};

// The term without annotations in parentheses, with its blanks trimmed and
// runs of blanks reduced to one; the empty text when it holds a character
// outside a-z, A-Z, äöüÄÖÜß, the blank and the hyphen, or nothing is left.
QString CleanTerm(const QString &rawTerm);

} // namespace dictgen
