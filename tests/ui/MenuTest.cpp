#include "framework/StyledTextField.h"
#include "support/EventLoopWaits.h"
#include "support/QStringPrinting.h"
#include "support/TestApp.h"
#include "ui/MainMenu.h"
#include "ui/MenuItems.h"
#include "ui/ResultWin.h"
#include "ui/SearchWin.h"
#include "ui/TextWinMenu.h"
#include "ui/TextWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct Item
{
    QString name;
    QString caption; // "-" for a separator
    QKeySequence shortcut;
};

const Item kEditItems[] = {
    {QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X"))},
    {QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C"))},
    {QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V"))},
    {QStringLiteral("EditClear"), QStringLiteral("Delete"), {}},
    {QStringLiteral("UntitledMenu0"), QStringLiteral("-"), {}},
    {QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"), QKeySequence(QStringLiteral("Ctrl+A"))},
};

void expectItems(const QMenu &menu, const QList<Item> &expected)
{
    const QList<QAction *> actions = menu.actions();
    ASSERT_EQ(actions.size(), expected.size()) << qPrintable(menu.objectName());
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        const QAction *action = actions.at(i);
        if (!expected.at(i).name.isEmpty()) {
            EXPECT_EQ(action->objectName(), expected.at(i).name);
        }
        EXPECT_EQ(action->isSeparator() ? QStringLiteral("-") : action->text(), expected.at(i).caption);
        EXPECT_EQ(action->shortcut(), expected.at(i).shortcut);
    }
}

QList<Item> editItems()
{
    return {std::begin(kEditItems), std::end(kEditItems)};
}

// Shows the window and gives it the keyboard. The offscreen platform keeps
// a hidden window as its focus window, so showing that window again raises
// no activation: the widgets are told directly then.
void activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    if (!WaitUntil([window] { return QApplication::activeWindow() == window; }, 500))
        QApplication::setActiveWindow(window);
    ASSERT_EQ(QApplication::activeWindow(), window);
}

class RecordingSubsystems : public IdleSubsystems
{
public:
    void ShowAboutWindow() override { ++aboutBoxes; }
    int aboutBoxes = 0;
};

// Records the start of quitting and cancels it, so that the test process
// goes on.
class CancelledQuitApp : public App
{
public:
    using App::App;
    bool CancelClose() override
    {
        quitAsked = true;
        return true;
    }
    bool quitAsked = false;
};

} // namespace

// The search window's popup: the Edit menu's items, then About and Quit.
TEST(MenuTest, MainMenuPopupItems)
{
    const MainMenu *menu = MainMenu::Instance();
    EXPECT_EQ(menu->EditMenu()->title(), QStringLiteral("&Edit"));
    expectItems(*menu->EditMenu(), editItems());
    expectItems(*menu->Popup(), editItems() + QList<Item>{
        {{}, QStringLiteral("-"), {}},
        {QStringLiteral("MI_About"), QStringLiteral("About Vocabularista"), {}},
        {QStringLiteral("MI_AppleMenuSep"), QStringLiteral("-"), {}},
        {QStringLiteral("MI_Quit"), QStringLiteral("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q"))},
    });
}

// A text window's bar: File with Close Window and Quit, Edit, Help with About.
TEST(MenuTest, TextWinMenuBar)
{
    auto *window = new TextWindow;
    const QList<QAction *> menus = window->MenuBar().actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus.at(0)->text(), QStringLiteral("&File"));
    EXPECT_EQ(menus.at(1)->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(menus.at(2)->text(), QStringLiteral("&Help"));

    const TextWinMenu *menu = TextWinMenu::Instance();
    expectItems(*menu->FileMenu(), {
        {QStringLiteral("MI_Close"), QStringLiteral("Close Window"), QKeySequence(QStringLiteral("Ctrl+W"))},
        {{}, QStringLiteral("-"), {}},
        {QStringLiteral("MI_Quit"), QStringLiteral("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q"))},
    });
    expectItems(*menu->EditMenu(), editItems());
    expectItems(*menu->HelpMenu(), {
        {QStringLiteral("MI_About"), QStringLiteral("About Vocabularista"), {}},
        {QStringLiteral("MI_AppleMenuSep"), QStringLiteral("-"), {}},
    });
    delete window;
}

