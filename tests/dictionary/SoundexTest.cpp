#include "dictionary/Soundex.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *word;
    const char *key;
    qint32 code;
};

// The stored codes depend on every quirk: the key letter is not part of the
// code, a leading vowel loses the first consonant's digit, H and W neither
// count nor separate, and short codes are filled with "400".
const Case kCases[] = {
    {"Robert", "R163", 163},
    {"Anna", "A400", 400},
    {"Hans", "H524", 524},
    {"Haus", "H240", 240},
    {"Weg", "W240", 240},
    {"Dachs", "D240", 240},
    {"Müller", "M464", 464},
    {"MÜLLER", "M464", 464},
    {"Straße", "S362", 362},
    {"Pfeffer", "P164", 164},
    {"E-Mail", "E440", 440},
    {"Ei", "E00", 0},
    {"Au", "A00", 0},
    {"", "", 0},
    {"-", "", 0},
    {"  ", "", 0},
    {"H", "H400", 400},
    {"Ärger", "A264", 264},         // AERGER: 006206 collapses to 06206
    {"Hahn", "H540", 540},          // -AHN: the inner H vanishes, -5 and the filler
    {"Bobby", "B140", 140},         // 10110: the vowel keeps two 1s apart, BB is one
    {"Ab Ba", "A140", 140},         // a blank keeps two equal digits apart
    {"Abba", "A400", 400},
    {"Tschechow", "T224", 224},     // SC make one 2, the second C survives the E
    {"Schwarzwald", "S624", 624},   // SC and the H W between them make one 2
    {"ıd", "I400", 400},            // the dotless i upper-cases to I
};

TEST(Soundex, KeysAndCodesFollowTheStoredRules)
{
    for (const Case &c : kCases) {
        const QString word = QString::fromUtf8(c.word);
        SCOPED_TRACE(c.word);
        EXPECT_EQ(DIC::GetSoundexAUX(word, 4, true), QString::fromUtf8(c.key));
        EXPECT_EQ(DIC::GetSoundex(word), c.code);
    }
}

TEST(Soundex, SmallAndCapitalUmlautsAndSharpSFoldAlike)
{
    EXPECT_EQ(DIC::GetSoundex(QStringLiteral("Müller")), DIC::GetSoundex(QStringLiteral("Mueller")));
    EXPECT_EQ(DIC::GetSoundex(QStringLiteral("Straße")), DIC::GetSoundex(QStringLiteral("STRASSE")));
    EXPECT_EQ(DIC::GetSoundex(QStringLiteral("Öl")), DIC::GetSoundex(QStringLiteral("oel")));
    // A character outside A to Z separates like a blank, wherever it comes from.
    EXPECT_EQ(DIC::GetSoundex(QStringLiteral("Ab-Ba")), DIC::GetSoundex(QStringLiteral("Ab Ba")));
    EXPECT_EQ(DIC::GetSoundex(QStringLiteral("Ab\u00e9Ba")), DIC::GetSoundex(QStringLiteral("Ab Ba")));
}

} // namespace
