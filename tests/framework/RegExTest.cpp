#include "framework/RegEx.h"

#include <gtest/gtest.h>

namespace {

fw::RegEx regex(const QString &pattern, const QString &replacement = QString())
{
    fw::RegEx expression;
    expression.SetSearchPattern(pattern);
    expression.SetReplacementPattern(replacement);
    return expression;
}

} // namespace

TEST(RegExTest, DefaultsIgnoreCaseAreGreedyAndStopTheDotAtLineEnds)
{
    struct Case { QString pattern, text, match; };
    const Case cases[] = {
        {QStringLiteral("ärger"), QStringLiteral("Der ÄRGER"), QStringLiteral("ÄRGER")},
        {QStringLiteral("<b>(.*)</b>"), QStringLiteral("<b>a</b> <B>b</B>"), QStringLiteral("<b>a</b> <B>b</B>")},
        {QStringLiteral("a.*"), QStringLiteral("abc\rdef"), QStringLiteral("abc")},
        {QStringLiteral("a.*"), QStringLiteral("abc\ndef"), QStringLiteral("abc")},
        {QStringLiteral("a.c"), QStringLiteral("a\rc a\nc axc"), QStringLiteral("axc")},
        {QStringLiteral("a[.]c"), QStringLiteral("abc a.c"), QStringLiteral("a.c")},
        {QStringLiteral("a\\.c"), QStringLiteral("abc a.c"), QStringLiteral("a.c")},
        {QStringLiteral("^\\w+$"), QStringLiteral("word"), QStringLiteral("word")},
    };
    for (const Case &c : cases) {
        fw::RegEx expression = regex(c.pattern);
        const std::optional<fw::RegExMatch> match = expression.Search(c.text, 0);
        ASSERT_TRUE(match) << c.pattern.toStdString();
        EXPECT_EQ(match->SubExpressionString(0), c.match) << c.pattern.toStdString();
    }
    EXPECT_EQ(regex(QStringLiteral("a.c")).SearchPattern(), QStringLiteral("a.c"));
    EXPECT_FALSE(regex(QStringLiteral("a.c")).Search(QStringLiteral("a\r\nc"), 0));
}

TEST(RegExTest, SearchFindsTheFirstMatchFromAPositionAndContinues)
{
    fw::RegEx expression = regex(QStringLiteral("<i>([^<]*)</i>"));
    const QString text = QStringLiteral("ä <i>eins</i> <i>zwei</i> <i>drei</i>");

    std::optional<fw::RegExMatch> match = expression.Search(text, 3);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->SubExpressionCount(), 2);
    EXPECT_EQ(match->SubExpressionString(1), QStringLiteral("zwei"));
    EXPECT_EQ(match->SubExpressionStart(0), 14); // characters, not bytes: "ä" counts once
    EXPECT_EQ(match->SubExpressionStart(1), 17);
    EXPECT_EQ(match->SubExpressionEnd(1), 21);

    match = expression.Search(text);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->SubExpressionString(1), QStringLiteral("drei"));
    EXPECT_FALSE(expression.Search(text));

    // A start at a match finds that match; another text starts afresh.
    EXPECT_EQ(expression.Search(text, 2)->SubExpressionString(1), QStringLiteral("eins"));
    EXPECT_EQ(expression.Search(QStringLiteral("<i>vier</i>"))->SubExpressionString(1), QStringLiteral("vier"));
    EXPECT_FALSE(expression.Search(text, int(text.size()) + 1));

    // Empty matches do not stall the continuation.
    fw::RegEx optional = regex(QStringLiteral("x*"));
    const QString xs = QStringLiteral("ab");
    int found = 0;
    for (auto m = optional.Search(xs, 0); m && found < 10; m = optional.Search(xs))
        ++found;
    EXPECT_EQ(found, 3);
}

// A walk through one text checks it once; a text changed after a match is
// another text and is checked again, so a broken surrogate pair in it is
// refused rather than read past.
TEST(RegExTest, AChangedTextIsCheckedAgain)
{
    fw::RegEx expression = regex(QStringLiteral("<i>([^<]*)</i>"));
    QString text = QStringLiteral("<i>eins</i><i>zwei</i>");
    ASSERT_TRUE(expression.Search(text, 0));
    EXPECT_EQ(expression.Search(text, 11)->SubExpressionString(1), QStringLiteral("zwei"));

    text[14] = QChar(0xD800);
    EXPECT_FALSE(expression.Search(text, 11));
    text[14] = QLatin1Char('z');
    EXPECT_EQ(expression.Search(text, 11)->SubExpressionString(1), QStringLiteral("zwei"));
}

TEST(RegExTest, ReplaceFirstOrAllWithBackreferences)
{
    struct Case { QString pattern, replacement, text; bool all; QString result; };
    const Case cases[] = {
        {QStringLiteral(" +"), QStringLiteral(" "), QStringLiteral("a  b  c"), false, QStringLiteral("a b  c")},
        {QStringLiteral(" +"), QStringLiteral(" "), QStringLiteral("a  b  c"), true, QStringLiteral("a b c")},
        {QStringLiteral("(\\w+)@(\\w+)"), QStringLiteral("\\2 at \\1 (\\0)"), QStringLiteral("x me@home y"), false,
         QStringLiteral("x home at me (me@home) y")},
        {QStringLiteral("(a)|(b)"), QStringLiteral("[\\2\\9]"), QStringLiteral("ab"), true, QStringLiteral("[][b]")},
        {QStringLiteral("Ü"), QStringLiteral("ue\\n"), QStringLiteral("Tür tür"), true, QStringLiteral("Tue\\nr tue\\nr")},
        {QStringLiteral("q"), QStringLiteral("z"), QStringLiteral("abc"), true, QStringLiteral("abc")},
    };
    for (const Case &c : cases) {
        fw::RegEx expression = regex(c.pattern, c.replacement);
        EXPECT_EQ(expression.Replace(c.text, c.all), c.result) << c.pattern.toStdString();
    }
    EXPECT_EQ(regex(QStringLiteral("(")).Replace(QStringLiteral("a(b")), QStringLiteral("a(b"));
    EXPECT_FALSE(regex(QStringLiteral("(")).Search(QStringLiteral("a(b"), 0));
}
