#include "StyledTextBuilder.h"

#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <algorithm>

namespace fw {

namespace {

constexpr QChar kLineEnd = u'\r';

// How much text a step of a long operation takes on, and how many runs.
constexpr qsizetype kCharactersPerStep = 16 * 1024;
constexpr qsizetype kRunsPerStep = 256;

bool goOn(const BetweenSteps &between)
{
    return !between || between();
}

} // namespace

QString WithLineEnds(QString text)
{
    // The document keeps its line ends as paragraph (or, after Shift+Return
    // in an editable field, line) separators; both are one character, like ours.
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = kLineEnd;
    }
    return text;
}

QString WithParagraphs(QString text)
{
    text.replace(kLineEnd, u'\n');
    return text;
}

qsizetype LongestUnbreakableStretch(const QString &text, const BetweenSteps &between)
{
    // Looked for a piece at a time: a boundary finder works out the break
    // opportunities of its whole text when it is made. A piece ends at a
    // line end, where a line breaks anyway, so that no stretch spans two.
    qsizetype longest = 0;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype lineEnd = text.indexOf(kLineEnd, std::min(from + kCharactersPerStep, text.size()));
        const qsizetype to = lineEnd < 0 ? text.size() : lineEnd + 1;
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, QStringView(text).sliced(from, to - from));
        qsizetype previous = 0;
        for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
            longest = std::max(longest, at - previous);
            previous = at;
        }
        from = to;
        if (from < text.size() && !goOn(between))
            break;
    }
    return longest;
}

StyledTextBuilder::StyledTextBuilder(const QString &text, const BetweenSteps &between)
    : m_document(std::make_unique<QTextDocument>())
    , m_cursor(m_document.get())
{
    m_styled.text = text;
    insert(between);
}

StyledTextBuilder::StyledTextBuilder(const StyledText &styled, const BetweenSteps &between)
    : m_document(std::make_unique<QTextDocument>())
    , m_cursor(m_document.get())
{
    m_styled.text = styled.text;
    m_styled.base = styled.base;
    insert(between);
    for (qsizetype i = 0; m_whole && i < styled.runs.size(); ++i) {
        const StyledText::Run &run = styled.runs.at(i);
        merge(run.start, run.length, run.format);
        if ((i + 1) % kRunsPerStep == 0)
            m_whole = goOn(between);
    }
}

StyledTextBuilder::~StyledTextBuilder() = default;

void StyledTextBuilder::insert(const BetweenSteps &between)
{
    // This document gets no layout before a field takes it: QTextDocument
    // makes one only when asked for it, and nothing here asks.
    m_document->setUndoRedoEnabled(false);
    m_cursor.beginEditBlock();
    const QString &text = m_styled.text;
    for (qsizetype from = 0; from < text.size(); from += kCharactersPerStep) {
        m_cursor.insertText(WithParagraphs(text.mid(from, kCharactersPerStep)), m_styled.base);
        if (!goOn(between)) {
            m_whole = false;
            return;
        }
    }
    bool stopped = false;
    m_longestUnbreakable = LongestUnbreakableStretch(text, [&] {
        stopped = !goOn(between);
        return !stopped;
    });
    m_whole = !stopped;
}

void StyledTextBuilder::merge(int start, int length, const QTextCharFormat &format)
{
    const int end = m_document->characterCount() - 1;
    QTextCursor run(m_document.get());
    run.setPosition(std::clamp(start, 0, end));
    run.setPosition(std::clamp(start + std::max(length, 0), 0, end), QTextCursor::KeepAnchor);
    run.mergeCharFormat(format);
    m_styled.runs.append({start, length, format});
}

void StyledTextBuilder::SetBold(int start, int length, bool bold)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    merge(start, length, format);
}

void StyledTextBuilder::SetItalic(int start, int length, bool italic)
{
    QTextCharFormat format;
    format.setFontItalic(italic);
    merge(start, length, format);
}

void StyledTextBuilder::SetSize(int start, int length, int size)
{
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, size);
    merge(start, length, format);
}

std::unique_ptr<QTextDocument> StyledTextBuilder::takeDocument()
{
    m_cursor.endEditBlock();
    m_cursor = QTextCursor();
    return std::move(m_document);
}

} // namespace fw
