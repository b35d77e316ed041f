#pragma once

#include <QtGlobal>

// No real word, base form, subject group or synonym comes near these
// lengths; anything longer, typed or received, is refused or cut so that it
// cannot reach a database pattern or stall the report's layout.
namespace ValueLimits {
inline constexpr qsizetype kMaxWordLength = 100;
inline constexpr qsizetype kMaxGlossLength = 1000;
// The words of one sense of the lexical database, joined by ", ".
inline constexpr qsizetype kMaxSenseWordsLength = 1000;
} // namespace ValueLimits
