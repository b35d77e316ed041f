#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextFormat>
#include <QTextOption>
#include <QTimer>

namespace fw {

// The layout of a styled text of paragraphs (character runs only: no
// tables, frames, lists or pictures), done from the top as far as someone
// needs it, and the rest in short steps while the program waits for events.
//
// Qt's own document layout finishes a document in steps of up to 200,000
// characters, each paragraph at once; a report of hundreds of thousands of
// lines, or one list of half a million characters, would stall the windows
// for as long. Here no step takes more than a few milliseconds: even a
// paragraph's lines are made a few at a time.
//
// Lines are numbered through the document's own line counts
// (QTextBlock::setLineCount), so that the line of a position and the
// position of a line are found without walking the text. Geometry is that
// of Qt's layout for such a text: the document's margins, lines stacked at
// whole-pixel heights with their leading.
class LazyTextLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
public:
    explicit LazyTextLayout(QTextDocument *document);
    ~LazyTextLayout() override;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    // While the layout is under way: the height laid out so far, extended by
    // what the characters still to come will take at the same density.
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    // Lays out the text through the block.
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    bool IsComplete() const;
    // Lays out through the block that holds the position.
    void LayOutThrough(int position) const;
    // Lays out until the text has `lines` lines or has ended; the lines that
    // exist then, at most `lines`.
    int LayOutLines(int lines) const;
    // Lays out down to the height `y` in the document.
    void LayOutDownTo(qreal y) const;
    // The lines laid out so far.
    int LaidOutLines() const;
    // The number of lines the whole text will take: exact once the layout is
    // complete, until then extended from the lines so far.
    int EstimatedLines() const;

signals:
    // The layout went further, by itself or for a query or the painting;
    // told after the event during which it did.
    void Progressed();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Frame
    {
        qreal left = 0;
        qreal top = 0;
        qreal bottom = 0;
        qreal lineWidth = 0;
        qreal pageWidth = 0;
        bool wraps = true;
    };

    // What the layout of every line depends on besides the text.
    struct Settings
    {
        qreal pageWidth = -1;
        QFont font;
        QTextFrameFormat frame;
        QTextOption::WrapMode wrapMode = QTextOption::WordWrap;
        int alignment = 0;
        int flags = 0;
        qreal tabStop = 0;

        bool operator==(const Settings &) const = default;
    };

    // What stops a run of the layout.
    struct Until
    {
        int position = -1; // the block holding it is done
        int lines = -1;    // so many lines exist
        qreal y = -1;      // the layout reaches this height
        qint64 nanoseconds = -1;
    };

    Settings currentSettings() const;
    Frame frame() const;
    void layOut(const Until &until) const;
    bool reached(const Until &until, qint64 elapsed) const;
    // Makes more lines of the block at the frontier; true once it is done.
    bool continueBlock(const QTextBlock &block, const Frame &frame, const Until &until, qint64 started) const;
    void finishBlock(const QTextBlock &block) const;
    void restartAt(const QTextBlock &block) const;
    void reportSize() const;
    void scheduleStep();
    void step();
    // The laid-out block whose lines reach below `y`, or the last laid-out one.
    QTextBlock blockAt(qreal y) const;

    // Everything before the frontier is laid out: its blocks have their
    // lines, positions and line counts.
    mutable int m_frontier = 0;   // document position of the first block not done
    mutable qreal m_frontierY = 0; // where that block begins
    mutable int m_lines = 0;      // lines of the blocks before it
    mutable int m_frontierBlockNumber = 0;
    mutable bool m_complete = false;
    // Until then no block has lines that a change would have to clear.
    mutable bool m_everLaidOut = false;
    // The frontier block's lines made so far, while its layout is open.
    mutable bool m_open = false;
    mutable const QTextLayout *m_openLayout = nullptr;
    mutable qreal m_openHeight = 0;
    // A layout left open by a change earlier in the text: laid out afresh
    // when the frontier meets it again. Only compared, never followed: its
    // block may be gone.
    mutable const QTextLayout *m_abandoned = nullptr;
    Settings m_settings;
    bool m_textChanged = false;
    mutable QSizeF m_reportedSize;
    bool m_painting = false;
    QTimer m_stepper;
    // Tells of progress, and of the size it brings, after the present event.
    mutable QTimer m_notifier;
};

} // namespace fw
