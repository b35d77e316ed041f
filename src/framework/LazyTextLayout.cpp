#include "LazyTextLayout.h"

#include "Application.h"

#include <QElapsedTimer>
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

// The line of the layout that reaches below `y` (relative to the layout),
// or its last line.
QTextLine lineAt(const QTextLayout &layout, qreal y)
{
    int low = 0;
    int high = layout.lineCount() - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        const QTextLine line = layout.lineAt(middle);
        if (line.y() + lineAdvance(line) > y)
            high = middle;
        else
            low = middle + 1;
    }
    return layout.lineAt(low);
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
        emit Progressed();
    });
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

int LazyTextLayout::EstimatedLines() const
{
    const int lines = LaidOutLines();
    if (m_complete)
        return lines;
    if (m_frontier == 0)
        return document()->blockCount(); // a line each, for want of better
    const qint64 characters = document()->characterCount();
    return int(std::max<qint64>(lines + (characters - m_frontier) * lines / m_frontier, lines));
}

void LazyTextLayout::LayOutThrough(int position) const
{
    Until until;
    until.position = position;
    layOut(until);
}

int LazyTextLayout::LayOutLines(int lines) const
{
    Until until;
    until.lines = lines;
    layOut(until);
    return std::min(LaidOutLines(), lines);
}

void LazyTextLayout::LayOutDownTo(qreal y) const
{
    Until until;
    until.y = y;
    layOut(until);
}

bool LazyTextLayout::reached(const Until &until, qint64 elapsed) const
{
    if (until.position >= 0 && m_frontier > until.position)
        return true;
    if (until.lines >= 0 && LaidOutLines() >= until.lines)
        return true;
    if (until.y >= 0 && m_frontierY + (m_open ? m_openHeight : 0) > until.y)
        return true;
    return until.nanoseconds >= 0 && elapsed >= until.nanoseconds;
}

void LazyTextLayout::layOut(const Until &until) const
{
    if (m_complete)
        return;
    const int startedAt = m_frontier;
    const qreal startedHeight = m_openHeight;
    QElapsedTimer clock;
    clock.start();
    const Frame frame = this->frame();
    QTextBlock block = document()->findBlock(m_frontier);
    while (block.isValid() && !reached(until, clock.nsecsElapsed())) {
        if (!continueBlock(block, frame, until, clock.nsecsElapsed()))
            break;
        finishBlock(block);
        block = block.next();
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

bool LazyTextLayout::continueBlock(const QTextBlock &block, const Frame &frame, const Until &until,
                                   qint64 started) const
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
        // Only lines, a height or the clock may end a step inside a
        // paragraph; a position is reached at the paragraph's end.
        if (made % kLinesPerCheck == 0 && until.position < 0 && reached(until, started + clock.nsecsElapsed())) {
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
    Until until;
    until.nanoseconds = kStepNanoseconds;
    layOut(until);
    scheduleStep();
}

QSizeF LazyTextLayout::documentSize() const
{
    const Frame frame = this->frame();
    const qreal width = frame.wraps ? frame.pageWidth : frame.left + frame.lineWidth;
    const qreal laidOut = m_frontierY + (m_open ? m_openHeight : 0);
    if (m_complete || m_frontier == 0)
        return QSizeF(width, laidOut + frame.bottom);
    const qreal characters = document()->characterCount();
    const qreal estimate = frame.top + (laidOut - frame.top) * characters / m_frontier;
    return QSizeF(width, std::max(laidOut, estimate) + frame.bottom);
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
    LayOutThrough(block.position());
    const QTextLayout *const layout = block.layout();
    return QRectF(layout->position(), QSizeF(frame().lineWidth, blockHeight(*layout)));
}

QTextBlock LazyTextLayout::blockAt(qreal y) const
{
    // The blocks with lines: those before the frontier and the open one.
    int low = 0;
    int high = m_open ? m_frontierBlockNumber : m_frontierBlockNumber - 1;
    if (high < 0)
        return {};
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (document()->findBlockByNumber(middle).layout()->position().y() <= y)
            low = middle;
        else
            high = middle - 1;
    }
    return document()->findBlockByNumber(low);
}

int LazyTextLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    LayOutDownTo(point.y());
    const QTextBlock block = blockAt(point.y());
    if (!block.isValid())
        return accuracy == Qt::ExactHit ? -1 : 0;
    const QTextLayout *const layout = block.layout();
    if (layout->lineCount() == 0)
        return accuracy == Qt::ExactHit ? -1 : block.position();
    const QPointF local = point - layout->position();
    const QTextLine line = lineAt(*layout, local.y());
    if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(local))
        return -1;
    return block.position() + line.xToCursor(local.x());
}

void LazyTextLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QRectF clip = context.clip.isValid() ? context.clip
                                                : QRectF(0, 0, documentSize().width(), documentSize().height());
    m_painting = true;
    LayOutDownTo(clip.bottom());
    m_painting = false;
    const int cursorWidth = property("cursorWidth").isValid() ? property("cursorWidth").toInt() : 1;
    painter->setPen(context.palette.color(QPalette::Text));
    for (QTextBlock block = blockAt(clip.top()); block.isValid(); block = block.next()) {
        const bool laidOut = block.position() < m_frontier || (m_open && block.position() == m_frontier);
        const QTextLayout *const layout = block.layout();
        if (!laidOut || layout->position().y() > clip.bottom())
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
