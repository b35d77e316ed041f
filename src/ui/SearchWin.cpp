#include "SearchWin.h"

#include "MainMenu.h"
#include "Pictures.h"
#include "ProgressWheel.h"
#include "SingleWindow.h"
#include "TitleStrip.h"
#include "dictionary/DIC.h"
#include "framework/ContextualMenu.h"
#include "framework/Desktop.h"
#include "search/PMC.h"
#include "sources/SSC.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QWindow>

#include <utility>

SearchWin *SearchWin::Instance()
{
    return SingleWindow<SearchWin>();
}

SearchWin::SearchWin()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_userInput(new QLineEdit(this))
    , m_progressWheel(new ::ProgressWheel(this))
    , m_winTitleFake(new TitleStrip(this))
{
    setObjectName(QStringLiteral("SearchWin"));
    setWindowTitle(QStringLiteral("Vocabularista"));
    setFixedSize(300, 46);

    m_userInput->setObjectName(QStringLiteral("UserInput"));
    m_userInput->setGeometry(5, 20, 269, 22);
    QPalette palette = m_userInput->palette();
    palette.setColor(QPalette::Text, QColor(200, 0, 0));
    palette.setColor(QPalette::Base, Qt::white);
    m_userInput->setPalette(palette);
    m_userInput->installEventFilter(this);
    connect(m_userInput, &QLineEdit::textChanged, this, [this] { UserInput_TextChange(); });

    m_progressWheel->setObjectName(QStringLiteral("ProgressWheel"));
    m_progressWheel->setGeometry(279, 23, 16, 16);
    m_progressWheel->setVisible(false);

    m_winTitleFake->setObjectName(QStringLiteral("WinTitleFake"));
    m_winTitleFake->SetBackdrop(&Pictures::WinTitle);
    m_winTitleFake->setGeometry(0, 1, 300, 16);
    m_winTitleFake->setEnabled(false);

    m_searchTimer.SetPeriod(kSearchDelay);
    m_searchTimer.SetAction([this] { SearchTimer_Action(); });
    m_finishedSoundexSearchTimer.SetPeriod(kFinishedSoundexDelay);
    m_finishedSoundexSearchTimer.SetAction([this] { FinishedSoundexSearchTimer_Action(); });
    m_refreshLaterTimer.SetPeriod(kRefreshLaterDelay);
    m_refreshLaterTimer.SetAction([this] { RefreshLaterTimer_Action(); });
    m_socketTimeOut.SetPeriod(kSocketTimeOut);
    m_socketTimeOut.SetAction([this] { SocketTimeOut_Action(); });
    m_synonymSearchThread.SetBody(&PMC::SynonymSearchThread_Run);
    m_fragmentSearchThread.SetBody(&PMC::FragmentSearchThread_Run);
    m_soundexSearchThread.SetBody(&PMC::SoundexSearchThread_Run);

    MainMenu::Instance()->AttachTo(*this);
    MainMenu::Instance()->AddEditField(*m_userInput);
}

QString SearchWin::KeyOf(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const int key = event.key();
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
    case Qt::Key_Menu:
        return {};
    case Qt::Key_Home:
        return QString(QChar(1));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_End:
        return QString(QChar(4));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(9));
    case Qt::Key_PageUp:
        return QString(QChar(11));
    case Qt::Key_PageDown:
        return QString(QChar(12));
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Delete:
        return QString(QChar(127));
    default:
        break;
    }
    // Dead keys type nothing yet; their character arrives composed.
    if (key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay)
        return {};
    // A key without text of its own (a function key, say) is still a key:
    // one outside the alphabet.
    return event.text().isEmpty() ? QString(QChar(16)) : event.text();
}

void SearchWin::StartSearchWait(fw::Timer &searchTimer)
{
    searchTimer.SetMode(fw::Timer::ModeOff);
    searchTimer.SetPeriod(kSearchDelay);
    searchTimer.SetMode(fw::Timer::ModeSingle);
}

void SearchWin::SearchOrRetry(fw::Timer &searchTimer)
{
    if (PMC::IsAnySearchRunning()) {
        PMC::SearchAbort();
        searchTimer.SetPeriod(kRetryDelay);
        searchTimer.SetMode(fw::Timer::ModeSingle);
        return;
    }
    searchTimer.SetPeriod(kSearchDelay);
    PMC::SearchNow();
}

void SearchWin::UserInput_TextChange()
{
    StartSearchWait(m_searchTimer);
    // Every search ends by asking the spell checker for guesses: their
    // dictionary loads while the user types, hidden by the typing pause.
    SSC::PrepareGuesses();
}

bool SearchWin::UserInput_KeyDown(const QString &key)
{
    if (!key.isEmpty()) {
        const char16_t code = key.front().unicode();
        if (code == 8 || code == 28 || code == 29 || code == 127)
            return false;
        if (PMC::kWordAlphabet.contains(key))
            return false;
    }
    fw::Desktop::Beep();
    return true;
}

bool SearchWin::UserInput_ConstructContextualMenu(QMenu &base, int, int)
{
    PMC::ConstructContextualMenu(base, m_userInput->text(), true);
    return true;
}

bool SearchWin::UserInput_ContextualMenuAction(const QString &itemText)
{
    PMC::DoContextualMenu(itemText, m_userInput->text());
    return false;
}

void SearchWin::SearchTimer_Action()
{
    SearchOrRetry(m_searchTimer);
}

