#include "framework/StyledTextField.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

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
// hold, is broken into lines in time linear in its length. Wrapping at word
// ends took minutes for this one; the bound is for a machine under any load.
TEST(StyledTextField, LaysOutAVeryLongWordWithoutFreezing)
{
    const int length = 600000;
    const QString text = QStringLiteral("\rHaus, ") + QString(length, u'a') + QStringLiteral("\r\rEnde");
    for (const bool built : {false, true}) {
        SCOPED_TRACE(built ? "built with its runs" : "plain text");
        fw::StyledTextField field;
        field.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field.SetWidth(270);
        QElapsedTimer clock;
        clock.start();
        if (built) {
            fw::StyledTextBuilder report(text);
            report.SetBold(1, length + 6, true);
            field.SetStyledText(std::move(report));
        } else {
            field.SetText(text);
        }
        const int lines = field.LineCount();
        EXPECT_LT(clock.elapsed(), 30000);
        const QFontMetrics metrics(field.font());
        EXPECT_GT(lines, length * metrics.horizontalAdvance(u'a') / 270) << "the word is broken at the width";
        EXPECT_EQ(field.CharPosAtLineNum(lines - 1), field.TextLength() - 4) << "\"Ende\" starts the last line";
    }
}
