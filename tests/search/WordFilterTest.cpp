#include "search/PMC.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string repeated(const std::string &text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

TEST(PMCNormalizeWord, TrimsAndKeepsOnlyTheFirstCharactersCase)
{
    const struct
    {
        const char *typed;
        const char *normalized;
    } cases[] = {
        {"  HAUS  ", "Haus"},
        {"hAUS", "haus"},
        {"Haus", "Haus"},
        {"\tÄRGER\n", "Ärger"},
        {"GUTEN TAG", "Guten tag"},
        {"x", "x"},
        {"", ""},
        {"   ", ""},
        {"-UNG", "-ung"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PMC::NormalizeWord(QString::fromUtf8(c.typed)), QString::fromUtf8(c.normalized)) << c.typed;
}

TEST(PMCCheckWord, AcceptsOnlyTheWordAlphabetAndNoLeadingHyphen)
{
    const struct
    {
        std::string word;
        bool accepted;
    } cases[] = {
        {"Haus", true},
        {"guten Tag", true},
        {"ab-", true},
        {"Straße", true},
        {"ÜBEL übel Ärger öde", true},
        {"", true}, // callers test the length themselves
        {"-ung", false},
        {"Haus1", false},
        {"café", false},
        {"Haus!", false},
        {"Haus\tTür", false},
        {"Haus\rTür", false},
        {"Kelvin\u212A", false}, // folds to "k", yet is no letter of the alphabet
        {"\u1E9E", false},       // capital sharp s
        {"H" + std::string(99, 'a'), true}, // as long as a word can be
        {"H" + std::string(100, 'a'), false},
        {repeated("ü", 100), true}, // an umlaut is one character, not two bytes
        {repeated("ü", 101), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PMC::CheckWord(QString::fromStdString(c.word)), c.accepted) << c.word;
}

} // namespace
