#include "LazyTextLayout.h"

#include "Application.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace fw {

namespace {

// How long a step of the layout runs by itself before the program's events
// get their turn.
constexpr qint64 kStepNanoseconds = 8'000'000;
// How long a query of the view may lay out before it answers from an
// estimate: a few of them answer one keystroke, and the painting follows.
constexpr qint64 kViewNanoseconds = 40'000'000;
// Lines made between two looks at the clock or the goal.
constexpr int kLinesPerCheck = 16;
// The width of a line that does not wrap.
constexpr qreal kUnwrappedWidth = 1e7;

// Lines stand on whole pixels, each as high as its font's ascent, descent
// and leading together, as Qt's document layout stacks them.
int lineAdvance(const QTextLine &line)
{
    return int(std::ceil(line.ascent() + line.descent() + line.leading()));
}

qreal blockHeight(const QTextLayout &layout)
{
    const int lines = layout.lineCount();
    if (lines == 0)
        return 0;
    const QTextLine last = layout.lineAt(lines - 1);
    return last.y() + lineAdvance(last);
}

// The first line of the layout whose own rectangle reaches below `y`
// (relative to the layout), or the line count when none does.
int firstLineBelow(const QTextLayout &layout, qreal y)
{
    int low = 0;
    int high = layout.lineCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (layout.lineAt(middle).naturalTextRect().bottom() > y)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

LazyTextLayout::LazyTextLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    m_stepper.setSingleShot(true);
    m_stepper.setInterval(0);
    connect(&m_stepper, &QTimer::timeout, this, &LazyTextLayout::step);
    // Emitted just before each documentChanged that a change of the text
    // itself (characters or their formats) causes.
    connect(document, &QTextDocument::contentsChange, this, [this] { m_textChanged = true; });
    m_settings = currentSettings();
    m_notifier.setSingleShot(true);
    m_notifier.setInterval(0);
    connect(&m_notifier, &QTimer::timeout, this, [this] {
        reportSize();
        if (m_paintedShort)
            emit update();
        emit Progressed();
    });
    m_viewTurn.setSingleShot(true);
    m_viewTurn.setInterval(0);
    connect(&m_viewTurn, &QTimer::timeout, this, [this] { m_viewWaits = false; });
    m_frontierY = frame().top;
}

LazyTextLayout::~LazyTextLayout() = default;

LazyTextLayout::Settings LazyTextLayout::currentSettings() const
{
    const QTextOption option = document()->defaultTextOption();
    return {document()->pageSize().width(),
            document()->defaultFont(),
            document()->rootFrame()->frameFormat(),
            option.wrapMode(),
            int(option.alignment()),
            int(option.flags()),
            option.tabStopDistance()};
}

LazyTextLayout::Frame LazyTextLayout::frame() const
{
    const QTextFrameFormat format = document()->rootFrame()->frameFormat();
    const qreal inset = format.border() + format.padding();
    Frame frame;
    frame.left = format.leftMargin() + inset;
    frame.top = format.topMargin() + inset;
    frame.bottom = format.bottomMargin() + inset;
    frame.pageWidth = document()->pageSize().width();
    frame.wraps = frame.pageWidth >= 0;
    frame.lineWidth = frame.wraps
                          ? std::max<qreal>(frame.pageWidth - format.leftMargin() - format.rightMargin() - 2 * inset, 0)
                          : kUnwrappedWidth;
    return frame;
}

bool LazyTextLayout::IsComplete() const
{
    return m_complete;
}

int LazyTextLayout::LaidOutLines() const
{
    return m_open ? m_lines + m_openLayout->lineCount() : m_lines;
}

qreal LazyTextLayout::LaidOutBottom() const
{
    return m_frontierY + (m_open ? m_openHeight : 0);
}

int LazyTextLayout::openCharacters() const
{
    if (!m_open || m_openLayout->lineCount() == 0)
        return 0;
    const QTextLine last = m_openLayout->lineAt(m_openLayout->lineCount() - 1);
    return last.textStart() + last.textLength();
}

LazyTextLayout::Extent LazyTextLayout::laidOut() const
{
    return {m_frontier + qint64(openCharacters()), LaidOutLines(), LaidOutBottom() - frame().top};
}

bool LazyTextLayout::HasLineOf(int position) const
{
    if (m_complete || position < m_frontier)
        return true;
    // The open block begins at the frontier.
    return m_open && position - m_frontier < openCharacters();
}

bool LazyTextLayout::Reached(const Goal &goal) const
{
    if (m_complete)
        return true;
    // A block is done only at its end, so that goal is never reached inside
    // the open block; the others may be.
    return (goal.blockOf && m_frontier > *goal.blockOf) || (goal.lineOf && HasLineOf(*goal.lineOf))
           || (goal.lines && LaidOutLines() >= *goal.lines) || (goal.y && LaidOutBottom() > *goal.y);
}

int LazyTextLayout::EstimatedLines() const
{
    return estimatedLines(laidOut());
}

int LazyTextLayout::estimatedLines(const Extent &done) const
{
    if (m_complete)
        return int(done.lines);
    const qint64 characters = document()->characterCount();
    // Each paragraph not begun takes a line at least.
    const qint64 blocksToCome = document()->blockCount() - m_frontierBlockNumber - (m_open ? 1 : 0);
    double estimate = double(done.lines + blocksToCome);
    if (done.characters > 0 && done.lines > 0)
        estimate = std::max(estimate, done.lines + double(characters - done.characters) * done.lines / done.characters);
    return int(std::clamp<double>(estimate, double(done.lines), double(characters)));
}

qreal LazyTextLayout::lineHeight(const Extent &done) const
{
    if (done.lines > 0)
        return done.height / done.lines;
    return std::ceil(QFontMetricsF(document()->defaultFont()).lineSpacing());
}

LazyTextLayout::Rest LazyTextLayout::rest() const
{
    const Extent done = laidOut();
    return {done.characters, document()->characterCount() - done.characters,
            (estimatedLines(done) - done.lines) * lineHeight(done)};
}

int LazyTextLayout::EstimatedLineAt(qreal y) const
{
    const qreal below = std::max<qreal>(y - LaidOutBottom(), 0);
    const double line = LaidOutLines() + std::floor(below / lineHeight(laidOut()));
    return int(std::clamp<double>(line, 0, std::max(EstimatedLines() - 1, 0)));
}

qreal LazyTextLayout::EstimatedTopOfLine(int line) const
{
    return LaidOutBottom() + std::max(line - LaidOutLines(), 0) * lineHeight(laidOut());
}

qreal LazyTextLayout::EstimatedTopOf(int position) const
{
    const Rest rest = this->rest();
    if (rest.characters <= 0 || position <= rest.from)
        return LaidOutBottom();
    return LaidOutBottom() + (position - rest.from) * rest.height / rest.characters;
}

int LazyTextLayout::estimatedPositionAt(qreal y) const
{
    const Rest rest = this->rest();
    const qint64 last = rest.from + rest.characters - 1;
    if (rest.characters <= 0 || rest.height <= 0)
        return int(last);
    const double position = rest.from + std::max<qreal>(y - LaidOutBottom(), 0) * rest.characters / rest.height;
    return int(std::clamp<double>(position, double(rest.from), double(last)));
}

void LazyTextLayout::LayOut(const Goal &goal) const
{
    // Again after a restart from the top (see below).
    while (!Reached(goal))
        layOut(goal, std::nullopt);
}

bool LazyTextLayout::LayOutForView(const Goal &goal) const
{
    if (Reached(goal))
        return true;
    if (m_viewWaits)
        return false;
    // A run may be cut short by a restart from the top: the size it reports
    // can make the editor set the page width anew.
    QElapsedTimer clock;
    clock.start();
    for (qint64 spent = 0; spent < kViewNanoseconds; spent = clock.nsecsElapsed()) {
        layOut(goal, kViewNanoseconds - spent);
        if (Reached(goal))
            return true;
    }
    m_viewWaits = true;
    m_viewTurn.start();
    return false;
}

void LazyTextLayout::layOut(const Goal &goal, std::optional<qint64> nanoseconds) const
{
    if (Reached(goal))
        return;
    const int startedAt = m_frontier;
    const qreal startedHeight = m_openHeight;
    QElapsedTimer clock;
    clock.start();
    const Frame frame = this->frame();
    QTextBlock block = document()->findBlock(m_frontier);
    while (block.isValid()) {
        if (!continueBlock(block, frame, goal, nanoseconds, clock.nsecsElapsed()))
            break;
        finishBlock(block);
        block = block.next();
        if (Reached(goal) || (nanoseconds && clock.nsecsElapsed() >= *nanoseconds))
            break;
    }
    if (!block.isValid())
        m_complete = true;
    // Reported from inside the painting, the new size would move the view
    // while it is drawn. Who follows the progress hears of it once the
    // present event is over.
    if (!m_painting)
        reportSize();
    if (m_frontier != startedAt || m_openHeight != startedHeight)
        m_notifier.start();
}

bool LazyTextLayout::continueBlock(const QTextBlock &block, const Frame &frame, const Goal &goal,
                                   const std::optional<qint64> &nanoseconds, qint64 started) const
{
    QTextLayout *const layout = block.layout();
    if (!m_open) {
        layout->setPosition(QPointF(frame.left, m_frontierY));
        // Lines that a change elsewhere left alone still hold: the block
        // only moves.
        if (layout->lineCount() > 0 && layout != m_abandoned)
            return true;
        if (layout == m_abandoned)
            m_abandoned = nullptr;
        QTextOption option = document()->defaultTextOption();
        option.setTextDirection(block.textDirection());
        if (!frame.wraps)
            option.setWrapMode(QTextOption::ManualWrap);
        layout->setTextOption(option);
        // Drawn while open, a layout that caches nothing would throw away
        // what its next lines are made from.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        m_everLaidOut = true;
        m_open = true;
        m_openLayout = layout;
        m_openHeight = 0;
    }
    QElapsedTimer clock;
    clock.start();
    for (int made = 1;; ++made) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(frame.lineWidth);
        line.setPosition(QPointF(0, m_openHeight));
        m_openHeight += lineAdvance(line);
        if (made % kLinesPerCheck == 0
            && (Reached(goal) || (nanoseconds && started + clock.nsecsElapsed() >= *nanoseconds))) {
            const_cast<QTextBlock &>(block).setLineCount(layout->lineCount());
            return false;
        }
    }
    layout->setCacheEnabled(false);
    layout->endLayout();
    m_open = false;
    return true;
}