void SearchWin::RefreshLaterTimer_Action()
{
    PMC::RefreshReport();
}

void SearchWin::SocketTimeOut_Action()
{
    if (PMC::gULBaseformSearchRunning) {
        if (DIC::gUL_Baseform && DIC::gUL_Baseform->IsConnected())
            DIC::gUL_Baseform->Close();
        PMC::FinishedULBaseformSearch(true, false, QString(), false);
    }
    if (PMC::gWordNetSearchRunning) {
        if (DIC::gWordNet && DIC::gWordNet->IsConnected())
            DIC::gWordNet->Close();
        PMC::FinishedWordNetSearch(true, false, QString());
    }
}

void SearchWin::FinishedSoundexSearchTimer_Action()
{
    PMC::FinishedSoundexSearch();
}

void SearchWin::Open()
{
    QPixmap (*edition)() = nullptr;
    if (DIC::IsDE())
        edition = &Pictures::WinTitleDE;
    else if (DIC::IsEN())
        edition = &Pictures::WinTitleEN;
    // The neutral picture stays where the edition's is missing.
    if (edition) {
        m_winTitleFake->SetBackdrop([edition] {
            const QPixmap picture = edition();
            return picture.isNull() ? Pictures::WinTitle() : picture;
        });
    }
    m_iconAfterPaint = true;
}

void SearchWin::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Every window of the program, message boxes included, shows the icon
    // of the About box in task bars and window lists. Nothing in the window
    // shows it: it is made once the window has been painted.
    if (std::exchange(m_iconAfterPaint, false)) {
        QTimer::singleShot(0, this, [] {
            if (const QPixmap icon = Pictures::EditionIcon(); !icon.isNull())
                QApplication::setWindowIcon(QIcon(icon));
        });
    }
}

QString SearchWin::UserInputText() const
{
    return m_userInput->text();
}

void SearchWin::SetUserInputText(const QString &text)
{
    m_userInput->setText(text);
}

void SearchWin::SetUserInputTextColor(const QColor &color)
{
    QPalette palette = m_userInput->palette();
    palette.setColor(QPalette::Text, color);
    m_userInput->setPalette(palette);
}

int SearchWin::UserInputSelStart() const
{
    return m_userInput->hasSelectedText() ? m_userInput->selectionStart() : m_userInput->cursorPosition();
}

int SearchWin::UserInputSelLength() const
{
    return m_userInput->selectionLength();
}

void SearchWin::SetUserInputSelection(int start, int length)
{
    m_userInput->setSelection(start, length);
}

namespace {

// The drawer is part of the search window to the user: while it has the
// keyboard, the focus of the search window is the report's, not the field's.
bool drawerIsActive(const QWidget *searchWin)
{
    const QWidget *active = QApplication::activeWindow();
    return active && active != searchWin && active->parentWidget() == searchWin;
}

// Whether the program may set where its windows stand; Wayland keeps that
// to the compositor.
bool clientPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

bool SearchWin::UserInputHasFocus() const
{
    return focusWidget() == m_userInput && !drawerIsActive(this);
}

void SearchWin::FocusUserInput()
{
    m_userInput->setFocus();
    if (drawerIsActive(this))
        activateWindow();
}

void SearchWin::SetProgressWheelVisible(bool visible)
{
    m_progressWheel->setVisible(visible);
}

bool SearchWin::ProgressWheelVisible() const
{
    return m_progressWheel->isVisibleTo(this);
}

void SearchWin::BringToFront()
{
    raise();
    activateWindow();
    // The click that activates the program may be the one that opened a
    // contextual menu; the menu stays above the window it belongs to.
    if (QWidget *const popup = QApplication::activePopupWidget())
        popup->raise();
}

bool SearchWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_userInput) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const QString key = KeyOf(*static_cast<QKeyEvent *>(event));
            // Keys that type nothing by themselves pass unfiltered.
            if (key.isEmpty())
                break;
            return UserInput_KeyDown(key);
        }
        case QEvent::ContextMenu: {
            const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            showUserInputMenu(menuEvent->pos(), menuEvent->globalPos());
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchWin::showUserInputMenu(const QPoint &localPos, const QPoint &globalPos)
{
    fw::ShowContextualMenu(
        m_userInput, globalPos,
        [&](QMenu &menu) { return UserInput_ConstructContextualMenu(menu, localPos.x(), localPos.y()); },
        [this](const QString &caption) { UserInput_ContextualMenuAction(caption); });
}

void SearchWin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The edition is chosen by the time the window is first shown.
    if (!m_opened) {
        m_opened = true;
        Open();
    }
}

void SearchWin::mousePressEvent(QMouseEvent *event)
{
    if (!m_winTitleFake->geometry().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::RightButton) {
        MainMenu::Instance()->Popup()->exec(event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        // The window follows the mouse itself, so that every step is a move
        // of its own that the drawer follows: a window manager's move (that
        // of openbox, say) reports the new place only once the drag ends.
        // Only where no program may place its windows does the compositor
        // move it.
        QWindow *const handle = windowHandle();
        if (!clientPlacesWindows() && handle && handle->startSystemMove()) {
            event->accept();
            return;
        }
        m_dragging = true;
        m_dragOffset = event->globalPosition().toPoint() - pos();
    }
    event->accept();
}

void SearchWin::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void SearchWin::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
