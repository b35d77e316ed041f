#pragma once

#include <QTextDocumentFragment>
#include <QTextEdit>

namespace fw {

// A field's whole text with its style runs, as one value: what one field
// gives and another takes whole.
struct StyledText
{
    QTextDocumentFragment fragment;
};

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
// is shown yet, and a query never sees a layout that is still to come.
class StyledTextField : public QTextEdit
{
    Q_OBJECT
public:
    explicit StyledTextField(QWidget *parent = nullptr);

    // The plain text with carriage returns as line ends. Setting it drops
    // every style run: the text takes the field's own font and size.
    QString Text() const;
    void SetText(const QString &text);
    int TextLength() const;

    StyledText GetStyledText() const;
    void SetStyledText(const StyledText &styled);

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

    // The laid-out line that holds the position; the text's end belongs to
    // the last line.
    int LineNumAtCharPos(int position) const;
    // The first position of a laid-out line; the text's length past the last.
    int CharPosAtLineNum(int line) const;
    // The position nearest to a point in the field's own coordinates.
    int CharPosAtXY(int x, int y) const;
    int LineCount() const;

    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    // A length of 0 puts the caret at the start; positions outside the text
    // are brought into it.
    void SetSelection(int start, int length);
    // Replaces the selection by the text (carriage returns as line ends).
    void ReplaceSelection(const QString &text);

    // The first visible line; setting it scrolls that line to the top.
    int ScrollPosition() const;
    void SetScrollPosition(int line);

    void SetWidth(int width);
    void SetHeight(int height);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ensureLayout() const;
    void showFromTheStart();
    void updateWrapWidth();
    QTextCursor cursorOver(int start, int length) const;
    template<typename Test>
    bool everyCharacter(int start, int length, Test test) const;
};

} // namespace fw
