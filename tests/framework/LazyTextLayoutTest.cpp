#include "framework/LazyTextLayout.h"
#include "framework/StyledTextField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// A field of the drawer's kind, wrapping at a fixed width.
struct Field : fw::StyledTextField
{
    Field()
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        SetWidth(270);
        SetHeight(200);
    }
};

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("Zeile %1 mit etwas Text").arg(i));
    return lines.join(u'\r');
}

// One paragraph of many words, wrapping into hundreds of lines.
QString longParagraph(int words)
{
    QStringList list;
    for (int i = 0; i < words; ++i)
        list.append(QStringLiteral("Wort%1").arg(i));
    return list.join(QStringLiteral(", "));
}

// The first position of every line, as a field tells them.
QList<int> lineStarts(const fw::StyledTextField &field)
{
    QList<int> starts;
    for (int line = 0, count = field.LineCount(); line < count; ++line)
        starts.append(field.CharPosAtLineNum(line));
    return starts;
}

// Lets the layout go on by itself until it is done.
void finishInTheBackground(const fw::StyledTextField &field)
{
    QElapsedTimer clock;
    clock.start();
    while (!field.IsLaidOut() && clock.elapsed() < 60000)
        QApplication::processEvents();
}

} // namespace

// A query lays out only as far as it needs; the rest follows by itself,
// and the lines are those of a layout made at once.
TEST(LazyTextLayout, LaysOutWhatIsAskedForAndTheRestByItself)
{
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        {"many short paragraphs", numberedLines(20000)},
        {"one paragraph of many lines", QStringLiteral("\rKopf\r\r") + longParagraph(20000) + QStringLiteral("\r\rEnde")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Field atOnce;
        atOnce.SetText(c.text);
        const QList<int> expected = lineStarts(atOnce);
        ASSERT_GT(expected.size(), 1000);

        Field lazy;
        lazy.SetText(c.text);
        EXPECT_EQ(lazy.LineCountUpTo(40), 40);
        EXPECT_FALSE(lazy.IsLaidOut()) << "forty lines need not the whole text";
        EXPECT_EQ(lazy.CharPosAtLineNum(39), expected.at(39));
        EXPECT_GT(lazy.EstimatedLineCount(), 40);
        finishInTheBackground(lazy);
        ASSERT_TRUE(lazy.IsLaidOut());
        EXPECT_EQ(lineStarts(lazy), expected);
        EXPECT_EQ(lazy.EstimatedLineCount(), expected.size()) << "exact once laid out";
    }
}

// A paragraph half laid out can be drawn, and its layout go on afterwards:
// drawing must not take away what its next lines are made from.
TEST(LazyTextLayout, DrawsAHalfLaidOutParagraphAndGoesOn)
{
    // After a short first line, as in a report: the caret's place at the
    // start is then laid out at once.
    const QString text = QStringLiteral("\r") + longParagraph(20000);
    Field atOnce;
    atOnce.SetText(text);
    const QList<int> expected = lineStarts(atOnce);

    Field lazy;
    lazy.SetText(text);
    lazy.show();
    ASSERT_EQ(lazy.LineCountUpTo(5), 5);
    ASSERT_FALSE(lazy.IsLaidOut());
    lazy.grab(); // paints the first lines
    EXPECT_EQ(lineStarts(lazy), expected);
}

// A change anywhere, also in a paragraph half laid out or in one that goes
// away with it, leaves the lines those of the new text laid out at once.
TEST(LazyTextLayout, FollowsChangesOfTheText)
{
    const QString text = numberedLines(300) + u'\r' + longParagraph(5000) + u'\r' + numberedLines(300);
    const struct
    {
        const char *name;
        int linesFirst; // how far the layout went before the change
        std::function<void(fw::StyledTextField &)> change;
    } cases[] = {
        {"lines added before what is laid out", 2000,
         [](fw::StyledTextField &field) {
             field.SetSelection(10, 0);
             field.ReplaceSelection(QStringLiteral("\rneu\rneu"));
         }},
        {"a line removed inside the long paragraph while it is half laid out", 400,
         [&](fw::StyledTextField &field) {
             field.SetSelection(field.Text().indexOf(QStringLiteral("Wort100,")), 9);
             field.ReplaceSelection(QString());
         }},
        {"the half laid out paragraph deleted whole", 400,
         [&](fw::StyledTextField &field) {
             const int start = field.Text().indexOf(QStringLiteral("Wort0,"));
             field.SetSelection(start, field.Text().indexOf(u'\r', start) - start + 1);
             field.ReplaceSelection(QString());
         }},
        {"text added after what is laid out", 100,
         [](fw::StyledTextField &field) {
             field.SetSelection(field.TextLength(), 0);
             field.ReplaceSelection(QStringLiteral("\rEnde"));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Field lazy;
        lazy.SetText(text);
        lazy.LineCountUpTo(c.linesFirst);
        c.change(lazy);

        Field atOnce;
        atOnce.SetText(lazy.Text());
        const QList<int> expected = lineStarts(atOnce);
        EXPECT_EQ(lineStarts(lazy), expected);
    }
}
