#include "framework/StyledTextField.h"
#include "ui/ProgressWheel.h"
#include "ui/ResultWin.h"
#include "ui/SearchWin.h"
#include "ui/TitleStrip.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The search window as the user first sees it: the title strip above the
// field, the field wide enough for a long word, the wheel beside the field
// and hidden until a search runs; nothing overlaps, nothing is cut off.
TEST(StartupWindows, SearchWinShowsItsControlsWhole)
{
    SearchWin *const window = SearchWin::Instance();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vocabularista"));
    const QRect field = window->UserInput()->geometry();
    const QRect wheel = window->ProgressWheel()->geometry();
    const QRect title = window->WinTitleFake()->geometry();
    for (const QRect &control : {field, wheel, title})
        EXPECT_TRUE(window->rect().contains(control)) << control.x() << "," << control.y();
    EXPECT_FALSE(field.intersects(wheel));
    EXPECT_FALSE(field.intersects(title));
    EXPECT_LT(title.bottom(), field.top());
    EXPECT_LT(field.right(), wheel.left());

    const QFontMetrics metrics(window->UserInput()->font());
    EXPECT_LT(metrics.horizontalAdvance(QStringLiteral("Donaudampfschifffahrt")), field.width());
    EXPECT_LE(metrics.height(), field.height());
    EXPECT_FALSE(window->ProgressWheel()->isVisibleTo(window));
}

// The drawer starts hidden, and its report cannot be typed into.
TEST(StartupWindows, ResultWinIsAHiddenReadOnlyDrawer)
{
    ResultWin *const drawer = ResultWin::Instance();
    EXPECT_FALSE(drawer->isVisible());
    fw::StyledTextField &report = drawer->ResultField();
    report.SetText(QStringLiteral("Haus"));
    report.SetSelection(4, 0);
    QTest::keyClicks(&report, QStringLiteral("e"));
    QTest::keyClick(&report, Qt::Key_Backspace);
    EXPECT_EQ(report.Text(), QStringLiteral("Haus"));
}
