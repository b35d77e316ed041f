#pragma once

#include <QTextDocumentFragment>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace fw {

// A field's whole text with its style runs, as one value: what one field
// gives and another takes whole.
struct StyledText
{
    QTextDocumentFragment fragment;
};

// Called between the steps of a long operation on a text, where the caller
// may yield to other threads and events.
using BetweenSteps = std::function<void()>;

// A text given its style runs away from any field, for a field to take
// whole: no layout follows a run here, so that the runs cost no more than
// the text itself. Long texts are put in piece by piece.
class StyledTextBuilder
{
public:
    // The plain text with carriage returns as line ends.
    explicit StyledTextBuilder(const QString &text, const BetweenSteps &between = {});
    ~StyledTextBuilder();
    StyledTextBuilder(const StyledTextBuilder &) = delete;
    StyledTextBuilder &operator=(const StyledTextBuilder &) = delete;

    // As the field's runs of the same names.
    void SetBold(int start, int length, bool bold);
    void SetItalic(int start, int length, bool italic);
    void SetSize(int start, int length, int size);

private:
    friend class StyledTextField;
    std::unique_ptr<QTextDocument> m_document;
    qsizetype m_longestUnbreakable = 0;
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
// is shown yet, and a query never sees a layout that is still to come. Lines
// break at word ends, except in a text that holds a word longer than a
// thousand characters: there they break anywhere, since wrapping such a word
// at its end costs time that grows with the square of its length.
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
    // Takes the built text as it is, without a copy. A text equal to the
    // field's own, runs and sizes included, leaves the field as it is, laid
    // out already.
    void SetStyledText(StyledTextBuilder &&built, const BetweenSteps &between = {});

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
    // Lays the whole text out a few blocks at a time, with `between` after
    // each step; the queries above then answer at once. Queries lay out what they
    // need themselves, in one go.
    void LayOutStepwise(const BetweenSteps &between);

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
    void wrapFor(qsizetype longestUnbreakable);
    void showFromTheStart();
    void updateWrapWidth();
    QTextCursor cursorOver(int start, int length) const;
    template<typename Test>
    bool everyCharacter(int start, int length, Test test) const;
};

} // namespace fw