void LazyTextLayout::finishBlock(const QTextBlock &block) const
{
    const QTextLayout *const layout = block.layout();
    QTextBlock counted = block;
    if (counted.lineCount() != layout->lineCount())
        counted.setLineCount(layout->lineCount());
    m_lines += layout->lineCount();
    m_frontierY += blockHeight(*layout);
    m_frontier = block.position() + block.length();
    ++m_frontierBlockNumber;
}

void LazyTextLayout::restartAt(const QTextBlock &block) const
{
    if (m_open) {
        // Its block may be changed or gone; whatever is left of it is laid
        // out afresh.
        m_abandoned = m_openLayout;
        m_open = false;
    }
    m_complete = false;
    m_frontier = block.position();
    m_frontierBlockNumber = block.blockNumber();
    const QTextBlock previous = block.previous();
    if (previous.isValid()) {
        const QTextLayout *const layout = previous.layout();
        m_frontierY = layout->position().y() + blockHeight(*layout);
        m_lines = previous.firstLineNumber() + previous.lineCount();
    } else {
        m_frontierY = frame().top;
        m_lines = 0;
    }
}

void LazyTextLayout::documentChanged(int from, int, int charsAdded)
{
    // A setting of the document's was set again (QTextEdit sets the page
    // size whenever the document's size changes), and the text is the same.
    const Settings settings = currentSettings();
    if (!std::exchange(m_textChanged, false) && settings == m_settings)
        return;
    m_settings = settings;
    const QTextBlock first = document()->findBlock(from);
    if (m_everLaidOut) {
        const QTextBlock end = document()->findBlock(from + charsAdded);
        for (QTextBlock changed = first; changed.isValid(); changed = changed.next()) {
            changed.clearLayout();
            if (changed == end)
                break;
        }
    }
    if (first.isValid() && first.position() <= m_frontier)
        restartAt(first);
    else if (!first.isValid())
        restartAt(document()->begin());
    reportSize();
    emit update(QRectF(0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()));
    scheduleStep();
}

