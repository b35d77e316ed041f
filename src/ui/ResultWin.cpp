#include "ResultWin.h"

#include "MainMenu.h"
#include "SearchWin.h"
#include "SingleWindow.h"
#include "core/TT.h"
#include "framework/Desktop.h"
#include "framework/ContextualMenu.h"
#include "framework/StyledTextField.h"
#include "framework/Thread.h"
#include "search/PMC.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// A second click within this many ticks is a double click.
constexpr qint32 kDoubleClickTicks = 30;

// The characters that end a clickable text between parentheses, and those
// that end a word. The blank is in neither: a word may hold blanks.
constexpr QStringView kCommandDelimiters = u"()\n\f\r\t\"";
constexpr QStringView kWordDelimiters = u"/:,\n\f\r\t\"";

// The nearest delimiter before the position, or -1. Yields once per
// character, as every loop of the program does.
int delimiterBefore(const QString &text, int position, QStringView delimiters)
{
    for (int i = position - 1; i >= 0; --i) {
        fw::Yield();
        if (delimiters.contains(text.at(i)))
            return i;
    }
    return -1;
}

// The first delimiter at or after the position, or -1.
int delimiterFrom(const QString &text, int position, QStringView delimiters)
{
    for (int i = std::max(position, 0); i < text.size(); ++i) {
        if (delimiters.contains(text.at(i)))
            return i;
    }
    return -1;
}

} // namespace

ResultWin *ResultWin::Instance()
{
    return SingleWindow<ResultWin>();
}

ResultWin::ResultWin()
    : QWidget(SearchWin::Instance(), Qt::Tool | Qt::FramelessWindowHint)
    , m_resultField(new fw::StyledTextField(this))
{
    setObjectName(QStringLiteral("ResultWin"));
    setWindowTitle(TT::WIN_Result());
    resize(270, 100);
    setMinimumSize(270, 100);
    setMaximumSize(270, 32000);
    // Showing the report must not take the keyboard from the search field.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_resultField->setObjectName(QStringLiteral("ResultField"));
    // Its place before the layout first runs: a report may be laid out in it
    // while the drawer has never been shown.
    m_resultField->setGeometry(0, 0, 270, 100);
    m_resultField->setReadOnly(true);
    m_resultField->setUndoRedoEnabled(false);
    m_resultField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_resultField->SetTextSize(11);
    QPalette palette = m_resultField->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    m_resultField->setPalette(palette);
    m_resultField->viewport()->setCursor(Qt::PointingHandCursor);
    m_resultField->viewport()->installEventFilter(this);
    m_resultField->installEventFilter(this);

    // The field follows the drawer's size on all four sides.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_resultField);

    parentWidget()->installEventFilter(this);
    MainMenu::Instance()->AttachTo(*this);
    MainMenu::Instance()->AddEditField(*m_resultField);
}

void ResultWin::ShowAsDrawer()
{
    followSearchWin();
    show();
    resize(width(), m_height);
}

void ResultWin::followSearchWin()
{
    const QRect parent = parentWidget()->frameGeometry();
    move(parent.left() + (parent.width() - width()) / 2, parent.top() + parent.height());
}

void ResultWin::SetHeight(int height)
{
    m_height = std::clamp(height, minimumHeight(), maximumHeight());
    resize(width(), m_height);
    // A hidden drawer lays out its field only when shown; the report reads
    // the field's size before that.
    m_resultField->resize(width(), m_height);
}

bool ResultWin::ResultField_MouseDown(int x, int y, bool contextual, bool shift)
{
    if (PMC::IsAnySearchRunning())
        return true;

    fw::StyledTextField &field = *m_resultField;
    if (qint32(fw::Desktop::Ticks() - gDoubleClick) < kDoubleClickTicks) {
        if (!gCommand.isEmpty()) {
            PMC::HandleClickCommand(gCommand);
        } else {
            const QString selected = field.SelText();
            SearchWinControls *const searchWin = SearchWinControls::Instance();
            if (!selected.isEmpty() && searchWin) {
                searchWin->SetUserInputText(selected);
                searchWin->SetUserInputSelection(int(selected.size()), 0);
            }
        }
    } else {
        clickAt(field.CharPosAtXY(x, y), contextual, shift);
    }

    if (contextual) {
        fw::DoEvents(30);
        return false;
    }
    if (!gLastWord.isEmpty() || !gCommand.isEmpty())
        gDoubleClick = fw::Desktop::Ticks();
    return true;
}

