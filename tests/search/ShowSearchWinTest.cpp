#include "framework/Desktop.h"
#include "search/PMC.h"
#include "ui/SearchWin.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

// The search window opens at the top right of the main screen, two pixels
// from its right edge, with the search field focused.
TEST(PMCShowSearchWin, PlacesShowsAndFocuses)
{
    SearchWin *const window = SearchWin::Instance();
    ASSERT_FALSE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(300, 46));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));

    PMC::ShowSearchWin();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(fw::Desktop::ScreenGeometry().width() - 300 - 2, 24));
    EXPECT_EQ(window->focusWidget(), window->UserInput());

    window->hide();
}