// The edit items act on the focused field; pasted text is not filtered like
// typed keys; a read-only field can only be copied from.
TEST(MenuTest, EditItemsActOnTheFocusedField)
{
    QClipboard *const clipboard = QGuiApplication::clipboard();
    const auto trigger = [](const MainMenu *menu, const char *name) {
        menu->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    };
    const MainMenu *menu = MainMenu::Instance();

    SearchWin *const searchWin = SearchWin::Instance();
    activate(searchWin);
    QLineEdit *const field = searchWin->UserInput();
    field->setFocus();
    field->setText(QStringLiteral("Haus"));
    field->selectAll();
    trigger(menu, "EditCut");
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(clipboard->text(), QStringLiteral("Haus"));
    clipboard->setText(QStringLiteral("Haus1"));
    trigger(menu, "EditPaste");
    EXPECT_EQ(field->text(), QStringLiteral("Haus1"));
    trigger(menu, "EditSelectAll");
    EXPECT_EQ(field->selectedText(), QStringLiteral("Haus1"));
    trigger(menu, "EditCopy");
    trigger(menu, "EditClear");
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(clipboard->text(), QStringLiteral("Haus1"));
    searchWin->hide();

    auto *window = new TextWindow;
    activate(window);
    fw::StyledTextField &text = window->TextField();
    text.setFocus();
    text.SetText(QStringLiteral("Haus Bude"));
    text.SetSelection(5, 4);
    const TextWinMenu *textMenu = TextWinMenu::Instance();
    textMenu->findChild<QAction *>(QStringLiteral("EditCut"))->trigger();
    EXPECT_EQ(text.Text(), QStringLiteral("Haus "));
    EXPECT_EQ(clipboard->text(), QStringLiteral("Bude"));
    delete window;

    fw::StyledTextField &report = ResultWin::Instance()->ResultField();
    ResultWin::Instance()->show();
    activate(ResultWin::Instance());
    report.setFocus();
    report.SetText(QStringLiteral("Haus, Bude"));
    report.SetSelection(6, 4);
    EXPECT_TRUE(MenuItems::CanRun(MenuItems::EditCommand::Copy));
    EXPECT_FALSE(MenuItems::CanRun(MenuItems::EditCommand::Cut));
    EXPECT_FALSE(MenuItems::CanRun(MenuItems::EditCommand::Clear));
    EXPECT_FALSE(MenuItems::CanRun(MenuItems::EditCommand::Paste));
    trigger(menu, "EditClear");
    EXPECT_EQ(report.Text(), QStringLiteral("Haus, Bude"));
    ResultWin::Instance()->hide();
}

// Ctrl+W closes the text window that has the keyboard and does nothing in
// the search window.
TEST(MenuTest, CloseShortcutBelongsToTextWindows)
{
    QPointer<TextWindow> window = new TextWindow;
    activate(window);
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));

    QPointer<TextWindow> other = new TextWindow;
    other->show();
    SearchWin *const searchWin = SearchWin::Instance();
    activate(searchWin);
    QTest::keyClick(searchWin->UserInput(), Qt::Key_W, Qt::ControlModifier);
    PumpEvents(50);
    EXPECT_FALSE(other.isNull());
    EXPECT_TRUE(searchWin->isVisible());
    searchWin->hide();
    delete other;
}

// About opens the About box from either menu; Quit starts the program's end.
TEST(MenuTest, AboutAndQuit)
{
    RecordingSubsystems subsystems;
    int argc = 1;
    char arg0[] = "tests";
    char *argv[] = {arg0, nullptr};
    CancelledQuitApp app(argc, argv, QStringLiteral("Vocabularista 1.0 English"), subsystems);

    MainMenu::Instance()->MI_About()->trigger();
    TextWinMenu::Instance()->MI_About()->trigger();
    EXPECT_EQ(subsystems.aboutBoxes, 2);

    TextWinMenu::Instance()->MI_Quit()->trigger();
    EXPECT_TRUE(WaitUntil([&] { return app.quitAsked; }));
}
