#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace fw {

// Appends to a text list only what it does not hold yet, ignoring case as
// Text::Equals does. A set of its entries, hashed by their case-folded
// form, is kept beside it, so that the test is one look-up rather than a
// walk over the list.
//
// The list may be shared with code that fills or empties it while this one
// waits at a Yield(): whenever its length is not what this object left it
// at, the set is taken afresh from the list.
class UniqueTextList
{
public:
    explicit UniqueTextList(QStringList &list);

    UniqueTextList(const UniqueTextList &) = delete;
    UniqueTextList &operator=(const UniqueTextList &) = delete;

    // Whether the text was new and is now the list's last entry.
    bool Append(const QString &text);
    void Clear();

    // A text that equals another one when Text::Equals says so, with the
    // hash of its case-folded form, made once: a growing set hashes its
    // entries again.
    struct Caseless
    {
        explicit Caseless(const QString &text);

        QString text;
        size_t foldedHash;
    };

private:
    void CatchUp();

    QStringList &m_list;
    QSet<Caseless> m_entries;
    qsizetype m_knownSize = -1;
};

bool operator==(const UniqueTextList::Caseless &a, const UniqueTextList::Caseless &b);
size_t qHash(const UniqueTextList::Caseless &key, size_t seed = 0);

} // namespace fw
