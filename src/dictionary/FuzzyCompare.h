#pragma once

#include <QString>

namespace DIC {

// The similarity of two words in percent (0 to 100): a Dice coefficient over
// the letter groups of both words, case ignored, with the group length chosen
// by the length of the shorter word.
double FuzzyCompare(const QString &a, const QString &b);

} // namespace DIC
