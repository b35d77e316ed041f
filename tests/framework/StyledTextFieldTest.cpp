#include "framework/LazyTextLayout.h"
#include "framework/StyledTextField.h"
#include "support/EventLoopWaits.h"
#include "support/TextSamples.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

const QString kReport = QStringLiteral("\r\"Haus\" was found!\r\rSynonyms...\r\rBau, Eigenheim, Gebäude");

} // namespace

// A carriage return is one character both ways, so positions in the text
// the program composed are positions in the field.
TEST(StyledTextField, KeepsCarriageReturnsAsOneCharacter)
{
    fw::StyledTextField field;
    field.SetText(kReport);
    EXPECT_EQ(field.Text(), kReport);
    EXPECT_EQ(field.TextLength(), kReport.size());

    field.SetSelection(1, 17);
    EXPECT_EQ(field.SelText(), QStringLiteral("\"Haus\" was found!"));
    field.SetSelection(18, 3);
    EXPECT_EQ(field.SelText(), QStringLiteral("\r\rS"));
    EXPECT_EQ(field.SelStart(), 18);
    EXPECT_EQ(field.SelLength(), 3);

    field.SetSelection(0, 19);
    field.ReplaceSelection(QString());
    EXPECT_EQ(field.Text(), kReport.mid(19));
}

TEST(StyledTextField, StyleRunsCoverExactlyTheirCharacters)
{
    fw::StyledTextField field;
    field.SetTextSize(11);
    field.SetText(kReport);
    field.SetBold(1, 17, true);
    field.SetSize(1, 17, 12);
    field.SetItalic(20, 11, true);

    EXPECT_TRUE(field.IsBold(1, 1));
    EXPECT_TRUE(field.IsBold(1, 17));
    EXPECT_TRUE(field.IsBold(17, 1));
    EXPECT_FALSE(field.IsBold(18, 1)) << "the line end after the run";
    EXPECT_FALSE(field.IsBold(0, 1)) << "the line end before the run";
    EXPECT_FALSE(field.IsBold(1, 18));
    EXPECT_FALSE(field.IsItalic(1, 1));
    EXPECT_TRUE(field.IsItalic(20, 11));
    EXPECT_FALSE(field.IsItalic(20, 12)) << "the line end after the run";
    EXPECT_FALSE(field.IsBold(40, 1));
    EXPECT_FALSE(field.IsBold(field.TextLength(), 1)) << "past the end";

    // New text drops every run, whatever the caret stood on.
    field.SetSelection(5, 0);
    field.SetText(kReport);
    EXPECT_FALSE(field.IsBold(1, 1));
    EXPECT_FALSE(field.IsItalic(21, 1));
}

// Lines are laid out at the field's own width, also while the field is
// hidden and was resized after its text was set.
TEST(StyledTextField, NumbersLaidOutLinesAtItsOwnWidth)
{
    fw::StyledTextField field;
    field.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field.SetWidth(20000);
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words.append(QStringLiteral("Wort%1").arg(i));
    const QString longLine = words.join(QStringLiteral(", "));
    field.SetText(QStringLiteral("\r") + longLine + QStringLiteral("\r\rEnde"));

    // Wide: four lines, one per paragraph.
    EXPECT_EQ(field.LineNumAtCharPos(0), 0);
    EXPECT_EQ(field.LineNumAtCharPos(1), 1);
    EXPECT_EQ(field.LineNumAtCharPos(field.TextLength()), 3);
    EXPECT_EQ(field.CharPosAtLineNum(2), 1 + longLine.size() + 1);

    field.SetWidth(150);
    const int lines = field.LineCount();
    EXPECT_GT(lines, 8) << "the long paragraph wraps";
    EXPECT_EQ(field.LineNumAtCharPos(field.TextLength()), lines - 1);
    EXPECT_EQ(field.CharPosAtLineNum(lines - 1), field.TextLength() - 4) << "\"Ende\" starts the last line";
    EXPECT_EQ(field.CharPosAtLineNum(lines + 5), field.TextLength());
    // Every line starts where the one before it ends.
    for (int line = 1; line < lines; ++line)
        EXPECT_EQ(field.LineNumAtCharPos(field.CharPosAtLineNum(line)), line);
    EXPECT_EQ(field.LineNumAtCharPos(field.CharPosAtLineNum(3) - 1), 2);
}

