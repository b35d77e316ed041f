#include "framework/StyledTextField.h"
#include "support/EventLoopWaits.h"
#include "support/QStringPrinting.h"
#include "support/RecordingDesktop.h"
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
#include <QMouseEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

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
    EXPECT_TRUE(MenuItems::CanRun(MenuItems::EditCommand::Copy, &report));
    EXPECT_FALSE(MenuItems::CanRun(MenuItems::EditCommand::Cut, &report));
    EXPECT_FALSE(MenuItems::CanRun(MenuItems::EditCommand::Clear, &report));
    EXPECT_FALSE(MenuItems::CanRun(MenuItems::EditCommand::Paste, &report));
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

namespace {

// The Edit items a menu shows enabled, by name.
QStringList enabledEditItems(const QMenu &menu)
{
    QStringList enabled;
    for (const QAction *action : menu.actions()) {
        if (action->objectName().startsWith(QLatin1String("Edit")) && action->isEnabled())
            enabled << action->objectName();
    }
    return enabled;
}

const QStringList kAllEditItems = {QStringLiteral("EditCut"), QStringLiteral("EditCopy"),
                                   QStringLiteral("EditPaste"), QStringLiteral("EditClear"),
                                   QStringLiteral("EditSelectAll")};

// Opens the bar's File menu as a click on it would.
void openFileMenu(QMenuBar &bar)
{
    QMenu *const file = TextWinMenu::Instance()->FileMenu();
    bar.setActiveAction(file->menuAction());
    ASSERT_TRUE(WaitUntil([file] { return file->isVisible(); }, 2000));
}

void closeMenus(QMenuBar &bar)
{
    for (QMenu *menu : {TextWinMenu::Instance()->FileMenu(), TextWinMenu::Instance()->EditMenu()})
        menu->hide();
    bar.setActiveAction(nullptr);
    PumpEvents(20);
}

} // namespace

// A text window's Edit menu judges the window's own field, however the user
// reaches the menu: not the File menu or the bar that has the keyboard on
// the way, nor the drawer's selection. Its commands act on that field too.
TEST(MenuTest, TextWindowsEditMenuJudgesTheWindowsField)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("Bude"));
    auto *window = new TextWindow;
    activate(window);
    fw::StyledTextField &text = window->TextField();
    QMenuBar &bar = window->MenuBar();
    QMenu *const file = TextWinMenu::Instance()->FileMenu();
    QMenu *const edit = TextWinMenu::Instance()->EditMenu();

    struct Case
    {
        const char *way;
        std::function<void()> reach;
    };
    const Case ways[] = {
        {"a click on Edit", [&] { bar.setActiveAction(edit->menuAction()); }},
        {"Right from the open File menu",
         [&] {
             openFileMenu(bar);
             QTest::keyClick(file, Qt::Key_Right);
         }},
        {"the mouse slid from File to Edit",
         [&] {
             openFileMenu(bar);
             const QPoint overEdit = bar.mapToGlobal(bar.actionGeometry(edit->menuAction()).center());
             QMouseEvent move(QEvent::MouseMove, file->mapFromGlobal(overEdit), overEdit, Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(file, &move);
         }},
    };
    for (const Case &way : ways) {
        SCOPED_TRACE(way.way);
        text.SetText(QStringLiteral("Haus Bude"));
        text.SetSelection(5, 4);
        text.setFocus();
        way.reach();
        ASSERT_TRUE(WaitUntil([edit] { return edit->isVisible(); }, 2000));
        EXPECT_EQ(enabledEditItems(*edit), kAllEditItems);

        // Cut, chosen in the open menu, cuts from the window's field.
        edit->setActiveAction(edit->actions().at(0));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(WaitUntil([&] { return text.Text() == QStringLiteral("Haus "); }, 2000))
            << qPrintable(text.Text());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Bude"));
        closeMenus(bar);
    }

    // The drawer's field has the keyboard and a selection; the window's field
    // has nothing selected, so there is nothing to cut, copy or delete there.
    text.SetText(QStringLiteral("Haus Bude"));
    text.SetSelection(9, 0);
    fw::StyledTextField &report = ResultWin::Instance()->ResultField();
    report.SetText(QStringLiteral("Haus, Bude"));
    report.SetSelection(6, 4);
    report.setFocus();
    bar.setActiveAction(edit->menuAction());
    ASSERT_TRUE(WaitUntil([edit] { return edit->isVisible(); }, 2000));
    EXPECT_EQ(enabledEditItems(*edit),
              QStringList({QStringLiteral("EditPaste"), QStringLiteral("EditSelectAll")}));
    closeMenus(bar);
    delete window;
}

// The search window's menu judges the field the user last worked in: the
// search field after typing there, the report after a click on a word, the
// search field again after a key pressed in it.
TEST(MenuTest, MainMenuJudgesTheFieldLastWorkedIn)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("Bude"));
    SearchWin *const searchWin = SearchWin::Instance();
    ResultWin *const drawer = ResultWin::Instance();
    activate(searchWin);
    drawer->show();
    QMenu *const popup = MainMenu::Instance()->Popup();
    const auto enabledInPopup = [popup] {
        popup->popup(QPoint(0, 0));
        const QStringList enabled = enabledEditItems(*popup);
        popup->hide();
        return enabled;
    };

    QLineEdit *const field = searchWin->UserInput();
    field->clear();
    QTest::keyClicks(field, QStringLiteral("Haus"));
    searchWin->SearchTimer().SetMode(fw::Timer::ModeOff);
    field->selectAll();
    EXPECT_EQ(enabledInPopup(), kAllEditItems);

    fw::StyledTextField &report = drawer->ResultField();
    report.SetText(QStringLiteral("\rHaus, Bude"));
    QTextCursor cursor(report.document());
    cursor.setPosition(8);
    const QPoint overBude = report.cursorRect(cursor).center();
    Recorder().ticks += 100; // no double click
    QTest::mouseClick(report.viewport(), Qt::LeftButton, {}, overBude);
    ASSERT_EQ(report.SelText(), QStringLiteral("Bude"));
    // The report is read-only: it can be copied from, and all of it selected.
    const QStringList reportItems = {QStringLiteral("EditCopy"), QStringLiteral("EditSelectAll")};
    EXPECT_EQ(enabledInPopup(), reportItems);

    // Back in the search window its field has the keyboard again, but the
    // user has not turned to it yet.
    QApplication::setActiveWindow(drawer);
    QApplication::setActiveWindow(searchWin);
    ASSERT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(enabledInPopup(), reportItems);

    QTest::keyClick(field, Qt::Key_Left);
    field->selectAll();
    EXPECT_EQ(enabledInPopup(), kAllEditItems);

    drawer->hide();
    searchWin->hide();
}
