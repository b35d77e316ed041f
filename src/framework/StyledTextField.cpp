#include "StyledTextField.h"

#include "LazyTextLayout.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace fw {

namespace {

// Wrapping at word boundaries looks for a word's end before it breaks a
// word wider than the line, on every line the word spans: a word of n
// characters costs n * n / (characters per line). Past this length the field
// breaks lines anywhere; no word of the program's languages comes near it.
constexpr qsizetype kLongestWordWrappedAtItsEnd = 1000;
// A selection up to this length goes to the clipboard with its styles as
// well (HTML and the like, built whole when first asked for: some
// milliseconds for this many characters); a longer one as plain text alone,
// ready at once.
constexpr int kLongestStyledCopy = 64 * 1024;

QTextCursor cursorIn(QTextDocument &document, int start, int length)
{
    const int end = document.characterCount() - 1;
    QTextCursor cursor(&document);
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + std::max(length, 0), 0, end), QTextCursor::KeepAnchor);
    return cursor;
}

QTextCharFormat boldFormat(bool bold)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

QTextCharFormat italicFormat(bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    return format;
}

QTextCharFormat sizeFormat(int size)
{
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, size);
    return format;
}

// The runs of the document as they stand: one for every stretch of
// characters in a format of its own, neighbours of the same format joined.
QList<StyledText::Run> runsOf(const QTextDocument &document)
{
    QList<StyledText::Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.properties().isEmpty())
                continue;
            if (!runs.isEmpty() && runs.last().format == format
                && runs.last().start + runs.last().length == fragment.position()) {
                runs.last().length = fragment.position() + fragment.length() - runs.last().start;
                continue;
            }
            runs.append({fragment.position(), fragment.length(), format});
        }
    }
    return runs;
}

} // namespace

StyledTextField::StyledTextField(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(FixedPixelWidth);
    auto *const document = new QTextDocument(this);
    document->setDocumentLayout(new LazyTextLayout(document));
    showDocument(document);
    updateWrapWidth();
    // The user moved the view: what it was to settle on no longer counts.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_viewGoal.reset(); });
    connect(this, &QTextEdit::cursorPositionChanged, this, &StyledTextField::caretMoved);
}

StyledTextField::~StyledTextField() = default;

LazyTextLayout &StyledTextField::layout() const
{
    // Every document the field shows is given this layout before it is shown.
    return *static_cast<LazyTextLayout *>(document()->documentLayout());
}

void StyledTextField::showDocument(QTextDocument *incoming)
{
    // The field's first document belongs to the editor, which deletes it on
    // the change; those shown here belong to the field.
    const std::unique_ptr<QTextDocument> previous(document()->parent() == this ? document() : nullptr);
    incoming->setParent(this);
    setDocument(incoming);
    // The view settles before anyone else hears of the progress.
    connect(&layout(), &LazyTextLayout::Progressed, this, &StyledTextField::settleView);
    connect(&layout(), &LazyTextLayout::Progressed, this, &StyledTextField::LayoutProgressed);
    // Any change after this one makes the text another than the one taken,
    // and moves what a goal of the view pointed at.
    connect(incoming, &QTextDocument::contentsChanged, this, [this] {
        m_styledHolds = false;
        m_viewGoal.reset();
    });
    m_styledHolds = false;
    m_viewGoal.reset();
}

QString StyledTextField::Text() const
{
    // toPlainText() would turn non-breaking spaces into blanks.
    return WithLineEnds(document()->toRawText());
}

void StyledTextField::SetText(const QString &text)
{
    // A new document, as for a styled text: QTextEdit::setPlainText() would
    // give the new text the style of the character before the old caret,
    // and text put into the shown document carries the caret to its end,
    // where showing the text from the start would lay it all out at once.
    SetStyledText(StyledTextBuilder(text));
}

int StyledTextField::TextLength() const
{
    return document()->characterCount() - 1; // less the document's final separator
}

