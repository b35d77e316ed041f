#include "TextWindow.h"

#include "search/ResultWinControls.h"
#include "core/SearchWinControls.h"
#include "TextWinMenu.h"
#include "core/TT.h"
#include "framework/Application.h"
#include "framework/StyledTextField.h"
#include "framework/Thread.h"
#include "framework/Windows.h"
#include "search/PMC.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QWheelEvent>

namespace {

constexpr int kContentWidth = 300;
constexpr int kContentHeight = 300;
constexpr int kScrollerWidth = 16;
constexpr int kCascadeStep = 20;
// Eighths of a degree per wheel notch.
constexpr int kWheelNotch = 120;
// A report longer than this is copied on the window's own thread, a piece at
// a time, so that the windows keep answering; a shorter one at once.
constexpr qsizetype kCopiedAtOnce = 64 * 1024;
// Lines laid out for the scroll bar's range at once; a longer text's end is
// estimated until its layout, which goes on by itself, gets there.
constexpr int kLinesLaidOutForTheRange = 2000;

} // namespace

TextWindow::TextWindow()
    : QWidget(nullptr, Qt::Window)
    , m_menuBar(TextWinMenu::Instance()->CreateBar(*this))
    , m_textField(new fw::StyledTextField(this))
    , m_scroller(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(QStringLiteral("TextWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled[*]"));

    m_textField->setObjectName(QStringLiteral("TextField"));
    m_textField->setFrameShape(QFrame::NoFrame);
    m_textField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textField->setTabChangesFocus(true);
    QPalette palette = m_textField->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    m_textField->setPalette(palette);
    m_textField->viewport()->installEventFilter(this);

    m_scroller->setObjectName(QStringLiteral("Scroller"));
    m_scroller->setRange(0, 100);
    m_scroller->setValue(0);
    m_scroller->setSingleStep(1);
    m_scroller->setPageStep(20);
    m_scroller->setTracking(true);
    m_scroller->setFocusPolicy(Qt::NoFocus);

    const int barHeight = m_menuBar->sizeHint().height();
    setMinimumSize(128, 128 + barHeight);
    setMaximumSize(32000, 32000);
    resize(kContentWidth, kContentHeight + barHeight);
    // A hidden window gets its resize event only when shown; the copy below
    // is laid out in the field's final width.
    placeControls();

    connect(m_textField, &QTextEdit::textChanged, this, &TextWindow::TextField_TextChange);
    connect(m_scroller, &QScrollBar::valueChanged, this, &TextWindow::Scroller_ValueChanged);
    // Taken to the end of a range that is still an estimate, the bar stays
    // at the end as the estimate moves: dragged to the end, it shows the end.
    connect(m_scroller, &QScrollBar::actionTriggered, this, [this] {
        m_followTheEnd = m_scroller->sliderPosition() == m_scroller->maximum() && !m_textField->IsLaidOut();
    });
    connect(m_textField->verticalScrollBar(), &QScrollBar::valueChanged, this, &TextWindow::followField);
    // The scroll bar's range follows the layout as it goes on.
    connect(m_textField, &fw::StyledTextField::LayoutProgressed, this, &TextWindow::RefreshScrollbar);

    Open();
}

void TextWindow::placeControls()
{
    const int barHeight = m_menuBar->sizeHint().height();
    const int contentHeight = std::max(height() - barHeight, 0);
    m_menuBar->setGeometry(0, 0, width(), barHeight);
    m_textField->setGeometry(0, barHeight, std::max(width() - kScrollerWidth, 1), contentHeight);
    m_scroller->setGeometry(width() - kScrollerWidth, barHeight, kScrollerWidth, contentHeight);
}

void TextWindow::Open()
{
    // The title.
    QString word;
    if (PMC::gDirectHit) {
        word = PMC::gHitWord;
    } else if (const SearchWinControls *searchWin = SearchWinControls::Instance()) {
        word = PMC::NormalizeWord(searchWin->UserInputText());
    }
    setWindowTitle(TT::WIN_Title() + u'"' + word + u'"' + QStringLiteral("[*]"));

    // The report without its empty first line and its hit line, as laid out
    // in this window. The report is taken as it stands now and copied in one
    // change; a long one on the window's thread, from where it yields.
    if (ResultWinControls *drawer = ResultWinControls::Instance())
        m_report = drawer->ResultField().GetStyledText();
    if (m_report.text.size() <= kCopiedAtOnce) {
        takeReport({});
    } else {
        m_copying.SetBody([this] {
            takeReport([] {
                fw::Yield();
                return !fw::Application::QuitUnderWay();
            });
        });
        // Empty until the copy arrives, and closed to typing: the copy
        // replaces the field's text, which would take with it whatever was
        // typed meanwhile. A read-only field shows no caret.
        m_textField->setReadOnly(true);
        m_scroller->setEnabled(false);
        m_copying.Run();
        SetCloseButtonMarker(false);
        RefreshScrollbar();
    }

    // A further window opens down and to the right of the frontmost other
    // text window. The walk yields: a window met earlier may be gone by its
    // end.
    QPointer<QWidget> candidate;
    for (int i = fw::Windows::WindowCount() - 1; i >= 0; --i) {
        fw::Yield();
        QWidget *const window = fw::Windows::Window(i);
        if (window != this && qobject_cast<TextWindow *>(window))
            candidate = window;
    }
    if (candidate)
        move(candidate->x() + kCascadeStep, candidate->y() + kCascadeStep);
}

