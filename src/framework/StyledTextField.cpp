#include "StyledTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace fw {

namespace {

constexpr QChar kLineEnd = u'\r';

// The document keeps its line ends as paragraph (or, after Shift+Return in
// an editable field, line) separators; both are one character, like ours.
QString withLineEnds(QString text)
{
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = kLineEnd;
    }
    return text;
}

QString withParagraphs(QString text)
{
    text.replace(kLineEnd, u'\n');
    return text;
}

// How much text a step of a long operation takes on.
constexpr qsizetype kCharactersPerStep = 16 * 1024;
constexpr int kBlocksPerStep = 64;

void call(const BetweenSteps &between)
{
    if (between)
        between();
}

// Wrapping at word boundaries looks for a word's end before it breaks a
// word wider than the line, on every line the word spans: a word of n
// characters costs n * n / (characters per line). Past this length the field
// breaks lines anywhere; no word of the program's languages comes near it.
constexpr qsizetype kLongestWordWrappedAtItsEnd = 1000;

qsizetype longestUnbreakableStretch(const QString &text, const BetweenSteps &between = {})
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype longest = 0;
    qsizetype previous = 0;
    qsizetype nextStep = kCharactersPerStep;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        longest = std::max(longest, at - previous);
        previous = at;
        if (at >= nextStep) {
            call(between);
            nextStep = at + kCharactersPerStep;
        }
    }
    return longest;
}

QTextCursor cursorIn(QTextDocument &document, int start, int length)
{
    const int end = document.characterCount() - 1;
    QTextCursor cursor(&document);
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + std::max(length, 0), 0, end), QTextCursor::KeepAnchor);
    return cursor;
}

void setBold(QTextCursor cursor, bool bold)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursor.mergeCharFormat(format);
}

void setItalic(QTextCursor cursor, bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    cursor.mergeCharFormat(format);
}

void setSize(QTextCursor cursor, int size)
{
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, size);
    cursor.mergeCharFormat(format);
}

bool sameBlock(const QTextBlock &a, const QTextBlock &b)
{
    if (a.length() != b.length() || a.blockFormat() != b.blockFormat() || a.charFormat() != b.charFormat()
        || a.text() != b.text())
        return false;
    auto itA = a.begin();
    auto itB = b.begin();
    for (; !itA.atEnd() && !itB.atEnd(); ++itA, ++itB) {
        const QTextFragment fragmentA = itA.fragment();
        const QTextFragment fragmentB = itB.fragment();
        if (fragmentA.length() != fragmentB.length() || fragmentA.charFormat() != fragmentB.charFormat())
            return false;
    }
    return itA.atEnd() && itB.atEnd();
}

// The same characters in the same formats. The shown text may change, or
// go, while `between` runs; the built one stays.
bool sameStyledText(const QTextDocument &built, const QPointer<QTextDocument> &shown, const BetweenSteps &between)
{
    const auto sameSize = [&] {
        return shown && built.characterCount() == shown->characterCount()
               && built.blockCount() == shown->blockCount();
    };
    if (!sameSize())
        return false;
    int blocks = 0;
    for (int position = 0; position < built.characterCount();) {
        const QTextBlock blockA = built.findBlock(position);
        const QTextBlock blockB = shown->findBlock(position);
        if (!blockA.isValid() || !blockB.isValid() || !sameBlock(blockA, blockB))
            return false;
        position = blockA.position() + blockA.length();
        if (++blocks % kBlocksPerStep == 0) {
            call(between);
            if (!sameSize())
                return false;
        }
    }
    return true;
}

} // namespace

StyledTextBuilder::StyledTextBuilder(const QString &text, const BetweenSteps &between)
    : m_document(std::make_unique<QTextDocument>())
{
    // This document gets no layout: QTextDocument makes one only when asked
    // for it, and nothing here asks.
    m_document->setUndoRedoEnabled(false);
    QTextCursor cursor(m_document.get());
    for (qsizetype from = 0; from < text.size(); from += kCharactersPerStep) {
        cursor.insertText(withParagraphs(text.mid(from, kCharactersPerStep)));
        call(between);
    }
    m_longestUnbreakable = longestUnbreakableStretch(text, between);
}

StyledTextBuilder::~StyledTextBuilder() = default;

void StyledTextBuilder::SetBold(int start, int length, bool bold)
{
    setBold(cursorIn(*m_document, start, length), bold);
}

void StyledTextBuilder::SetItalic(int start, int length, bool italic)
{
    setItalic(cursorIn(*m_document, start, length), italic);
}

void StyledTextBuilder::SetSize(int start, int length, int size)
{
    setSize(cursorIn(*m_document, start, length), size);
}

StyledTextField::StyledTextField(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(FixedPixelWidth);
    updateWrapWidth();
}

QString StyledTextField::Text() const
{
    // toPlainText() would turn non-breaking spaces into blanks.
    return withLineEnds(document()->toRawText());
}

void StyledTextField::SetText(const QString &text)
{
    // Straight into the document: QTextEdit::setPlainText() would give the
    // new text the style of the character before the old caret.
    document()->clear();
    wrapFor(longestUnbreakableStretch(text));
    document()->setPlainText(withParagraphs(text));
    showFromTheStart();
}

int StyledTextField::TextLength() const
{
    return document()->characterCount() - 1; // less the document's final separator
}

StyledText StyledTextField::GetStyledText() const
{
    // Plain runs carry no size of their own; they take this field's, so
    // that the copy looks the same in a field of another size.
    const std::unique_ptr<QTextDocument> copy(document()->clone());
    const int size = TextSize();
    const QFont font = this->font();
    const QStringList families = font.families().isEmpty() ? QStringList{font.family()} : font.families();
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format;
            if (!fragment.charFormat().hasProperty(QTextFormat::FontPixelSize))
                format.setProperty(QTextFormat::FontPixelSize, size);
            if (!fragment.charFormat().hasProperty(QTextFormat::FontFamilies))
                format.setFontFamilies(families);
            QTextCursor cursor(copy.get());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
    }
    return StyledText{QTextDocumentFragment(copy.get())};
}

