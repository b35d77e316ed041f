#include "framework/StyledTextField.h"
#include "ui/AboutWindow.h"
#include "ui/MainMenu.h"
#include "ui/ProgressWheel.h"
#include "ui/ResultWin.h"
#include "ui/SearchWin.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

TEST(StartupWindows, SearchWinHasItsControlsWhereOthersLookForThem)
{
    SearchWin *const window = SearchWin::Instance();
    EXPECT_EQ(SearchWin::Instance(), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vocabularista"));
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("UserInput")), window->UserInput());
    EXPECT_EQ(window->UserInput()->geometry(), QRect(5, 20, 269, 22));
    EXPECT_EQ(window->findChild<ProgressWheel *>(QStringLiteral("ProgressWheel")), window->ProgressWheel());
    EXPECT_EQ(window->ProgressWheel()->geometry(), QRect(279, 23, 16, 16));
    EXPECT_FALSE(window->ProgressWheel()->isVisibleTo(window));
}

TEST(StartupWindows, ResultWinIsAHiddenDrawerWithItsField)
{
    ResultWin *const drawer = ResultWin::Instance();
    EXPECT_FALSE(drawer->isVisible());
    EXPECT_EQ(drawer->size(), QSize(270, 100));
    EXPECT_EQ(drawer->maximumSize(), QSize(270, 32000));
    EXPECT_EQ(drawer->findChild<fw::StyledTextField *>(QStringLiteral("ResultField")), &drawer->ResultField());
    EXPECT_TRUE(drawer->ResultField().isReadOnly());
    EXPECT_EQ(drawer->ResultField().TextSize(), 11);
}

TEST(StartupWindows, MainMenuCarriesTheAboutItem)
{
    MainMenu *const menu = MainMenu::Instance();
    EXPECT_EQ(menu->findChild<QAction *>(QStringLiteral("MI_About")), menu->MI_About());
    EXPECT_EQ(menu->MI_About()->text(), QStringLiteral("About Vocabularista"));
    EXPECT_EQ(menu->EditMenu()->title(), QStringLiteral("&Edit"));
}

TEST(StartupWindows, AboutWindowIsOneAtATime)
{
    AboutWindow *const about = AboutWindow::Instance();
    EXPECT_EQ(AboutWindow::Instance(), about);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Vocabularista"));
    EXPECT_EQ(about->size(), QSize(400, 470));
    EXPECT_EQ(about->CopyrightInfo()->geometry(), QRect(20, 186, 360, 37));
    about->close();
}