TEST(StyledTextField, FindsTheCharacterAtAPoint)
{
    fw::StyledTextField field;
    field.resize(270, 200);
    field.SetText(QStringLiteral("Erste Zeile\rZweite Zeile"));
    const QFontMetrics metrics(field.font());
    const int secondLineY = field.frameWidth() + 4 + metrics.lineSpacing() + metrics.lineSpacing() / 2;
    const int position = field.CharPosAtXY(field.frameWidth() + 5, secondLineY);
    EXPECT_GE(position, 12);
    EXPECT_LE(position, 13);
    EXPECT_EQ(field.LineNumAtCharPos(field.CharPosAtXY(1, 190)), 1) << "below the text: its last line";
}

// A second field takes the styled text whole, runs and sizes included, also
// when its own font size differs.
TEST(StyledTextField, HandsItsStyledTextToAnotherField)
{
    fw::StyledTextField report;
    report.SetTextSize(11);
    report.SetText(kReport);
    report.SetBold(1, 17, true);
    report.SetSize(1, 17, 12);
    report.SetItalic(20, 11, true);
    report.SetSize(20, 11, 10);

    fw::StyledTextField copy;
    copy.SetTextSize(20);
    copy.SetStyledText(report.GetStyledText());
    EXPECT_EQ(copy.Text(), kReport);
    EXPECT_TRUE(copy.IsBold(1, 17));
    EXPECT_FALSE(copy.IsBold(18, 1));
    EXPECT_TRUE(copy.IsItalic(20, 11));

    copy.SetSelection(2, 1);
    EXPECT_EQ(copy.textCursor().charFormat().intProperty(QTextFormat::FontPixelSize), 12);
    copy.SetSelection(22, 1);
    EXPECT_EQ(copy.textCursor().charFormat().intProperty(QTextFormat::FontPixelSize), 10);
    copy.SetSelection(kReport.size() - 1, 1);
    EXPECT_EQ(copy.textCursor().charFormat().intProperty(QTextFormat::FontPixelSize), 11) << "plain text keeps the report's size";
}

TEST(StyledTextField, ScrollsALineToTheTop)
{
    fw::StyledTextField field;
    field.resize(200, 100);
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines.append(QStringLiteral("Zeile %1").arg(i));
    field.SetText(lines.join(QStringLiteral("\r")));
    field.show();
    EXPECT_EQ(field.ScrollPosition(), 0);
    field.SetScrollPosition(10);
    EXPECT_EQ(field.ScrollPosition(), 10);
    field.SetScrollPosition(0);
    EXPECT_EQ(field.ScrollPosition(), 0);
}

