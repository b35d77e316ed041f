#include "framework/LazyTextLayout.h"
#include "framework/StyledTextField.h"
#include "support/EventLoopWaits.h"
#include "support/TextSamples.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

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

// The first position of every line, as a field tells them.
QList<int> lineStarts(const fw::StyledTextField &field)
{
    QList<int> starts;
    for (int line = 0, count = field.LineCount(); line < count; ++line)
        starts.append(field.CharPosAtLineNum(line));
    return starts;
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
        {"one paragraph of many lines", QStringLiteral("\rKopf\r\r") + WordList(20000) + QStringLiteral("\r\rEnde")},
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
        WaitUntil([&] { return lazy.IsLaidOut(); }, 60000);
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
    const QString text = QStringLiteral("\r") + WordList(20000);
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
    const QString text = numberedLines(300) + u'\r' + WordList(5000) + u'\r' + numberedLines(300);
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

namespace {

// A document as a field holds it, laid out by Qt's own document layout or
// by ours: the field's font, page width and wrapping.
std::unique_ptr<QTextDocument> fieldDocument(const QString &text, qreal width, bool lazy)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPixelSize(11);
    document->setDefaultFont(font);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setPlainText(fw::WithParagraphs(text));
    if (lazy)
        document->setDocumentLayout(new fw::LazyTextLayout(document.get()));
    document->setPageSize(QSizeF(width, -1));
    return document;
}

// Styles a run as the report does its headings and glosses.
void style(QTextDocument &document, const QString &run, bool bold, int size)
{
    const int start = document.toRawText().indexOf(run);
    ASSERT_GE(start, 0) << run.toStdString();
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(start + int(run.size()), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    if (bold)
        format.setFontWeight(QFont::Bold);
    else
        format.setFontItalic(true);
    format.setProperty(QTextFormat::FontPixelSize, size);
    cursor.mergeCharFormat(format);
}

struct Sample
{
    const char *name;
    QString text;
    QStringList bold;   // at 12 pixels
    QStringList italic; // at 10 pixels
};

QList<Sample> samples()
{
    const QString hit = QStringLiteral("\"Haus\" was found!");
    const QString gloss = QStringLiteral("a dwelling that serves as living quarters for one or more families");
    return {
        {"a report with headings and blank lines",
         u'\r' + hit + QStringLiteral("\r\rSynonyms...\r\r") + WordList(40) + QStringLiteral("\r\rNoun\r\r")
             + gloss + QStringLiteral("\r\rList of sources: Vocabularista"),
         {hit, QStringLiteral("Synonyms..."), QStringLiteral("Noun")},
         {gloss}},
        {"one very long paragraph", WordList(3000), {}, {}},
        {"a single empty paragraph", QString(), {}, {}},
        {"a text ending in an empty paragraph", QStringLiteral("Erste Zeile\rZweite Zeile mit mehr Text\r"), {}, {}},
    };
}

std::unique_ptr<QTextDocument> sampleDocument(const Sample &sample, qreal width, bool lazy)
{
    auto document = fieldDocument(sample.text, width, lazy);
    for (const QString &run : sample.bold)
        style(*document, run, true, 12);
    for (const QString &run : sample.italic)
        style(*document, run, false, 10);
    return document;
}

// Points around and inside every line of the complete layout: above the
// text and in its top margin, left of the frame and in its left margin,
// inside, right of each line's text and of the frame, the gap between
// lines, and below the text.
QList<QPointF> probePoints(const QTextDocument &reference)
{
    const qreal width = reference.pageSize().width();
    const qreal height = reference.documentLayout()->documentSize().height();
    QList<QPointF> points = {{10, -30}, {10, 1}, {-5, -1}, {10, height - 1}, {10, height + 25}, {width + 40, height + 5}};
    for (QTextBlock block = reference.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *const layout = block.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // The first lines, the last ones and a few between.
            if (i > 2 && i < layout->lineCount() - 2 && i % 97 != 0)
                continue;
            const QTextLine line = layout->lineAt(i);
            const QRectF rect = line.naturalTextRect().translated(origin);
            for (const qreal y : {rect.top(), rect.top() + 1, rect.center().y(), rect.bottom() - 0.5, rect.bottom()}) {
                for (const qreal x : {-5.0, 2.0, rect.left() + 1, rect.center().x(), rect.right() - 1, rect.right() + 8,
                                      width + 40}) {
                    points.append({x, y});
                }
            }
        }
    }
    return points;
}

QString describe(const QPointF &point, Qt::HitTestAccuracy accuracy)
{
    return QStringLiteral("(%1, %2) %3")
        .arg(point.x())
        .arg(point.y())
        .arg(accuracy == Qt::ExactHit ? QStringLiteral("exact") : QStringLiteral("fuzzy"));
}

// Compares the positions the two layouts give at the probe points above
// `below`, with either accuracy; tells of the first few that differ.
int hitDifferences(const QTextDocument &reference, const fw::LazyTextLayout &layout,
                   qreal below = std::numeric_limits<qreal>::max())
{
    int differences = 0;
    for (const QPointF &point : probePoints(reference)) {
        if (point.y() >= below)
            continue;
        for (const Qt::HitTestAccuracy accuracy : {Qt::FuzzyHit, Qt::ExactHit}) {
            const int theirs = reference.documentLayout()->hitTest(point, accuracy);
            const int ours = layout.hitTest(point, accuracy);
            if (ours != theirs && ++differences < 10)
                ADD_FAILURE() << describe(point, accuracy).toStdString() << ": " << ours << " where Qt says " << theirs;
        }
    }
    return differences;
}

} // namespace

