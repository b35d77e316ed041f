#include "PMC.h"

#include "core/App.h"
#include "framework/Desktop.h"

#include <QWidget>

namespace PMC {

void ShowSearchWin()
{
    App *const app = App::Instance();
    if (app && app->subsystems.searchWin)
        ShowSearchWin(app->subsystems.searchWin());
}

void ShowSearchWin(QWidget *searchWin)
{
    if (!searchWin)
        return;
    searchWin->move(fw::Desktop::ScreenGeometry().width() - searchWin->width() - 2, 24);
    searchWin->show();
    QWidget *const userInput = searchWin->findChild<QWidget *>(QStringLiteral("UserInput"));
    if (userInput && searchWin->focusWidget() != userInput)
        userInput->setFocus();
}

} // namespace PMC