// A text built with its runs away from the field reaches it whole: line ends
// still one character, runs and sizes where they were set, plain text in the
// field's own size; a long text is put in piece by piece, with a call
// between the pieces.
TEST(StyledTextField, TakesABuiltTextWithItsRuns)
{
    // Longer than one piece, with line ends on both sides of every boundary.
    QString longReport = kReport;
    while (longReport.size() < 40000)
        longReport += QStringLiteral("\r\rBau, Eigenheim, Gebäude");
    int calls = 0;
    fw::StyledTextBuilder built(longReport, [&calls] {
        ++calls;
        return true;
    });
    built.SetBold(1, 17, true);
    built.SetSize(1, 17, 12);
    built.SetItalic(20, 11, true);
    built.SetSize(20, 11, 10);
    const int lastWord = int(longReport.size()) - 7;
    built.SetBold(lastWord, 7, true);
    EXPECT_GT(calls, 1);

    fw::StyledTextField field;
    field.SetTextSize(30);
    field.SetTextSize(11);
    field.SetText(QStringLiteral("an older report"));
    field.SetBold(0, 5, true);
    field.SetStyledText(std::move(built));

    EXPECT_EQ(field.Text(), longReport);
    EXPECT_TRUE(field.IsBold(1, 17));
    EXPECT_FALSE(field.IsBold(0, 1));
    EXPECT_FALSE(field.IsBold(18, 1));
    EXPECT_TRUE(field.IsItalic(20, 11));
    EXPECT_FALSE(field.IsItalic(31, 1));
    EXPECT_TRUE(field.IsBold(lastWord, 7));
    EXPECT_FALSE(field.IsBold(lastWord - 1, 1));
    field.SetSelection(2, 1);
    EXPECT_EQ(field.textCursor().charFormat().intProperty(QTextFormat::FontPixelSize), 12);
    field.SetSelection(22, 1);
    EXPECT_EQ(field.textCursor().charFormat().intProperty(QTextFormat::FontPixelSize), 10);

    // Plain text is laid out in the field's own font, as after SetText.
    fw::StyledTextField plain;
    plain.SetTextSize(11);
    plain.SetText(longReport);
    field.LineCount();
    plain.LineCount();
    const int plainBlock = 5; // "Bau, Eigenheim, Gebäude"
    EXPECT_EQ(field.document()->findBlockByNumber(plainBlock).layout()->lineAt(0).height(),
              plain.document()->findBlockByNumber(plainBlock).layout()->lineAt(0).height());

    // The text window's copy of it is the same text with the same runs.
    fw::StyledTextField copy;
    copy.SetStyledText(field.GetStyledText());
    EXPECT_EQ(copy.Text(), longReport);
    EXPECT_TRUE(copy.IsItalic(20, 11));
    EXPECT_TRUE(copy.IsBold(lastWord, 7));
}

// A rebuild that brings the same text with the same runs leaves the field's
// text and layout alone; any other text, or the same text with other runs,
// replaces it.
TEST(StyledTextField, KeepsItsTextWhenABuiltTextEqualsIt)
{
    fw::StyledTextField field;
    const auto setReport = [&field](const QString &text, int boldLength) {
        fw::StyledTextBuilder built(text);
        built.SetBold(1, boldLength, true);
        field.SetStyledText(std::move(built));
    };
    setReport(kReport, 17);
    field.LineCount();
    QSignalSpy changes(&field, &QTextEdit::textChanged);

    field.SetSelection(5, 3);
    setReport(kReport, 17);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(field.SelLength(), 0) << "the caret still goes to the start";

    setReport(kReport, 16);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(field.IsBold(17, 1));
    setReport(kReport + QStringLiteral(", Heim"), 16);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(field.Text().endsWith(QStringLiteral("Heim")));
}

// A word far wider than the field, as a damaged word list or translation may
// hold, is broken into lines in time linear in its length: about as long as
// ordinary words of the same length take. Wrapping at word ends took
// minutes for this one, a hundred times as long as the words.
TEST(StyledTextField, LaysOutAVeryLongWordWithoutFreezing)
{
    const int length = 600000;
    QString words;
    while (words.size() < length)
        words += QStringLiteral("aaaaaaa ");
    words.truncate(length);
    const auto layOut = [](const QString &body, bool built) {
        const QString text = QStringLiteral("\rHaus, ") + body + QStringLiteral("\r\rEnde");
        fw::StyledTextField field;
        field.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field.SetWidth(270);
        QElapsedTimer clock;
        clock.start();
        if (built) {
            fw::StyledTextBuilder report(text);
            report.SetBold(1, int(body.size()) + 6, true);
            field.SetStyledText(std::move(report));
        } else {
            field.SetText(text);
        }
        const int lines = field.LineCount();
        const qint64 elapsed = clock.elapsed();
        EXPECT_EQ(field.CharPosAtLineNum(lines - 1), field.TextLength() - 4) << "\"Ende\" starts the last line";
        return std::pair(lines, elapsed);
    };
    for (const bool built : {false, true}) {
        SCOPED_TRACE(built ? "built with its runs" : "plain text");
        const auto [wordLines, wordTime] = layOut(words, built);
        const auto [lines, time] = layOut(QString(length, u'a'), built);
        EXPECT_GT(lines, wordLines / 2) << "the word is broken at the width";
        EXPECT_LT(time, 10 * wordTime + 100) << "ordinary words took " << wordTime << " ms";
    }
}

