#pragma once

#include "StyledText.h"

#include <QTextCursor>

#include <memory>

class QTextDocument;

namespace fw {

// A text given its style runs away from any field, for a field to take
// whole: no layout follows a run here, so that the runs cost no more than
// the text itself. Long texts are put in piece by piece, with `between`
// after each piece; the cost grows with the text's length alone, however
// long its paragraphs are.
class StyledTextBuilder
{
public:
    // The plain text with carriage returns as line ends.
    explicit StyledTextBuilder(const QString &text, const BetweenSteps &between = {});
    // The text and its runs, as another field gave them.
    explicit StyledTextBuilder(const StyledText &styled, const BetweenSteps &between = {});
    ~StyledTextBuilder();
    StyledTextBuilder(const StyledTextBuilder &) = delete;
    StyledTextBuilder &operator=(const StyledTextBuilder &) = delete;

    // As the field's runs of the same names.
    void SetBold(int start, int length, bool bold);
    void SetItalic(int start, int length, bool italic);
    void SetSize(int start, int length, int size);

    // False when a `between` ended the building before the text was whole.
    bool IsWhole() const { return m_whole; }

private:
    friend class StyledTextField;

    void insert(const BetweenSteps &between);
    void merge(int start, int length, const QTextCharFormat &format);
    // Ends the editing; the document is the field's from here on.
    std::unique_ptr<QTextDocument> takeDocument();

    std::unique_ptr<QTextDocument> m_document;
    // One edit block for the whole building: outside one, every insertion
    // into a paragraph looks the paragraph over again.
    QTextCursor m_cursor;
    StyledText m_styled;
    qsizetype m_longestUnbreakable = 0;
    bool m_whole = true;
};

// The longest stretch of the text without a place to break a line, found a
// piece at a time with `between` after each piece.
qsizetype LongestUnbreakableStretch(const QString &text, const BetweenSteps &between = {});

// The text with the document's paragraph separators as carriage returns and
// back.
QString WithLineEnds(QString text);
QString WithParagraphs(QString text);

} // namespace fw
