#include "FuzzyCompare.h"

#include <QVarLengthArray>

#include <algorithm>

namespace DIC {

namespace {

// The word with every UTF-16 unit case-folded, as Qt's case-insensitive
// comparisons fold them; kept on the stack, since the phonetic search calls
// this for thousands of candidates.
using Folded = QVarLengthArray<char16_t, 64>;

void fold(const QString &word, Folded &folded)
{
    folded.resize(word.size());
    for (qsizetype i = 0; i < word.size(); ++i)
        folded[i] = QChar::toCaseFolded(word.at(i).unicode());
}

} // namespace

double FuzzyCompare(const QString &a, const QString &b)
{
    // With equal lengths the groups are taken from a.
    const bool aIsShorter = a.size() <= b.size();
    const QString &shortWord = aIsShorter ? a : b;
    const QString &longWord = aIsShorter ? b : a;

    const qsizetype n = shortWord.size();
    const qsizetype m = longWord.size();
    const qsizetype k = n >= 5 ? 3 : (n >= 3 ? 2 : 1);

    Folded shorter;
    Folded longer;
    fold(shortWord, shorter);
    fold(longWord, longer);

    qsizetype count = 0;
    for (qsizetype i = 0; i + k <= n; ++i) {
        const char16_t *group = shorter.constData() + i;
        if (std::search(longer.cbegin(), longer.cend(), group, group + k) != longer.cend())
            ++count;
    }

    const qsizetype groups = n + m - 2 * (k - 1);
    if (groups <= 0)
        return 0.0; // two empty words
    return 2.0 * double(count) / double(groups) * 100.0;
}

} // namespace DIC