void LazyTextLayout::reportSize() const
{
    const QSizeF size = documentSize();
    if (size == m_reportedSize)
        return;
    m_reportedSize = size;
    emit const_cast<LazyTextLayout *>(this)->documentSizeChanged(size);
}

void LazyTextLayout::scheduleStep()
{
    if (!m_complete && !m_stepper.isActive())
        m_stepper.start();
}

void LazyTextLayout::step()
{
    // Nothing laid out now would be seen.
    if (Application::QuitUnderWay())
        return;
    layOut({}, kStepNanoseconds);
    scheduleStep();
}

QSizeF LazyTextLayout::documentSize() const
{
    const Frame frame = this->frame();
    const qreal width = frame.wraps ? frame.pageWidth : frame.left + frame.lineWidth;
    const qreal bottom = LaidOutBottom() + (m_complete ? 0 : rest().height);
    return QSizeF(width, bottom + frame.bottom);
}

int LazyTextLayout::pageCount() const
{
    return 1;
}

QRectF LazyTextLayout::frameBoundingRect(QTextFrame *frame) const
{
    if (frame != document()->rootFrame())
        return {};
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF LazyTextLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return {};
    const Frame frame = this->frame();
    Goal goal;
    goal.blockOf = block.position();
    if (LayOutForView(goal)) {
        const QTextLayout *const layout = block.layout();
        return QRectF(layout->position(), QSizeF(frame.lineWidth, blockHeight(*layout)));
    }
    // Where the block will stand at the density so far; the open block's
    // top is known already.
    const int end = block.position() + block.length();
    const qreal top = m_open && block.position() == m_frontier ? m_frontierY : EstimatedTopOf(block.position());
    const qreal height = std::max(EstimatedTopOf(end) - top, lineHeight(laidOut()));
    return QRectF(frame.left, top, frame.lineWidth, height);
}