void ResultWin::clickAt(int position, bool contextual, bool shift)
{
    fw::StyledTextField &field = *m_resultField;
    if (field.IsBold(position, 1) || field.IsItalic(position, 1)) {
        gLastWord.clear();
        gCommand.clear();
        return;
    }

    const QString text = field.Text();
    const int opening = delimiterBefore(text, position, kCommandDelimiters);
    if (opening >= 0 && text.at(opening) == u'(') {
        const int closing = delimiterFrom(text, position, kCommandDelimiters);
        if (closing >= 0 && text.at(closing) == u')') {
            gCommand = text.mid(opening, closing - opening + 1);
            gLastWord.clear();
            return;
        }
    }
    gCommand.clear();

    const int end = delimiterFrom(text, position, kWordDelimiters);
    const int last = end >= 0 ? end - 1 : int(text.size()) - 1;
    int first = delimiterBefore(text, position, kWordDelimiters) + 1;
    // After a delimiter one blank is skipped: the one after a comma.
    if (first > 0 && first < text.size() && text.at(first) == u' ')
        ++first;
    const int length = std::max(last - first + 1, 0);
    const QString word = text.mid(first, length);

    field.SetSelection(first, length);
    field.setFocus();
    if (contextual) {
        gLastSelStart = first;
        gLastSelLength = length;
    } else if (shift) {
        // Also onto an empty clipboard, which then begins with the blank.
        fw::Desktop::SetClipboardText(fw::Desktop::ClipboardText() + u' ' + word);
    } else {
        fw::Desktop::SetClipboardText(word);
    }
    gLastWord = word;
}

bool ResultWin::ResultField_ConstructContextualMenu(QMenu &base, int, int)
{
    PMC::ConstructContextualMenu(base, gLastWord, false);
    m_resultField->SetSelection(gLastSelStart, gLastSelLength);
    return true;
}

bool ResultWin::ResultField_ContextualMenuAction(const QString &itemText)
{
    PMC::DoContextualMenu(itemText, gLastWord);
    return false;
}

void ResultWin::contextualClick(const QPoint &localPos, const QPoint &globalPos, bool shift)
{
    if (ResultField_MouseDown(localPos.x(), localPos.y(), true, shift))
        return;
    fw::ShowContextualMenu(
        m_resultField, globalPos,
        [&](QMenu &menu) { return ResultField_ConstructContextualMenu(menu, localPos.x(), localPos.y()); },
        [this](const QString &caption) { ResultField_ContextualMenuAction(caption); });
}

bool ResultWin::handleFieldMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Qt reports a quick second press as a double click; the click
        // logic times double clicks itself, so both are a mouse-down.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The click logic works in the field's coordinates, not its viewport's.
        const QPoint at = m_resultField->viewport()->mapTo(m_resultField, mouse->position().toPoint());
        const bool shift = mouse->modifiers().testFlag(Qt::ShiftModifier);
        if (mouse->button() == Qt::LeftButton)
            ResultField_MouseDown(at.x(), at.y(), false, shift);
        else if (mouse->button() == Qt::RightButton)
            contextualClick(at, mouse->globalPosition().toPoint(), shift);
        return true;
    }
    // The field's own selecting by dragging would undo what a click chose.
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

bool ResultWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Move && isVisible()) {
            followSearchWin();
            // The height its report asks for within the space now under the
            // window, at once: cut where the space is short (a window manager
            // would push a drawer that reaches past the screen's bottom up
            // over the search field), back to its own where there is room
            // again. A build under way sets the height itself when it is done.
            if (!PMC::gRefreshReportRunning)
                SetHeight(PMC::DrawerHeightForReport());
        }
        else if (event->type() == QEvent::Hide)
            hide();
    } else if (watched == m_resultField->viewport()) {
        if (handleFieldMouse(event))
            return true;
    }
    if ((watched == m_resultField || watched == m_resultField->viewport())
        && event->type() == QEvent::ContextMenu) {
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        // The right button was handled when pressed; the Menu key picks the
        // word at the caret.
        if (menuEvent->reason() != QContextMenuEvent::Mouse) {
            const QRect caret = m_resultField->cursorRect();
            const QPoint at = m_resultField->viewport()->mapTo(m_resultField, caret.center());
            contextualClick(at, m_resultField->mapToGlobal(at), false);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
