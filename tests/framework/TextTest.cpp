#include "framework/Text.h"

#include <gtest/gtest.h>

namespace Text = fw::Text;

TEST(TextTest, EqualityIgnoresCaseByUnicodeFolding)
{
    struct Case { QString a, b; bool equal; };
    const Case cases[] = {
        {QStringLiteral("ÄRGER"), QStringLiteral("ärger"), true},
        {QStringLiteral("Öl"), QStringLiteral("öL"), true},
        {QStringLiteral("To "), QStringLiteral("to "), true},
        {QStringLiteral("\u1E9E"), QStringLiteral("ß"), true}, // capital sharp s
        {QStringLiteral("STRASSE"), QStringLiteral("straße"), false},
        {QStringLiteral("ärger"), QStringLiteral("arger"), false},
        {QString(), QStringLiteral(""), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Text::Equals(c.a, c.b), c.equal) << c.a.toStdString() << " / " << c.b.toStdString();

    EXPECT_TRUE(Text::Contains({QStringLiteral("Haus"), QStringLiteral("Ärger")}, QStringLiteral("ärGER")));
    EXPECT_FALSE(Text::Contains({QStringLiteral("Haus")}, QStringLiteral("Hau")));
    EXPECT_FALSE(Text::Contains({}, QString()));
}

TEST(TextTest, InStrIsOneBasedAndIgnoresCase)
{
    struct Case { int start; QString haystack, needle; int position; };
    const Case cases[] = {
        {1, QStringLiteral("Der ÄRGER"), QStringLiteral("ärger"), 5},
        {1, QStringLiteral("abcabc"), QStringLiteral("C"), 3},
        {4, QStringLiteral("abcabc"), QStringLiteral("c"), 6},
        {3, QStringLiteral("abcabc"), QStringLiteral("c"), 3},
        {7, QStringLiteral("abcabc"), QStringLiteral("c"), 0},
        {0, QStringLiteral("abc"), QStringLiteral("a"), 1},
        {1, QStringLiteral("abc"), QStringLiteral("x"), 0},
        {1, QStringLiteral("abc"), QString(), 0},
        {1, QString(), QStringLiteral("a"), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Text::InStr(c.start, c.haystack, c.needle), c.position)
            << c.start << " " << c.haystack.toStdString() << " / " << c.needle.toStdString();
    EXPECT_EQ(Text::InStr(QStringLiteral("Haus...)"), QStringLiteral("...)")), 5);
}

TEST(TextTest, SortsInTheEditionsOrder)
{
    QStringList words = {QStringLiteral("Zorn"), QStringLiteral("Ärger"), QStringLiteral("a10"),
                         QStringLiteral("Birne"), QStringLiteral("a9"), QStringLiteral("Apfel")};
    Text::SetCollationLanguage(QStringLiteral("de"));
    Text::Sort(words);
    EXPECT_EQ(words, QStringList({"a10", "a9", "Apfel", "Ärger", "Birne", "Zorn"}));
    EXPECT_LT(Text::Compare(QStringLiteral("Ärger"), QStringLiteral("Birne")), 0);

    Text::SetCollationLanguage(QStringLiteral("en"));
    EXPECT_GT(Text::Compare(QStringLiteral("b"), QStringLiteral("A")), 0);
    EXPECT_EQ(Text::Compare(QStringLiteral("Wort"), QStringLiteral("Wort")), 0);
}

TEST(TextTest, Windows1252BothWays)
{
    const QByteArray bytes("\x80 Gr\xFC\xDF" "e \x84ja\x93 \x96", 14);
    const QString text = QStringLiteral("€ Grüße „ja“ –");
    EXPECT_EQ(Text::FromWindows1252(bytes), text);
    EXPECT_EQ(Text::ToWindows1252(text), bytes);

    // No counterpart: one "?" per character, also for characters outside the BMP.
    EXPECT_EQ(Text::ToWindows1252(QStringLiteral("a\u0142b\U0001F600c")), QByteArray("a?b?c"));
    // Bytes Windows-1252 leaves undefined keep their number.
    EXPECT_EQ(Text::FromWindows1252(QByteArray("a\x81" "b\x9D", 4)), QStringLiteral("a\u0081b\u009D"));
    EXPECT_EQ(Text::FromWindows1252('\x80'), QChar(0x20AC));
    EXPECT_EQ(Text::FromWindows1252('\x9D'), QChar(0x9D));
    EXPECT_EQ(Text::FromWindows1252(QByteArray()), QString());
    EXPECT_EQ(Text::ToWindows1252(QString()), QByteArray());

    // Long enough that the output buffer has to grow.
    const QString euros(5000, QChar(0x20AC));
    EXPECT_EQ(Text::FromWindows1252(Text::ToWindows1252(euros)), euros);
}

TEST(TextTest, URLComponentsEncodeBytesAndDecodeOnlyValidEscapes)
{
    EXPECT_EQ(Text::EncodeURLComponent(QByteArray("Gr\xFC\xDF" "e a&b=c/d?-._~+", 19)),
              QByteArray("Gr%FC%DFe%20a%26b%3Dc%2Fd%3F-._~%2B"));
    EXPECT_EQ(Text::EncodeURLComponent(QStringLiteral("ä").toUtf8()), QByteArray("%C3%A4"));

    struct Case { QByteArray encoded, decoded; };
    const Case cases[] = {
        {"%C3%a4rger", "\xC3\xA4rger"},
        {"a+b%20c", "a+b c"},
        {"100%", "100%"},
        {"%zz%4", "%zz%4"},
        {"50% off %41", "50% off A"},
        {"%%41%", "%A%"},
        {"%41", "A"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Text::DecodeURLComponent(c.encoded), c.decoded) << c.encoded.toStdString();
}

TEST(TextTest, ValReadsTheLeadingNumber)
{
    struct Case { const char *text; double value; };
    const Case cases[] = {
        {"12ab", 12}, {"", 0}, {"abc", 0}, {"  -3.5", -3.5}, {"+7", 7}, {".5x", 0.5},
        {"1e3", 1000}, {"2.5E-1kg", 0.25}, {"4e", 4}, {"4e+", 4}, {"-", 0}, {".", 0},
        {"1 2", 1}, {"0012", 12}, {"- 1", 0}, {"3..4", 3},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Text::Val(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}