namespace {

// A field of the drawer's kind: its own scroll bar, a fixed width.
struct DrawerField : fw::StyledTextField
{
    DrawerField()
    {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        resize(270, 300);
        show();
    }
};

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(i % 7 == 0 ? WordList(12) : QStringLiteral("Zeile %1").arg(i));
    return lines.join(u'\r');
}

} // namespace

// An ordinary list of words breaks at word ends however long it is, set as
// plain text or built with its runs: every wrapped line begins after a
// blank or a line end.
TEST(StyledTextField, BreaksAListOfWordsAtWordEnds)
{
    const QString text = QStringLiteral("\rSynonyms...\r\r") + WordList(400) + QStringLiteral("\r\rEnde");
    ASSERT_GT(text.size(), 3000);
    for (const bool built : {false, true}) {
        SCOPED_TRACE(built ? "built with its runs" : "plain text");
        DrawerField field;
        if (built) {
            fw::StyledTextBuilder report(text);
            report.SetBold(1, 11, true);
            field.SetStyledText(std::move(report));
        } else {
            field.SetText(text);
        }
        const int lines = field.LineCount();
        EXPECT_GT(lines, 40);
        for (int line = 1; line < lines; ++line) {
            const int start = field.CharPosAtLineNum(line);
            const QChar before = text.at(start - 1);
            EXPECT_TRUE(before == u' ' || before == u'\r') << "line " << line << " starts inside a word";
        }
    }
}

// The line of a position is found without laying out the rest of its
// paragraph once that line is made; the first position of a line counted
// past the end is the end, up to the largest line number.
TEST(StyledTextField, FindsLinesWithoutLayingOutFurther)
{
    DrawerField field;
    field.SetText(QStringLiteral("\rKopf\r\r") + WordList(60000));
    field.LineCountUpTo(500);
    ASSERT_FALSE(field.IsLaidOut());
    const int position = field.CharPosAtLineNum(300) + 3;
    EXPECT_EQ(field.LineNumAtCharPos(position), 300);
    const auto &layout = *static_cast<const fw::LazyTextLayout *>(field.document()->documentLayout());
    EXPECT_LT(layout.LaidOutLines(), 600) << "the open paragraph went no further";
    EXPECT_FALSE(field.IsLaidOut());

    DrawerField shortField;
    shortField.SetText(QStringLiteral("Eins\rZwei\rDrei"));
    const int lines = shortField.LineCount();
    for (const int line : {lines, lines + 1, std::numeric_limits<int>::max()})
        EXPECT_EQ(shortField.CharPosAtLineNum(line), shortField.TextLength()) << line;
}