void TextWindow::takeReport(const fw::BetweenSteps &between)
{
    fw::StyledTextBuilder copy(std::exchange(m_report, {}), between);
    if (!copy.IsWhole())
        return;
    // The window's own changes here leave no marker, not even for a moment.
    m_takingReport = true;
    m_textField->SetStyledText(std::move(copy));
    m_textField->setReadOnly(false);
    m_scroller->setEnabled(true);
    // Four lines or more: only so many need laying out to tell.
    if (m_textField->LineCountUpTo(4) > 3) {
        m_textField->SetSelection(0, m_textField->CharPosAtLineNum(2));
        m_textField->ReplaceSelection(QString());
    }
    // The window's text begins here: Undo does not bring the lines back.
    m_textField->document()->clearUndoRedoStacks();
    m_takingReport = false;
    SetCloseButtonMarker(false);
    RefreshScrollbar();
}

void TextWindow::TextField_TextChange()
{
    if (!m_takingReport)
        SetCloseButtonMarker(true);
    RefreshScrollbar();
}

bool TextWindow::TextField_MouseWheel(int, int, int, int deltaY)
{
    m_scroller->setValue(m_scroller->value() + deltaY);
    return false;
}

void TextWindow::Scroller_ValueChanged()
{
    m_scrollingField = true;
    m_textField->SetScrollPosition(m_scroller->value());
    m_scrollingField = false;
}

bool TextWindow::MI_Close_Action()
{
    close();
    return false;
}

void TextWindow::SetCloseButtonMarker(bool modified)
{
    setWindowModified(modified);
}

void TextWindow::RefreshScrollbar()
{
    // The lines in view, counted from the first one shown: the line at the
    // bottom edge alone would count the lines scrolled past too.
    const int visible = m_textField->LineNumAtXY(1, m_textField->height()) - m_textField->ScrollPosition();
    // A text not laid out whole yet: its end as far as can be told, until the
    // layout gets there.
    m_textField->LineCountUpTo(kLinesLaidOutForTheRange);
    const bool estimated = !m_textField->IsLaidOut();
    const int lastLine = estimated ? m_textField->EstimatedLineCount() - 1
                                   : m_textField->LineNumAtCharPos(m_textField->TextLength());
    m_scroller->setMinimum(0);
    m_scroller->setMaximum(lastLine - visible + 2);
    m_scroller->setPageStep(visible);
    if (m_followTheEnd) {
        m_scroller->setValue(m_scroller->maximum());
        m_followTheEnd = estimated;
    }
    // The field went further down than the old range let the bar follow
    // (a narrower window wraps into more lines): the bar catches up.
    if (const int top = m_textField->ScrollPosition(); m_scroller->value() < top) {
        const QSignalBlocker blocker(m_scroller);
        m_scroller->setValue(top);
    }
}

void TextWindow::followField()
{
    // The field scrolled by itself (to keep the caret in view): the scroll
    // bar shows where it is now, without moving it back to a line's top.
    if (m_scrollingField)
        return;
    const QSignalBlocker blocker(m_scroller);
    m_scroller->setValue(m_textField->ScrollPosition());
}

bool TextWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textField->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        m_wheelRemainder += wheel->angleDelta().y();
        const int lines = m_wheelRemainder * QApplication::wheelScrollLines() / kWheelNotch;
        m_wheelRemainder -= lines * kWheelNotch / std::max(QApplication::wheelScrollLines(), 1);
        const QPoint at = wheel->position().toPoint();
        // A turn away from the user scrolls up: a negative line delta.
        TextField_MouseWheel(at.x(), at.y(), 0, -lines);
        // The field follows the scroll bar, never the wheel by itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TextWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
    RefreshScrollbar();
}