// Our layout answers as Qt's own document layout does for the same
// document: where each line starts, where each paragraph stands and how
// high it is, the document's height, and the position at any point with
// either accuracy: above, below, left and right of the text and of each
// line, between lines and in blank lines.
TEST(LazyTextLayout, AnswersAsQtsOwnDocumentLayout)
{
    for (const Sample &sample : samples()) {
        for (const qreal width : {270.0, 120.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 pixels").arg(QString::fromLatin1(sample.name)).arg(width).toStdString());
            const auto reference = sampleDocument(sample, width, false);
            const auto lazy = sampleDocument(sample, width, true);
            auto &layout = *static_cast<fw::LazyTextLayout *>(lazy->documentLayout());

            layout.LayOut({});
            EXPECT_TRUE(layout.IsComplete());
            EXPECT_EQ(layout.documentSize().height(), reference->documentLayout()->documentSize().height());
            for (QTextBlock ours = lazy->begin(), theirs = reference->begin(); theirs.isValid();
                 ours = ours.next(), theirs = theirs.next()) {
                SCOPED_TRACE(theirs.blockNumber());
                const QRectF ourRect = layout.blockBoundingRect(ours);
                const QRectF theirRect = reference->documentLayout()->blockBoundingRect(theirs);
                EXPECT_EQ(ourRect.top(), theirRect.top());
                EXPECT_EQ(ourRect.height(), theirRect.height());
                QList<int> ourStarts;
                QList<int> theirStarts;
                for (int i = 0; i < ours.layout()->lineCount(); ++i)
                    ourStarts.append(ours.layout()->lineAt(i).textStart());
                for (int i = 0; i < theirs.layout()->lineCount(); ++i)
                    theirStarts.append(theirs.layout()->lineAt(i).textStart());
                EXPECT_EQ(ourStarts, theirStarts);
            }

            EXPECT_EQ(hitDifferences(*reference, layout), 0);
        }
    }
}

// While the layout is under way, a point among the lines laid out so far,
// the paragraph laid out only in part included, hits what it hits once the
// whole text is laid out; the query lays out nothing further.
TEST(LazyTextLayout, AnswersAsQtsOwnLayoutWhileLayingOut)
{
    for (const Sample &sample : samples()) {
        SCOPED_TRACE(sample.name);
        const auto reference = sampleDocument(sample, 270, false);
        const auto lazy = sampleDocument(sample, 270, true);
        auto &layout = *static_cast<fw::LazyTextLayout *>(lazy->documentLayout());
        fw::LazyTextLayout::Goal goal;
        goal.lines = 40;
        layout.LayOut(goal);
        const int lines = layout.LaidOutLines();
        const qreal bottom = layout.LaidOutBottom();

        EXPECT_EQ(hitDifferences(*reference, layout, bottom - 1), 0);
        EXPECT_EQ(layout.LaidOutLines(), lines) << "answered from what was laid out";
    }
}

// A query for a point above the text needs no layout, and one far below
// what is laid out lays out down to the point, not the whole text.
TEST(LazyTextLayout, AHitTestLaysOutNoMoreThanThePointNeeds)
{
    const auto document = fieldDocument(QStringLiteral("\rKopf\r\r") + WordList(60000), 270, true);
    auto &layout = *static_cast<fw::LazyTextLayout *>(document->documentLayout());
    EXPECT_EQ(layout.hitTest(QPointF(10, -500), Qt::FuzzyHit), 0);
    EXPECT_EQ(layout.hitTest(QPointF(10, -500), Qt::ExactHit), -1);
    EXPECT_EQ(layout.LaidOutLines(), 0) << "above the text";

    fw::LazyTextLayout::Goal some;
    some.lines = 100;
    layout.LayOut(some);
    const int lines = layout.LaidOutLines();
    layout.hitTest(QPointF(10, -1), Qt::FuzzyHit);
    EXPECT_EQ(layout.LaidOutLines(), lines);

    const qreal farBelow = layout.LaidOutBottom() + 3000;
    const int position = layout.hitTest(QPointF(10, farBelow), Qt::FuzzyHit);
    EXPECT_GT(position, 0);
    EXPECT_FALSE(layout.IsComplete());
    EXPECT_GT(layout.LaidOutBottom(), farBelow);
    EXPECT_LT(layout.LaidOutBottom(), farBelow + 300) << "a few lines past the point at most";
}

// While one long paragraph is laid out, the estimated line count is never
// below the lines laid out, never above one line a character, and within
// twice the final count; the document's height follows it.
TEST(LazyTextLayout, EstimatesTheLinesOfALongParagraphSoundly)
{
    const auto document = fieldDocument(WordList(300000), 270, true);
    auto &layout = *static_cast<fw::LazyTextLayout *>(document->documentLayout());
    struct Step
    {
        int laidOut;
        int estimate;
        qreal height;
    };
    QList<Step> steps;
    fw::LazyTextLayout::Goal goal;
    for (goal.lines = 16; !layout.IsComplete(); *goal.lines *= 2) {
        layout.LayOut(goal);
        steps.append({layout.LaidOutLines(), layout.EstimatedLines(), layout.documentSize().height()});
    }
    const int final = layout.LaidOutLines();
    const qreal finalHeight = layout.documentSize().height();
    ASSERT_GT(steps.size(), 8);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.laidOut);
        EXPECT_GE(step.estimate, step.laidOut);
        EXPECT_LE(step.estimate, document->characterCount());
        EXPECT_LE(step.estimate, 2 * final);
        EXPECT_GE(2 * step.estimate, final);
        EXPECT_LE(step.height, 2 * finalHeight);
        EXPECT_GE(2 * step.height, finalHeight);
    }
}