// A change of width or font lays the text out afresh; the character at the
// top of the view is again in the top line: at once where the layout gets
// there in time, once it has got there otherwise.
TEST(StyledTextField, KeepsTheTopCharacterInViewWhenItsWidthChanges)
{
    const struct
    {
        const char *name;
        int lines;
        std::function<void(fw::StyledTextField &)> change;
    } cases[] = {
        {"narrower, a short text", 600, [](fw::StyledTextField &field) { field.SetWidth(200); }},
        {"wider, a short text", 600, [](fw::StyledTextField &field) { field.SetWidth(340); }},
        {"a larger font, a short text", 600, [](fw::StyledTextField &field) { field.SetTextSize(15); }},
        {"narrower, a long text", 60000, [](fw::StyledTextField &field) { field.SetWidth(200); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DrawerField field;
        field.SetTextSize(11);
        field.SetText(numberedLines(c.lines));
        const int lines = field.LineCount();
        field.SetScrollPosition(lines - 40);
        const int top = field.CharPosAtLineNum(field.ScrollPosition());
        ASSERT_GT(top, 0);

        c.change(field);
        WaitUntil([&] { return field.IsLaidOut(); }, 60000);
        QCoreApplication::processEvents();
        EXPECT_EQ(field.LineNumAtCharPos(top), field.ScrollPosition());
        const int topEdge = field.frameWidth() + 1;
        EXPECT_EQ(field.ScrollPosition(), field.LineNumAtXY(1, topEdge)) << "the view itself is there";
    }
}

// A line scrolled to before the layout got there stays the goal through a
// change of width: the view waits at its estimated place, not at the top,
// and settles on the line once the layout arrives.
TEST(StyledTextField, AViewOnItsWayKeepsItsGoalWhenItsWidthChanges)
{
    DrawerField field;
    field.SetText(numberedLines(60000));
    field.LineCountUpTo(100);
    const int goal = 50000;
    field.SetScrollPosition(goal);
    ASSERT_FALSE(field.IsLaidOut()) << "the line is beyond what a view waits for";
    const int estimated = field.verticalScrollBar()->value();
    ASSERT_GT(estimated, 0);

    field.SetWidth(200);
    EXPECT_GT(field.verticalScrollBar()->value(), estimated / 2) << "not back at the top";
    EXPECT_EQ(field.ScrollPosition(), goal);
    WaitUntil([&] { return field.IsLaidOut(); }, 60000);
    QCoreApplication::processEvents();
    EXPECT_EQ(field.LineNumAtXY(1, field.frameWidth() + 1), goal);
}

// A short selection goes to the clipboard with its styles; a long one as
// its plain text alone, which takes no time to make.
TEST(StyledTextField, CopiesALongSelectionAsPlainText)
{
    struct Probe : DrawerField
    {
        using QTextEdit::createMimeDataFromSelection;
    };
    const QString heading = QStringLiteral("Synonyms...");
    for (const int words : {20, 20000}) {
        SCOPED_TRACE(words);
        Probe field;
        const QString text = heading + u'\r' + WordList(words) + QStringLiteral("\rgrüne\u00a0Wiese");
        fw::StyledTextBuilder report(text);
        report.SetBold(0, int(heading.size()), true);
        field.SetStyledText(std::move(report));
        field.SetSelection(0, field.TextLength());
        const std::unique_ptr<QMimeData> data(field.createMimeDataFromSelection());
        QString plain = text;
        plain.replace(u'\r', u'\n').replace(QChar::Nbsp, u' ');
        EXPECT_EQ(data->text(), plain);
        const bool styled = words == 20;
        EXPECT_EQ(data->hasHtml(), styled);
        if (styled) {
            EXPECT_TRUE(data->html().contains(QStringLiteral("font-weight")));
        }
    }
}

// The caret is drawn in its own paragraph only, not also at the end of the
// one before it.
TEST(StyledTextField, DrawsOneCaret)
{
    DrawerField field;
    field.SetText(QStringLiteral("Erste Zeile\rZweite Zeile"));
    field.LineCount();
    const QTextBlock second = field.document()->lastBlock();
    const QRectF firstBlock = field.document()->documentLayout()->blockBoundingRect(field.document()->firstBlock());
    const auto paint = [&](int caret) {
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QAbstractTextDocumentLayout::PaintContext context;
        context.cursorPosition = caret;
        context.palette.setColor(QPalette::Text, Qt::black);
        field.document()->documentLayout()->draw(&painter, context);
        return image;
    };
    const QImage without = paint(-1);
    const QImage with = paint(second.position());
    int changed = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++changed;
            EXPECT_GE(y, firstBlock.bottom()) << "a caret drawn in the first line at " << x;
        }
    }
    EXPECT_GT(changed, 0);
}
