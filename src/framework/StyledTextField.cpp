#include "StyledTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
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

} // namespace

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
    QTextCursor cursor(document());
    cursor.insertFragment(styled.fragment);
    showFromTheStart();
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
    const int end = TextLength();
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(start, 0, end));
    cursor.setPosition(std::clamp(start + std::max(length, 0), 0, end), QTextCursor::KeepAnchor);
    return cursor;
}

void StyledTextField::SetBold(int start, int length, bool bold)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    cursorOver(start, length).mergeCharFormat(format);
}

void StyledTextField::SetItalic(int start, int length, bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    cursorOver(start, length).mergeCharFormat(format);
}

void StyledTextField::SetSize(int start, int length, int size)
{
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, size);
    cursorOver(start, length).mergeCharFormat(format);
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
