#include "MainMenu.h"

#include "MenuItems.h"
#include "SingleWindow.h"
#include "core/TT.h"

#include <QAction>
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
    MenuItems::AddEditItems(*m_editMenu, *this);

    m_popup->setObjectName(QStringLiteral("MainMenuPopup"));
    m_popup->addActions(m_editMenu->actions());
    MenuItems::AddSeparator(*m_popup, *this);
    m_about = MenuItems::AddAboutItem(*m_popup, *this);
    m_aboutSeparator = MenuItems::AddSeparator(*m_popup, *this, QStringLiteral("MI_AppleMenuSep"));
    MenuItems::AddQuitItem(*m_popup, *this);

    MenuItems::EnableWhileOpen(*m_popup);
}

MainMenu::~MainMenu() = default;

void MainMenu::AttachTo(QWidget &window) const
{
    for (QAction *action : m_popup->actions()) {
        if (!action->shortcut().isEmpty())
            window.addAction(action);
    }
}
