#include "sources/UL_HTTPSocket.h"

#include <gtest/gtest.h>

TEST(ChangeCase, TogglesOnlyTheFirstCharacter)
{
    const struct
    {
        const char *word;
        const char *expected;
    } cases[] = {
        {"haus", "Haus"},   {"Haus", "haus"},   {"hAUS", "HAUS"},   {"a", "A"},
        {"Übel", "übel"},   {"übel", "Übel"},   {"Öl", "öl"},       {"öl", "Öl"},
        {"Äpfel", "äpfel"}, {"äpfel", "Äpfel"}, {"ßig", "ßig"},     {"éclair", "éclair"},
        // A plain offset of 32 over the ASCII range, letters or not.
        {"[x", ";x"},       {"`x", "@x"},       {"-ung", "Mung"},   {"{x", "{x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(UL_HTTPSocket::ChangeCase(QString::fromUtf8(c.word)), QString::fromUtf8(c.expected));
    }
}
