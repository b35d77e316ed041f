#include "dictionary/FuzzyCompare.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *a;
    const char *b;
    double score;
};

const Case kCases[] = {
    {"Haus", "haus", 100.0},
    {"Haus", "Maus", 66.67},
    {"Anna", "Hanna", 85.71},
    {"Hanna", "Hannah", 85.71}, // five letters already make groups of three
    {"Robert", "Roberta", 88.89},
    {"Müller", "Mueller", 44.44},
    {"Tee", "Teeservice", 36.36},
    {"ab", "abc", 80.0},
    {"", "abc", 0.0},
    {"xyz", "abc", 0.0},
    {"aa", "ab", 100.0}, // each group of the shorter word counts, wherever it occurs
};

TEST(FuzzyCompare, ScoresTheSharedLetterGroups)
{
    for (const Case &c : kCases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_NEAR(DIC::FuzzyCompare(a, b), c.score, 0.005);
        // With different lengths the groups always come from the shorter word.
        if (a.size() != b.size()) {
            EXPECT_DOUBLE_EQ(DIC::FuzzyCompare(a, b), DIC::FuzzyCompare(b, a));
        }
    }
}

TEST(FuzzyCompare, EqualLengthsTakeTheGroupsFromTheFirstWord)
{
    // aaa has the groups aa, aa (both in aab); aab has aa, ab (ab not in aaa).
    EXPECT_NEAR(DIC::FuzzyCompare(QStringLiteral("aaa"), QStringLiteral("aab")), 100.0, 0.005);
    EXPECT_NEAR(DIC::FuzzyCompare(QStringLiteral("aab"), QStringLiteral("aaa")), 50.0, 0.005);
}

TEST(FuzzyCompare, TwoEmptyWordsScoreZero)
{
    EXPECT_EQ(DIC::FuzzyCompare(QString(), QString()), 0.0);
}

} // namespace
