#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace fw {

// Appends to a text list only what it does not hold yet, ignoring case as
// Text::Equals does. The case-folded forms of its entries are kept beside
// it, so that the test is one look-up rather than a walk over the list.
//
// The list may be shared with code that fills or empties it while this one
// waits at a Yield(): whenever its length is not what this object left it
// at, the folded forms are taken afresh from the list.
class UniqueTextList
{
public:
    explicit UniqueTextList(QStringList &list);

    UniqueTextList(const UniqueTextList &) = delete;
    UniqueTextList &operator=(const UniqueTextList &) = delete;

    // Whether the text was new and is now the list's last entry.
    bool Append(const QString &text);
    void Clear();

private:
    void CatchUp();

    QStringList &m_list;
    QSet<QString> m_folded;
    qsizetype m_knownSize = -1;
};

} // namespace fw