int LazyTextLayout::lastLaidOutBlockNumber() const
{
    return m_open ? m_frontierBlockNumber : m_frontierBlockNumber - 1;
}

qreal LazyTextLayout::bottomOf(const QTextBlock &block) const
{
    const QTextLayout *const layout = block.layout();
    const bool open = m_open && layout == m_openLayout;
    return layout->position().y() + (open ? m_openHeight : blockHeight(*layout));
}

QTextBlock LazyTextLayout::blockReaching(qreal y) const
{
    // Laid-out blocks follow each other without a gap.
    int low = 0;
    int high = lastLaidOutBlockNumber() + 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (bottomOf(document()->findBlockByNumber(middle)) >= y)
            high = middle;
        else
            low = middle + 1;
    }
    return low <= lastLaidOutBlockNumber() ? document()->findBlockByNumber(low) : QTextBlock();
}

int LazyTextLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const bool exactly = accuracy == Qt::ExactHit;
    const int textEnd = document()->characterCount() - 1;
    Goal goal;
    goal.y = point.y();
    if (!LayOutForView(goal))
        return exactly ? -1 : estimatedPositionAt(point.y());

    // As Qt's document layout answers: the paragraph whose lines reach down
    // to the point; above the text its start, below it its end.
    const QTextBlock block = blockReaching(point.y());
    if (!block.isValid())
        return exactly ? -1 : (lastLaidOutBlockNumber() < 0 ? 0 : textEnd);
    const QTextLayout *const layout = block.layout();
    const QPointF local = point - layout->position();
    if (local.y() < 0)
        return exactly ? -1 : block.position();
    // Inside the paragraph: the line at the point; between two lines, or
    // below the last one, the end of the line above.
    const int index = firstLineBelow(*layout, local.y());
    int offset = 0;
    bool onText = false;
    if (index == layout->lineCount()) {
        const QTextLine last = layout->lineAt(index - 1);
        offset = last.textStart() + last.textLength();
    } else if (const QTextLine line = layout->lineAt(index); line.naturalTextRect().top() > local.y()) {
        offset = line.textStart();
    } else {
        const QRectF rect = line.naturalTextRect();
        onText = rect.left() <= local.x() && rect.right() >= local.x();
        offset = line.xToCursor(local.x(), exactly ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
    }
    if (exactly && !onText)
        return -1;
    return std::min(block.position() + offset, textEnd);
}

void LazyTextLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QRectF clip = context.clip.isValid() ? context.clip
                                                : QRectF(0, 0, documentSize().width(), documentSize().height());
    Goal goal;
    goal.y = clip.bottom();
    m_painting = true;
    // What could not be laid out in time is painted as the layout gets there.
    m_paintedShort = !LayOutForView(goal);
    m_painting = false;
    const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;
    painter->setPen(context.palette.color(QPalette::Text));
    const int lastBlock = lastLaidOutBlockNumber();
    for (QTextBlock block = blockReaching(clip.top()); block.isValid() && block.blockNumber() <= lastBlock;
         block = block.next()) {
        const QTextLayout *const layout = block.layout();
        if (layout->position().y() > clip.bottom())
            break;
        const int position = block.position();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection &selection : context.selections) {
            const int start = selection.cursor.selectionStart() - position;
            const int end = selection.cursor.selectionEnd() - position;
            if (start < block.length() && end > 0 && end > start)
                selections.append({std::max(start, 0), end - std::max(start, 0), selection.format});
        }
        layout->draw(painter, QPointF(), selections, clip);
        if (context.cursorPosition >= position && context.cursorPosition < position + block.length())
            layout->drawCursor(painter, QPointF(), context.cursorPosition - position, cursorWidth);
    }
}

} // namespace fw