void StyledTextField::SetStyledText(const StyledText &styled)
{
    document()->clear();
    wrapFor(longestUnbreakableStretch(styled.fragment.toRawText()));
    QTextCursor cursor(document());
    cursor.insertFragment(styled.fragment);
    showFromTheStart();
}

void StyledTextField::SetStyledText(StyledTextBuilder &&built, const BetweenSteps &between)
{
    const QPointer<QTextDocument> shown(document());
    if (!sameStyledText(*built.m_document, shown, between) || shown != document()) {
        std::unique_ptr<QTextDocument> incoming = std::move(built.m_document);
        incoming->setDefaultFont(font());
        incoming->setUndoRedoEnabled(document()->isUndoRedoEnabled());
        // The old text is the one laid out again if the mode changes here,
        // which the layout does lazily: the first lines only.
        wrapFor(built.m_longestUnbreakable);
        // The field's first document belongs to the editor, which deletes it
        // on the change; those built here belong to the field.
        const std::unique_ptr<QTextDocument> previous(document()->parent() == this ? document() : nullptr);
        incoming->setParent(this);
        setDocument(incoming.release());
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
    setBold(cursorOver(start, length), bold);
}

void StyledTextField::SetItalic(int start, int length, bool italic)
{
    setItalic(cursorOver(start, length), italic);
}

void StyledTextField::SetSize(int start, int length, int size)
{
    setSize(cursorOver(start, length), size);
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

void StyledTextField::updateWrapWidth()
{
    int width = this->width() - 2 * frameWidth();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width -= verticalScrollBar()->sizeHint().width();
    width = std::max(width, 1);
    if (lineWrapColumnOrWidth() != width)
        setLineWrapColumnOrWidth(width);
}

void StyledTextField::ensureLayout() const
{
    // A hidden field gets no resize events: its width may have changed since.
    const_cast<StyledTextField *>(this)->updateWrapWidth();
    // The document's layout works lazily; asking for its size finishes it.
    document()->documentLayout()->documentSize();
}

void StyledTextField::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    updateWrapWidth();
}

int StyledTextField::LineNumAtCharPos(int position) const
{
    ensureLayout();
    const int target = std::clamp(position, 0, TextLength());
    int linesBefore = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *const layout = block.layout();
        const int lines = std::max(layout->lineCount(), 1);
        // A block's length counts its line end; the last block's counts the
        // document's final separator, where the text's end lies.
        if (target < block.position() + block.length()) {
            const QTextLine line = layout->lineForTextPosition(target - block.position());
            return linesBefore + (line.isValid() ? line.lineNumber() : lines - 1);
        }
        linesBefore += lines;
    }
    return std::max(linesBefore - 1, 0);
}

int StyledTextField::CharPosAtLineNum(int line) const
{
    ensureLayout();
    int linesBefore = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *const layout = block.layout();
        const int lines = std::max(layout->lineCount(), 1);
        if (line < linesBefore + lines) {
            const int index = std::max(line - linesBefore, 0);
            const int start = index < layout->lineCount() ? layout->lineAt(index).textStart() : 0;
            return block.position() + start;
        }
        linesBefore += lines;
    }
    return TextLength();
}

int StyledTextField::LineCount() const
{
    return LineNumAtCharPos(TextLength()) + 1;
}

void StyledTextField::LayOutStepwise(const BetweenSteps &between)
{
    updateWrapWidth();
    // By position, not by block: while `between` runs, the text may be set anew.
    int blocks = 0;
    for (int position = 0; position < document()->characterCount();) {
        const QTextBlock block = document()->findBlock(position);
        if (!block.isValid())
            break;
        // The layout works from the top: this lays out every block up to this one.
        document()->documentLayout()->blockBoundingRect(block);
        position = block.position() + block.length();
        if (++blocks % kBlocksPerStep == 0)
            call(between);
    }
}

int StyledTextField::CharPosAtXY(int x, int y) const
{
    ensureLayout();
    const QRect contents = contentsRect();
    const QMargins margins = viewportMargins();
    const QPointF inDocument(x - contents.left() - margins.left() + horizontalScrollBar()->value(),
                             y - contents.top() - margins.top() + verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(inDocument, Qt::FuzzyHit);
    return position < 0 ? TextLength() : std::min(position, TextLength());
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
    return withLineEnds(textCursor().selectedText());
}

void StyledTextField::SetSelection(int start, int length)
{
    setTextCursor(cursorOver(start, length));
}

void StyledTextField::ReplaceSelection(const QString &text)
{
    textCursor().insertText(withParagraphs(text));
}

int StyledTextField::ScrollPosition() const
{
    ensureLayout();
    const int top = verticalScrollBar()->value();
    int linesBefore = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *const layout = block.layout();
        const qreal blockTop = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (blockTop + line.y() + line.height() > top)
                return linesBefore + i;
        }
        linesBefore += std::max(layout->lineCount(), 1);
    }
    return std::max(linesBefore - 1, 0);
}

void StyledTextField::SetScrollPosition(int line)
{
    ensureLayout();
    const int position = CharPosAtLineNum(std::max(line, 0));
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return;
    const QTextLayout *const layout = block.layout();
    const QTextLine textLine = layout->lineForTextPosition(position - block.position());
    const qreal y = layout->position().y() + (textLine.isValid() ? textLine.y() : 0);
    verticalScrollBar()->setValue(qRound(y));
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
