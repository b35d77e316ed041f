#include "MainMenu.h"

#include "MenuItems.h"
#include "SingleWindow.h"
#include "core/TT.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QFocusEvent>
#include <QMenu>
#include <QWidget>

MainMenu *MainMenu::Instance()
{
    return SingleWindow<MainMenu>();
}

MainMenu::MainMenu()
    : m_editMenu(std::make_unique<QMenu>(TT::MM_EditMenu()))
    , m_popup(std::make_unique<QMenu>())
{
    setObjectName(QStringLiteral("MainMenu"));
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    const MenuItems::EditTarget editField = [this] { return EditField(); };
    MenuItems::AddEditItems(*m_editMenu, *this, editField);

    m_popup->setObjectName(QStringLiteral("MainMenuPopup"));
    m_popup->addActions(m_editMenu->actions());
    MenuItems::AddSeparator(*m_popup, *this);
    m_about = MenuItems::AddAboutItem(*m_popup, *this);
    m_aboutSeparator = MenuItems::AddSeparator(*m_popup, *this, QStringLiteral("MI_AppleMenuSep"));
    MenuItems::AddQuitItem(*m_popup, *this);

    MenuItems::EnableWhileOpen(*m_popup, editField);
}

MainMenu::~MainMenu() = default;

void MainMenu::AttachTo(QWidget &window) const
{
    for (QAction *action : m_popup->actions()) {
        if (!action->shortcut().isEmpty())
            window.addAction(action);
    }
}

void MainMenu::AddEditField(QWidget &field)
{
    m_editFields.append(&field);
    field.installEventFilter(this);
    // A scrolling field gets its clicks through its viewport.
    if (auto *scrolling = qobject_cast<QAbstractScrollArea *>(&field))
        scrolling->viewport()->installEventFilter(this);
}

QWidget *MainMenu::EditField() const
{
    if (m_lastEditField)
        return m_lastEditField;
    for (const QPointer<QWidget> &field : m_editFields) {
        if (field)
            return field;
    }
    return nullptr;
}

bool MainMenu::eventFilter(QObject *watched, QEvent *event)
{
    bool worksIn = false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        // A field that gets the keyboard back with its window, or when a
        // menu closes, is not one the user turned to.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        worksIn = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        worksIn = true;
        break;
    default:
        break;
    }
    if (worksIn) {
        auto *const widget = static_cast<QWidget *>(watched);
        m_lastEditField = m_editFields.contains(widget) ? widget : widget->parentWidget();
    }
    return QObject::eventFilter(watched, event);
}
