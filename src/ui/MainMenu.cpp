#include "MainMenu.h"

#include "SingleWindow.h"
#include "core/TT.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

MainMenu *MainMenu::Instance()
{
    return SingleWindow<MainMenu>();
}

namespace {

QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                 const QKeySequence &shortcut = {})
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

} // namespace

MainMenu::MainMenu()
    : QMenuBar(nullptr)
    , m_editMenu(addMenu(TT::MM_EditMenu()))
{
    setObjectName(QStringLiteral("MainMenu"));
    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    addItem(m_editMenu, QStringLiteral("EditCut"), TT::MM_Cut(), QKeySequence::Cut);
    addItem(m_editMenu, QStringLiteral("EditCopy"), TT::MM_Copy(), QKeySequence::Copy);
    addItem(m_editMenu, QStringLiteral("EditPaste"), TT::MM_Paste(), QKeySequence::Paste);
    addItem(m_editMenu, QStringLiteral("EditClear"), TT::MM_Delete());
    m_editMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu0"));
    addItem(m_editMenu, QStringLiteral("EditSelectAll"), TT::MM_SelectAll(), QKeySequence::SelectAll);
    m_about = addItem(m_editMenu, QStringLiteral("MI_About"), TT::LIC_AboutApp());
    m_about->setMenuRole(QAction::AboutRole);
    m_editMenu->addSeparator()->setObjectName(QStringLiteral("MI_AppleMenuSep"));
}
