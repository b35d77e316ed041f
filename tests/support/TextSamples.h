#pragma once

#include <QString>
#include <QStringList>

// "Wort0, Wort1, ...": a list of words as a report joins them, one
// paragraph however long.
inline QString WordList(int words)
{
    QStringList list;
    list.reserve(words);
    for (int i = 0; i < words; ++i)
        list.append(QStringLiteral("Wort%1").arg(i));
    return list.join(QStringLiteral(", "));
}