StyledText StyledTextField::withOwnFont(StyledText styled) const
{
    if (!styled.base.hasProperty(QTextFormat::FontPixelSize))
        styled.base.setProperty(QTextFormat::FontPixelSize, TextSize());
    if (!styled.base.hasProperty(QTextFormat::FontFamilies)) {
        const QFont font = this->font();
        styled.base.setFontFamilies(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    }
    return styled;
}

StyledText StyledTextField::GetStyledText() const
{
    if (m_styledHolds)
        return withOwnFont(m_styled);
    StyledText styled;
    styled.text = Text();
    styled.runs = runsOf(*document());
    return withOwnFont(styled);
}

void StyledTextField::SetStyledText(const StyledText &styled)
{
    SetStyledText(StyledTextBuilder(styled));
}

void StyledTextField::SetStyledText(StyledTextBuilder &&built)
{
    if (!built.IsWhole())
        return;
    if (!(m_styledHolds && m_styled == built.m_styled)) {
        std::unique_ptr<QTextDocument> incoming = built.takeDocument();
        incoming->setDocumentLayout(new LazyTextLayout(incoming.get()));
        incoming->setDefaultFont(font());
        incoming->setUndoRedoEnabled(document()->isUndoRedoEnabled());
        wrapFor(built.m_longestUnbreakable);
        showDocument(incoming.release());
        m_styled = built.m_styled;
        m_styledHolds = true;
    }
    showFromTheStart();
}

void StyledTextField::wrapFor(qsizetype longestUnbreakable)
{
    const QTextOption::WrapMode mode = longestUnbreakable > kLongestWordWrappedAtItsEnd
                                           ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

void StyledTextField::showFromTheStart()
{
    // The caret moved along with the inserted text; a new text is read from
    // its top.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
}

QTextCursor StyledTextField::cursorOver(int start, int length) const
{
    return cursorIn(*document(), start, length);
}

void StyledTextField::SetBold(int start, int length, bool bold)
{
    cursorOver(start, length).mergeCharFormat(boldFormat(bold));
}

void StyledTextField::SetItalic(int start, int length, bool italic)
{
    cursorOver(start, length).mergeCharFormat(italicFormat(italic));
}

void StyledTextField::SetSize(int start, int length, int size)
{
    cursorOver(start, length).mergeCharFormat(sizeFormat(size));
}

template<typename Test>
bool StyledTextField::everyCharacter(int start, int length, Test test) const
{
    if (start < 0 || length <= 0 || start + length > TextLength())
        return false;
    const int end = start + length;
    int covered = 0;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            if (!test(fragment.charFormat()))
                return false;
            covered += to - from;
        }
    }
    // Line ends lie in no fragment: a run over one is not wholly styled.
    return covered == length;
}

bool StyledTextField::IsBold(int start, int length) const
{
    return everyCharacter(start, length, [](const QTextCharFormat &format) {
        return format.fontWeight() >= QFont::Bold;
    });
}

bool StyledTextField::IsItalic(int start, int length) const
{
    return everyCharacter(start, length, [](const QTextCharFormat &format) {
        return format.fontItalic();
    });
}

int StyledTextField::TextSize() const
{
    const QFont font = this->font();
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return qRound(font.pointSizeF() * logicalDpiY() / 72.0);
}

void StyledTextField::SetTextSize(int size)
{
    QFont font = this->font();
    font.setPixelSize(size);
    setFont(font);
}

void StyledTextField::updateWrapWidth() const
{
    // A hidden field gets no resize events: its width may have changed since.
    auto *const self = const_cast<StyledTextField *>(this);
    int width = this->width() - 2 * frameWidth();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width -= verticalScrollBar()->sizeHint().width();
    width = std::max(width, 1);
    if (lineWrapColumnOrWidth() != width)
        self->keepingTheTopCharacter([self, width] { self->setLineWrapColumnOrWidth(width); });
}

template<typename Change>
void StyledTextField::keepingTheTopCharacter(Change change)
{
    // The layout starts again from the top, and the view's range with it. A
    // goal still to be reached stays the goal, the view at its new estimate.
    const ViewGoal goal = m_viewGoal ? *m_viewGoal : characterAtTop();
    change();
    switch (goal.kind) {
    case ViewGoal::Kind::TopLine:
        SetScrollPosition(goal.value);
        break;
    case ViewGoal::Kind::TopCharacter:
        showAtTop(goal.value, goal.offset);
        break;
    case ViewGoal::Kind::Caret:
        ensureCursorVisible();
        break;
    }
}

void StyledTextField::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    updateWrapWidth();
}

void StyledTextField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        keepingTheTopCharacter([this, event] { QTextEdit::changeEvent(event); });
    else
        QTextEdit::changeEvent(event);
}

