#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextFormat>
#include <QTextOption>
#include <QTimer>

#include <optional>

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
// position of a line are found without walking the text. Geometry and hit
// tests are those of Qt's layout for such a text: the document's margins,
// lines stacked at whole-pixel heights with their leading.
//
// The queries of Qt's interface are the view's (the editor asks them for
// the caret, the mouse and the painting). Each lays out for a short while
// at most; what lies further on, beyond what could be laid out in that
// while, is answered from an estimate at the density of what is laid out,
// and the view is told again when the layout gets there.
class LazyTextLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
public:
    // What a run of the layout is to reach; the parts left out are no goal.
    struct Goal
    {
        std::optional<int> blockOf; // the block holding this position is done
        std::optional<int> lineOf;  // the line holding this position is made
        std::optional<qint64> lines; // so many lines exist
        std::optional<qreal> y;      // the lines reach below this height
    };

    explicit LazyTextLayout(QTextDocument *document);
    ~LazyTextLayout() override;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    // While the layout is under way: the height laid out so far, extended by
    // the estimated lines still to come.
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    bool IsComplete() const;
    // Lays out until the goal is reached or the text has ended, however long
    // that takes.
    void LayOut(const Goal &goal) const;
    // Lays out toward the goal as long as a view may wait: a short while,
    // and not at all once a query of the view ran out of that while during
    // the present event. True when the goal is reached (or the text ended).
    bool LayOutForView(const Goal &goal) const;
    bool Reached(const Goal &goal) const;
    // Whether the line that holds the position is made, without laying out.
    bool HasLineOf(int position) const;

    // The lines laid out so far, and how far down they reach.
    int LaidOutLines() const;
    qreal LaidOutBottom() const;
    // The number of lines the whole text will take: exact once the layout is
    // complete, until then extended from the lines so far. Never fewer than
    // the lines laid out, never more than one a character.
    int EstimatedLines() const;
    // Where the layout has not got to yet: the line at a height, and the
    // height of a line, at the density of what is laid out.
    int EstimatedLineAt(qreal y) const;
    qreal EstimatedTopOfLine(int line) const;
    qreal EstimatedTopOf(int position) const;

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

    // How much of the text is laid out, and what it took.
    struct Extent
    {
        qint64 characters = 0;
        qint64 lines = 0;
        qreal height = 0;
    };

    // The text beyond what is laid out: its first position, its length, and
    // the height its estimated lines will take.
    struct Rest
    {
        qint64 from = 0;
        qint64 characters = 0;
        qreal height = 0;
    };

    Settings currentSettings() const;
    Frame frame() const;
    Extent laidOut() const;
    int estimatedLines(const Extent &done) const;
    // The average height of the lines laid out (or of one line of the
    // document's font, before there is any).
    qreal lineHeight(const Extent &done) const;
    Rest rest() const;
    // The characters of the open block whose lines are made.
    int openCharacters() const;
    // Lays out until the goal is reached, the text has ended or, when given,
    // the time is up.
    void layOut(const Goal &goal, std::optional<qint64> nanoseconds) const;
    // Makes more lines of the block at the frontier; true once it is done.
    bool continueBlock(const QTextBlock &block, const Frame &frame, const Goal &goal,
                       const std::optional<qint64> &nanoseconds, qint64 started) const;
    void finishBlock(const QTextBlock &block) const;
    void restartAt(const QTextBlock &block) const;
    void reportSize() const;
    void scheduleStep();
    void step();
    // The first laid-out block whose lines reach down to `y`, or none.
    QTextBlock blockReaching(qreal y) const;
    int lastLaidOutBlockNumber() const;
    qreal bottomOf(const QTextBlock &block) const;
    int estimatedPositionAt(qreal y) const;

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
    // A query of the view ran out of its while during the present event:
    // the next ones answer at once, until the event loop comes round.
    mutable bool m_viewWaits = false;
    mutable QTimer m_viewTurn;
    // The last painting met lines not laid out yet: each step paints again.
    bool m_paintedShort = false;
    QTimer m_stepper;
    // Tells of progress, and of the size it brings, after the present event.
    mutable QTimer m_notifier;
};

} // namespace fw
