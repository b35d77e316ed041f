#pragma once

#include "StyledText.h"
#include "StyledTextBuilder.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <optional>

namespace fw {

class LazyTextLayout;

// The framework's multi-line styled text field.
//
// Positions are character indexes counted from 0. The line end is one
// carriage return and counts as one character both ways, as the text of the
// program's reports does. Characters are UTF-16 code units: the word alphabet
// of both editions lies in the Basic Multilingual Plane, where the two agree.
//
// Lines are the laid-out lines of the field's own width, numbered from 0
// across the whole text. The field wraps at a width computed from its own
// size (less its frame and, unless its vertical scroll bar is switched off,
// the room for that bar), so the layout is the same whether or not the field
// is shown yet, and a query never sees a layout that is still to come. Lines
// break at word ends, except in a text that holds a word longer than a
// thousand characters: there they break anywhere, since wrapping such a word
// at its end costs time that grows with the square of its length.
class StyledTextField : public QTextEdit
{
    Q_OBJECT
public:
    explicit StyledTextField(QWidget *parent = nullptr);
    ~StyledTextField() override;

    // The plain text with carriage returns as line ends. Setting it drops
    // every style run: the text takes the field's own font and size.
    QString Text() const;
    void SetText(const QString &text);
    int TextLength() const;

    // The text with its runs. Plain runs carry no size of their own; they
    // take this field's, so that the copy looks the same in a field of
    // another size.
    StyledText GetStyledText() const;
    void SetStyledText(const StyledText &styled);
    // Takes the built text as it is, without a copy. A text equal to the
    // field's own, runs and sizes included, leaves the field as it is, laid
    // out already.
    void SetStyledText(StyledTextBuilder &&built);

    // Style of a run given by start and length.
    void SetBold(int start, int length, bool bold);
    void SetItalic(int start, int length, bool italic);
    void SetSize(int start, int length, int size);
    // Whether every character of the run is bold (or italic); a line end
    // carries no style, so a run of one line end is neither.
    bool IsBold(int start, int length) const;
    bool IsItalic(int start, int length) const;

    // The size of the field's own font. Sizes here are in pixels: the
    // program's layouts (the report's line height, the drawer's width) were
    // drawn for points of one pixel each.
    int TextSize() const;
    void SetTextSize(int size);

    // The text is laid out from the top as far as a query or the painting
    // needs it, the rest a few milliseconds at a time while the program
    // waits for events (LayoutProgressed tells of each step). The queries
    // below answer exactly; they lay out what they need first.

    // The laid-out line that holds the position; the text's end belongs to
    // the last line.
    int LineNumAtCharPos(int position) const;
    // The first position of a laid-out line; the text's length past the last.
    int CharPosAtLineNum(int line) const;
    // The position nearest to a point in the field's own coordinates.
    int CharPosAtXY(int x, int y) const;
    // The number of lines of the whole text.
    int LineCount() const;
    // The number of lines, counted no further than `limit`: lays out only
    // as far as that.
    int LineCountUpTo(int limit) const;
    // Whether the whole text is laid out.
    bool IsLaidOut() const;
    // The number of lines the text will take: LineCount() once it is laid
    // out, an extension of the lines so far until then; lays out nothing.
    int EstimatedLineCount() const;

    // The view's queries lay out no more than the painting would. Where the
    // layout has not got yet, they answer from an estimate at the density of
    // what is laid out, and a view sent there settles on its goal when the
    // layout arrives: the line scrolled to is then at the top, or the caret
    // in view. A change of width or font keeps the character that was at
    // the top of the view in the top line.

    // The line at a point in the field's own coordinates.
    int LineNumAtXY(int x, int y) const;
    // The first visible line; setting it scrolls that line to the top.
    int ScrollPosition() const;
    void SetScrollPosition(int line);

    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    // A length of 0 puts the caret at the start; positions outside the text
    // are brought into it.
    void SetSelection(int start, int length);
    // Replaces the selection by the text (carriage returns as line ends).
    void ReplaceSelection(const QString &text);

    void SetWidth(int width);
    void SetHeight(int height);

signals:
    // The layout of the text went further by itself.
    void LayoutProgressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The selection for the clipboard, a drag or the primary selection: with
    // its styles while that is cheap, else as plain text.
    QMimeData *createMimeDataFromSelection() const override;

private:
    // Where the view is to be once the layout gets there.
    struct ViewGoal
    {
        enum class Kind { TopLine, TopCharacter, Caret };
        Kind kind = Kind::TopLine;
        int value = 0;
        // Of a top character: how far its line is scrolled past the top.
        int offset = 0;
    };

    // A laid-out position's paragraph and line (the line is invalid where
    // the paragraph has none for it).
    struct LaidOutLine
    {
        QTextBlock block;
        QTextLine line;

        int Top() const { return qRound(block.layout()->position().y() + (line.isValid() ? line.y() : 0)); }
    };

    LazyTextLayout &layout() const;
    void showDocument(QTextDocument *document);
    void wrapFor(qsizetype longestUnbreakable);
    void showFromTheStart();
    void updateWrapWidth() const;
    template<typename Change>
    void keepingTheTopCharacter(Change change);
    QPointF inDocument(int x, int y) const;
    LaidOutLine laidOutLineHolding(int position) const;
    int laidOutLineOf(int position) const;
    int laidOutLineStart(int line) const;
    int lineAtTop(int top) const;
    ViewGoal characterAtTop() const;
    // False while the view's range, estimated beyond the layout, holds the
    // view short of its place.
    bool scrollToLaidOutLine(int line);
    bool scrollToLaidOutCharacter(int position, int offset = 0);
    void showAtTop(int position, int offset);
    void settleView();
    void caretMoved();
    QTextCursor cursorOver(int start, int length) const;
    template<typename Test>
    bool everyCharacter(int start, int length, Test test) const;
    StyledText withOwnFont(StyledText styled) const;

    // The text with its runs as the field last took it, while nothing has
    // changed it since: handed on without reading the document again.
    StyledText m_styled;
    bool m_styledHolds = false;
    std::optional<ViewGoal> m_viewGoal;
};

} // namespace fw