QMimeData *StyledTextField::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const int length = cursor.selectionEnd() - cursor.selectionStart();
    if (length <= kLongestStyledCopy)
        return QTextEdit::createMimeDataFromSelection();
    // Taken from the whole text in one piece: the cursor's selectedText()
    // looks every style run up anew, ten times as slow for a long report.
    QString text = document()->toRawText().mid(cursor.selectionStart(), length);
    // As the styled copy gives its plain text.
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    auto *const data = new QMimeData;
    data->setText(text);
    return data;
}

StyledTextField::LaidOutLine StyledTextField::laidOutLineHolding(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    return {block, block.layout()->lineForTextPosition(position - block.position())};
}

int StyledTextField::laidOutLineOf(int position) const
{
    const auto [block, line] = laidOutLineHolding(position);
    return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : std::max(block.layout()->lineCount(), 1) - 1);
}

int StyledTextField::laidOutLineStart(int line) const
{
    const QTextBlock block = document()->findBlockByLineNumber(line);
    const QTextLayout *const lines = block.layout();
    const int index = line - block.firstLineNumber();
    const int start = index < lines->lineCount() ? lines->lineAt(index).textStart() : 0;
    return block.position() + start;
}

int StyledTextField::LineNumAtCharPos(int position) const
{
    updateWrapWidth();
    const int target = std::clamp(position, 0, TextLength());
    LazyTextLayout::Goal goal;
    goal.lineOf = target;
    layout().LayOut(goal);
    return laidOutLineOf(target);
}

int StyledTextField::CharPosAtLineNum(int line) const
{
    updateWrapWidth();
    if (line < 0)
        return 0;
    LazyTextLayout::Goal goal;
    goal.lines = qint64(line) + 1;
    layout().LayOut(goal);
    if (layout().LaidOutLines() <= line)
        return TextLength();
    return laidOutLineStart(line);
}

int StyledTextField::LineCount() const
{
    return LineNumAtCharPos(TextLength()) + 1;
}

int StyledTextField::LineCountUpTo(int limit) const
{
    updateWrapWidth();
    LazyTextLayout::Goal goal;
    goal.lines = limit;
    layout().LayOut(goal);
    return std::min(layout().LaidOutLines(), limit);
}

bool StyledTextField::IsLaidOut() const
{
    return layout().IsComplete();
}

int StyledTextField::EstimatedLineCount() const
{
    return layout().EstimatedLines();
}

QPointF StyledTextField::inDocument(int x, int y) const
{
    const QRect contents = contentsRect();
    const QMargins margins = viewportMargins();
    return QPointF(x - contents.left() - margins.left() + horizontalScrollBar()->value(),
                   y - contents.top() - margins.top() + verticalScrollBar()->value());
}

int StyledTextField::CharPosAtXY(int x, int y) const
{
    updateWrapWidth();
    const int position = layout().hitTest(inDocument(x, y), Qt::FuzzyHit);
    return position < 0 ? TextLength() : std::min(position, TextLength());
}

int StyledTextField::LineNumAtXY(int x, int y) const
{
    updateWrapWidth();
    const QPointF point = inDocument(x, y);
    const int position = std::min(layout().hitTest(point, Qt::FuzzyHit), TextLength());
    return layout().HasLineOf(position) ? laidOutLineOf(position) : layout().EstimatedLineAt(point.y());
}

int StyledTextField::SelStart() const
{
    return textCursor().selectionStart();
}

int StyledTextField::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString StyledTextField::SelText() const
{
    return WithLineEnds(textCursor().selectedText());
}

void StyledTextField::SetSelection(int start, int length)
{
    setTextCursor(cursorOver(start, length));
}

void StyledTextField::ReplaceSelection(const QString &text)
{
    textCursor().insertText(WithParagraphs(text));
}

int StyledTextField::lineAtTop(int top) const
{
    const int position = std::min(layout().hitTest(QPointF(0, top), Qt::FuzzyHit), TextLength());
    if (!layout().HasLineOf(position))
        return layout().EstimatedLineAt(top);
    // The first line whose lower edge is below the top of the view.
    const QTextBlock block = document()->findBlock(position);
    const QTextLayout *const lines = block.layout();
    const qreal blockTop = lines->position().y();
    for (int i = 0; i < lines->lineCount(); ++i) {
        const QTextLine line = lines->lineAt(i);
        if (blockTop + line.y() + line.height() > top)
            return block.firstLineNumber() + i;
    }
    // Past the block's last line: the next block's first.
    return block.firstLineNumber() + lines->lineCount();
}

