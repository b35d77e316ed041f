#include "FuzzyCompare.h"

#include <QStringView>

namespace DIC {

double FuzzyCompare(const QString &a, const QString &b)
{
    // With equal lengths the groups are taken from a.
    const bool aIsShorter = a.size() <= b.size();
    const QString shorter = (aIsShorter ? a : b).toCaseFolded();
    const QString longer = (aIsShorter ? b : a).toCaseFolded();

    const qsizetype n = (aIsShorter ? a : b).size();
    const qsizetype m = (aIsShorter ? b : a).size();
    const qsizetype k = n >= 5 ? 3 : (n >= 3 ? 2 : 1);

    qsizetype count = 0;
    for (qsizetype i = 0; i + k <= shorter.size(); ++i) {
        if (QStringView(longer).indexOf(QStringView(shorter).mid(i, k)) >= 0)
            ++count;
    }

    const qsizetype groups = n + m - 2 * (k - 1);
    if (groups <= 0)
        return 0.0; // two empty words
    return 2.0 * double(count) / double(groups) * 100.0;
}

} // namespace DIC
