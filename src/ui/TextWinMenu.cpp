#include "TextWinMenu.h"

#include "MenuItems.h"
#include "SingleWindow.h"
#include "TextWindow.h"
#include "core/TT.h"
#include "framework/StyledTextField.h"
#include "framework/Windows.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

TextWinMenu *TextWinMenu::Instance()
{
    return SingleWindow<TextWinMenu>();
}

namespace {

// The text window the command is meant for: the active one, or else the
// frontmost one.
TextWindow *frontmostTextWindow()
{
    if (auto *active = qobject_cast<TextWindow *>(QApplication::activeWindow()))
        return active;
    return qobject_cast<TextWindow *>(fw::Windows::Window(0));
}

// The text window whose menu bar shows the menu now, or else the one the
// command is meant for. The menus are shared by all bars, and while one is
// open the keyboard belongs to it, not to any window's field.
TextWindow *textWindowShowing(const QMenu &menu)
{
    for (QWidget *const window : QApplication::topLevelWidgets()) {
        auto *const textWindow = qobject_cast<TextWindow *>(window);
        if (textWindow && textWindow->MenuBar().activeAction() == menu.menuAction())
            return textWindow;
    }
    return frontmostTextWindow();
}

} // namespace

TextWinMenu::TextWinMenu()
    : m_fileMenu(std::make_unique<QMenu>(TT::MM_FileMenu()))
    , m_editMenu(std::make_unique<QMenu>(TT::MM_EditMenu()))
    , m_helpMenu(std::make_unique<QMenu>(TT::MM_HelpMenu()))
{
    setObjectName(QStringLiteral("TextWinMenu"));

    m_fileMenu->setObjectName(QStringLiteral("FileMenu"));
    m_close = MenuItems::AddItem(*m_fileMenu, *this, QStringLiteral("MI_Close"), TT::MM_Close(),
                                 QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(m_close, &QAction::triggered, this, [] {
        if (TextWindow *window = frontmostTextWindow())
            window->MI_Close_Action();
    });
    MenuItems::AddSeparator(*m_fileMenu, *this);
    m_quit = MenuItems::AddQuitItem(*m_fileMenu, *this);

    m_editMenu->setObjectName(QStringLiteral("EditMenu"));
    const MenuItems::EditTarget editField = [menu = m_editMenu.get()]() -> QWidget * {
        TextWindow *const window = textWindowShowing(*menu);
        return window ? &window->TextField() : nullptr;
    };
    MenuItems::AddEditItems(*m_editMenu, *this, editField);
    MenuItems::EnableWhileOpen(*m_editMenu, editField);

    m_helpMenu->setObjectName(QStringLiteral("HelpMenu"));
    m_about = MenuItems::AddAboutItem(*m_helpMenu, *this);
    MenuItems::AddSeparator(*m_helpMenu, *this, QStringLiteral("MI_AppleMenuSep"));
}

TextWinMenu::~TextWinMenu() = default;

QMenuBar *TextWinMenu::CreateBar(QWidget &window) const
{
    auto *bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("TextWinMenuBar"));
    bar->addMenu(m_fileMenu.get());
    bar->addMenu(m_editMenu.get());
    bar->addMenu(m_helpMenu.get());
    return bar;
}