int StyledTextField::ScrollPosition() const
{
    updateWrapWidth();
    if (m_viewGoal && m_viewGoal->kind == ViewGoal::Kind::TopLine)
        return m_viewGoal->value;
    return lineAtTop(verticalScrollBar()->value());
}

StyledTextField::ViewGoal StyledTextField::characterAtTop() const
{
    const int top = verticalScrollBar()->value();
    const int line = lineAtTop(top);
    if (line >= layout().LaidOutLines())
        return {ViewGoal::Kind::TopCharacter, std::min(layout().hitTest(QPointF(0, top), Qt::FuzzyHit), TextLength()), 0};
    // The line may be shown in part: so much of it stays hidden above.
    const int position = laidOutLineStart(line);
    return {ViewGoal::Kind::TopCharacter, position, std::max(top - laidOutLineHolding(position).Top(), 0)};
}

bool StyledTextField::scrollToLaidOutLine(int line)
{
    return scrollToLaidOutCharacter(line < layout().LaidOutLines() ? laidOutLineStart(line) : TextLength());
}

bool StyledTextField::scrollToLaidOutCharacter(int position, int offset)
{
    const LaidOutLine holding = laidOutLineHolding(position);
    const int lineHeight = holding.line.isValid() ? int(holding.line.height()) : 1;
    const int y = holding.Top() + std::clamp(offset, 0, std::max(lineHeight - 1, 0));
    verticalScrollBar()->setValue(y);
    // The range beyond what is laid out is an estimate: one too short holds
    // the view back until the layout has got further.
    return verticalScrollBar()->value() == y || layout().IsComplete();
}

void StyledTextField::SetScrollPosition(int line)
{
    updateWrapWidth();
    line = std::max(line, 0);
    m_viewGoal.reset();
    LazyTextLayout::Goal goal;
    goal.lines = qint64(line) + 1;
    if (layout().LayOutForView(goal) && scrollToLaidOutLine(line))
        return;
    m_viewGoal = ViewGoal{ViewGoal::Kind::TopLine, line};
    if (layout().LaidOutLines() > line)
        return;
    verticalScrollBar()->setValue(qRound(layout().EstimatedTopOfLine(line)));
}

void StyledTextField::showAtTop(int position, int offset)
{
    LazyTextLayout::Goal goal;
    goal.lineOf = position;
    if (layout().LayOutForView(goal) && scrollToLaidOutCharacter(position, offset))
        return;
    m_viewGoal = ViewGoal{ViewGoal::Kind::TopCharacter, position, offset};
    if (layout().HasLineOf(position))
        return;
    verticalScrollBar()->setValue(qRound(layout().EstimatedTopOf(position)) + offset);
}

void StyledTextField::caretMoved()
{
    // The caret went where the layout has not got yet (the end of a long
    // text, say): the editor showed it at its estimated place, and shows it
    // again once it is laid out. A caret put among laid-out lines is where
    // the user works now: an earlier goal no longer counts.
    if (layout().HasLineOf(textCursor().position()))
        m_viewGoal.reset();
    else
        m_viewGoal = ViewGoal{ViewGoal::Kind::Caret, 0};
}

void StyledTextField::settleView()
{
    if (!m_viewGoal)
        return;
    const ViewGoal goal = *m_viewGoal;
    switch (goal.kind) {
    case ViewGoal::Kind::TopLine:
        if ((layout().LaidOutLines() > goal.value || layout().IsComplete()) && scrollToLaidOutLine(goal.value))
            m_viewGoal.reset();
        break;
    case ViewGoal::Kind::TopCharacter:
        if (layout().HasLineOf(goal.value) && scrollToLaidOutCharacter(goal.value, goal.offset))
            m_viewGoal.reset();
        break;
    case ViewGoal::Kind::Caret:
        if (layout().HasLineOf(textCursor().position())) {
            m_viewGoal.reset();
            ensureCursorVisible();
        }
        break;
    }
}

void StyledTextField::SetWidth(int width)
{
    resize(width, height());
    updateWrapWidth();
}

void StyledTextField::SetHeight(int height)
{
    resize(width(), height);
}

} // namespace fw
