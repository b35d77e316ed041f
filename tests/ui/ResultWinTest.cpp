#include "framework/Desktop.h"
#include "framework/StyledTextField.h"
#include "search/PMC.h"
#include "support/EventLoopWaits.h"
#include "support/LowerScreen.h"
#include "support/ModuleState.h"
#include "support/QStringPrinting.h"
#include "support/RecordingDesktop.h"
#include "ui/ResultWin.h"
#include "ui/SearchWin.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A report as the report builder lays it out: an empty first line, the bold
// hit line, labels with a colon, a bold heading over a list with a two-word
// entry and a clickable tail, and an italic gloss.
const QString kReport = QStringLiteral(
    "\r"
    "\"Haus\" was found!\r"
    "\r"
    "Baseform: Haus\r"
    "Part of speech: Noun\r"
    "\r"
    "Synonyms...\r"
    "\r"
    "Gebäude, Heim, trautes Heim, Bude, (3...)\r"
    "\r"
    "house, home\r"
    "[a dwelling (in a group)]");

class ResultWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        drawer = ResultWin::Instance();
        field = &drawer->ResultField();
        field->SetText(kReport);
        style(QStringLiteral("\"Haus\" was found!"), [this](int s, int n) { field->SetBold(s, n, true); });
        style(QStringLiteral("Synonyms..."), [this](int s, int n) { field->SetBold(s, n, true); });
        style(QStringLiteral("[a dwelling (in a group)]"), [this](int s, int n) { field->SetItalic(s, n, true); });
        field->SetSelection(0, 0);
        drawer->gDoubleClick = 0;
        drawer->gCommand.clear();
        drawer->gLastWord.clear();
        drawer->gLastSelStart = -1;
        drawer->gLastSelLength = 0;
        Recorder().ticks = 1000;
        SearchWin::Instance()->SearchTimer().SetMode(fw::Timer::ModeOff);
    }

    void TearDown() override
    {
        ResetSearchState();
        SearchWin::Instance()->SearchTimer().SetMode(fw::Timer::ModeOff);
    }

    template<typename Styler>
    void style(const QString &run, Styler styler)
    {
        styler(int(kReport.indexOf(run)), int(run.size()));
    }

    // A point over the character at the position, in the field's coordinates.
    QPoint pointAt(int position) const
    {
        field->LineCount(); // lays the text out
        QTextCursor cursor(field->document());
        cursor.setPosition(position);
        const QRect caret = field->cursorRect(cursor);
        const QPoint point = field->viewport()->mapTo(field, QPoint(caret.left() + 1, caret.center().y()));
        EXPECT_EQ(field->CharPosAtXY(point.x(), point.y()), position);
        return point;
    }

    // The position of the anchor text's character at the offset.
    static int at(const QString &anchor, int offset = 0)
    {
        const int index = int(kReport.indexOf(anchor));
        EXPECT_GE(index, 0) << qPrintable(anchor);
        return index + offset;
    }

    bool click(int position, bool shift = false, bool contextual = false)
    {
        const QPoint point = pointAt(position);
        return drawer->ResultField_MouseDown(point.x(), point.y(), contextual, shift);
    }

    // Ticks far enough on that the next click is a single one.
    static void later() { Recorder().ticks += 100; }

    ResultWin *drawer = nullptr;
    fw::StyledTextField *field = nullptr;
};

} // namespace

// A single click selects the word under it, cut at slashes, colons, commas,
// line ends and quotes, with one blank skipped after such a delimiter, and
// copies it (Shift: appends it after a blank). Bold and italic text and the
// inside of a parenthesised tail select and copy nothing; the tail becomes
// the command instead.
TEST_F(ResultWinTest, SingleClicks)
{
    const QString sentinel = QStringLiteral("before");
    struct Case
    {
        const char *name;
        int position;
        bool shift;
        QString clipboardBefore;
        QString selection;    // expected selected text; the sentinel means unchanged
        QString clipboard;    // expected clipboard text
        QString lastWord;
        QString command;
    };
    const Case cases[] = {
        {"a word of a list", at(QStringLiteral("Heim,"), 2), false, {}, QStringLiteral("Heim"), QStringLiteral("Heim"), QStringLiteral("Heim"), {}},
        {"a comma selects the word before it", at(QStringLiteral("Gebäude,"), 7), false, {}, QStringLiteral("Gebäude"), QStringLiteral("Gebäude"), QStringLiteral("Gebäude"), {}},
        {"the blank after a comma selects the word after it", at(QStringLiteral("Gebäude,"), 8), false, {}, QStringLiteral("Heim"), QStringLiteral("Heim"), QStringLiteral("Heim"), {}},
        {"an entry of two words", at(QStringLiteral("trautes"), 9), false, {}, QStringLiteral("trautes Heim"), QStringLiteral("trautes Heim"), QStringLiteral("trautes Heim"), {}},
        {"a label before its colon", at(QStringLiteral("Baseform"), 3), false, {}, QStringLiteral("Baseform"), QStringLiteral("Baseform"), QStringLiteral("Baseform"), {}},
        {"the word after a label", at(QStringLiteral("Baseform: Haus"), 11), false, {}, QStringLiteral("Haus"), QStringLiteral("Haus"), QStringLiteral("Haus"), {}},
        {"the line end after a line's last word", at(QStringLiteral("Noun\r"), 4), false, {}, QStringLiteral("Noun"), QStringLiteral("Noun"), QStringLiteral("Noun"), {}},
        {"the first word of the text's last plain line", at(QStringLiteral("house")), false, {}, QStringLiteral("house"), QStringLiteral("house"), QStringLiteral("house"), {}},
        {"a tail's opening parenthesis is a word", at(QStringLiteral("(3...)")), false, {}, QStringLiteral("(3...)"), QStringLiteral("(3...)"), QStringLiteral("(3...)"), {}},
        {"inside a tail", at(QStringLiteral("(3...)"), 1), false, QStringLiteral("old"), sentinel, QStringLiteral("old"), {}, QStringLiteral("(3...)")},
        {"a tail's closing parenthesis", at(QStringLiteral("(3...)"), 5), false, QStringLiteral("old"), sentinel, QStringLiteral("old"), {}, QStringLiteral("(3...)")},
        {"the bold hit line", at(QStringLiteral("was found")), false, QStringLiteral("old"), sentinel, QStringLiteral("old"), {}, {}},
        {"a bold heading", at(QStringLiteral("Synonyms")), false, QStringLiteral("old"), sentinel, QStringLiteral("old"), {}, {}},
        {"parentheses in an italic gloss", at(QStringLiteral("in a group")), false, QStringLiteral("old"), sentinel, QStringLiteral("old"), {}, {}},
        {"the empty first line", 0, false, QStringLiteral("old"), QString(), QString(), {}, {}},
        {"an empty line", at(QStringLiteral("\r\rBaseform"), 1), false, QStringLiteral("old"), QString(), QString(), {}, {}},
        {"Shift appends after a blank", at(QStringLiteral("Bude")), true, QStringLiteral("Haus"), QStringLiteral("Bude"), QStringLiteral("Haus Bude"), QStringLiteral("Bude"), {}},
        {"Shift onto an empty clipboard", at(QStringLiteral("Bude")), true, {}, QStringLiteral("Bude"), QStringLiteral(" Bude"), QStringLiteral("Bude"), {}},
        {"Shift on an empty line", 0, true, QStringLiteral("Haus"), QString(), QStringLiteral("Haus "), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        later();
        // A known selection, to see whether the click leaves it alone.
        field->SetSelection(at(QStringLiteral("house")), 5);
        const QString selectionBefore = field->SelText();
        drawer->gLastWord = QStringLiteral("stale");
        drawer->gCommand = QStringLiteral("(stale)");
        Recorder().clipboard = c.clipboardBefore;

        EXPECT_TRUE(click(c.position, c.shift));

        EXPECT_EQ(field->SelText(), c.selection == sentinel ? selectionBefore : c.selection);
        EXPECT_EQ(Recorder().clipboard, c.clipboard);
        EXPECT_EQ(drawer->gLastWord, c.lastWord);
        EXPECT_EQ(drawer->gCommand, c.command);
        const bool armed = !c.lastWord.isEmpty() || !c.command.isEmpty();
        EXPECT_EQ(drawer->gDoubleClick, armed ? Recorder().ticks : 0u);
        drawer->gDoubleClick = 0;
    }
}

// A second click within 30 ticks searches the selection wherever it lands,
// also on bold text; a third one searches it again; 30 ticks or more after
// the first, a click is a single one again.
TEST_F(ResultWinTest, DoubleAndTripleClicksSearchTheSelection)
{
    QLineEdit *const searchField = SearchWin::Instance()->UserInput();
    searchField->setText(QStringLiteral("Haus"));

    EXPECT_TRUE(click(at(QStringLiteral("Bude"), 1)));
    EXPECT_EQ(Recorder().clipboard, QStringLiteral("Bude"));
    Recorder().ticks += 29;
    EXPECT_TRUE(click(at(QStringLiteral("Synonyms"))));
    EXPECT_EQ(searchField->text(), QStringLiteral("Bude"));
    EXPECT_EQ(searchField->cursorPosition(), 4);
    EXPECT_FALSE(searchField->hasSelectedText());
    EXPECT_EQ(SearchWin::Instance()->SearchTimer().Mode(), fw::Timer::ModeSingle);

    searchField->setText(QStringLiteral("x"));
    Recorder().ticks += 29;
    EXPECT_TRUE(click(at(QStringLiteral("house"))));
    EXPECT_EQ(searchField->text(), QStringLiteral("Bude"));
    EXPECT_EQ(field->SelText(), QStringLiteral("Bude"));

    searchField->setText(QStringLiteral("x"));
    Recorder().ticks += 30;
    EXPECT_TRUE(click(at(QStringLiteral("house"))));
    EXPECT_EQ(searchField->text(), QStringLiteral("x"));
    EXPECT_EQ(Recorder().clipboard, QStringLiteral("house"));

    // A click that found nothing does not arm the next one.
    later();
    click(at(QStringLiteral("Synonyms")));
    Recorder().ticks += 5;
    click(at(QStringLiteral("home")));
    EXPECT_EQ(searchField->text(), QStringLiteral("x"));
    EXPECT_EQ(Recorder().clipboard, QStringLiteral("home"));
}

// A contextual click selects and remembers the word without copying it and
// lets the menu follow; on bold text it forgets the word, and building the
// menu puts the selection of the last contextual word back.
TEST_F(ResultWinTest, ContextualClickPicksTheWordForTheMenu)
{
    Recorder().clipboard = QStringLiteral("old");
    EXPECT_FALSE(click(at(QStringLiteral("trautes")), false, true));
    EXPECT_EQ(drawer->gLastWord, QStringLiteral("trautes Heim"));
    EXPECT_EQ(drawer->gLastSelStart, at(QStringLiteral("trautes")));
    EXPECT_EQ(drawer->gLastSelLength, 12);
    EXPECT_EQ(field->SelText(), QStringLiteral("trautes Heim"));
    EXPECT_EQ(Recorder().clipboard, QStringLiteral("old"));
    EXPECT_EQ(drawer->gDoubleClick, 0u);

    later();
    EXPECT_FALSE(click(at(QStringLiteral("Synonyms")), false, true));
    EXPECT_TRUE(drawer->gLastWord.isEmpty());
    QMenu menu;
    EXPECT_TRUE(drawer->ResultField_ConstructContextualMenu(menu, 0, 0));
    EXPECT_EQ(field->SelText(), QStringLiteral("trautes Heim"));
}

// While any search runs, no click has any effect.
TEST_F(ResultWinTest, ClicksAreSwallowedWhileASearchRuns)
{
    PMC::gFragmentSearchRunning = true;
    Recorder().clipboard = QStringLiteral("old");
    for (const bool contextual : {false, true}) {
        for (const bool shift : {false, true}) {
            EXPECT_TRUE(click(at(QStringLiteral("Heim")), shift, contextual));
            EXPECT_EQ(field->SelLength(), 0);
            EXPECT_EQ(Recorder().clipboard, QStringLiteral("old"));
            EXPECT_TRUE(drawer->gLastWord.isEmpty());
            EXPECT_EQ(drawer->gDoubleClick, 0u);
        }
    }
}

// Real mouse events reach the click logic in the field's coordinates: a
// press copies, Shift appends, and Qt's double-click event is a second press.
TEST_F(ResultWinTest, MouseEventsReachTheClickLogic)
{
    QWidget *const viewport = field->viewport();
    const auto viewportPoint = [&](int position) { return viewport->mapFrom(field, pointAt(position)); };
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);

    QTest::mousePress(viewport, Qt::LeftButton, {}, viewportPoint(at(QStringLiteral("Gebäude"), 2)));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewportPoint(at(QStringLiteral("Gebäude"), 2)));
    EXPECT_EQ(Recorder().clipboard, QStringLiteral("Gebäude"));
    EXPECT_EQ(field->SelText(), QStringLiteral("Gebäude"));

    later();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, viewportPoint(at(QStringLiteral("home"))));
    EXPECT_EQ(Recorder().clipboard, QStringLiteral("Gebäude home"));

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewportPoint(at(QStringLiteral("home"))));
    EXPECT_EQ(SearchWin::Instance()->UserInput()->text(), QStringLiteral("home"));
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
}

// The drawer hangs centred below the search window, follows it at every
// step of a drag, and hides with it.
TEST_F(ResultWinTest, DrawerFollowsTheSearchWindow)
{
    SearchWin *const searchWin = SearchWin::Instance();
    searchWin->move(400, 24);
    searchWin->show();
    drawer->SetHeight(172);
    drawer->ShowAsDrawer();
    EXPECT_TRUE(drawer->isVisible());
    EXPECT_EQ(drawer->geometry(), QRect(415, 70, 270, 172));
    EXPECT_EQ(field->height(), 172);

    // A drag on the title strip, step by step; the drawer keeps under the
    // window all the way, not only once the button is let go.
    const QPoint grip(20, 8);
    QTest::mousePress(searchWin, Qt::LeftButton, {}, grip);
    for (const QPoint step : {QPoint(-40, 10), QPoint(-40, 10), QPoint(-20, 56)}) {
        QMouseEvent move(QEvent::MouseMove, grip, searchWin->mapToGlobal(grip) + step, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(searchWin, &move);
        const QRect window = searchWin->frameGeometry();
        EXPECT_TRUE(WaitUntil([&] { return drawer->pos() == window.bottomLeft() + QPoint(15, 1); }))
            << window.x() << "," << window.y();
    }
    QTest::mouseRelease(searchWin, Qt::LeftButton, {}, grip);
    EXPECT_EQ(searchWin->pos(), QPoint(300, 100));

    drawer->SetHeight(100);
    searchWin->hide();
    EXPECT_FALSE(drawer->isVisible());
}

// A move that leaves less space under the window than the drawer is tall
// cuts the drawer to that space at once, down to its minimum; a move that
// leaves more space keeps its height.
TEST_F(ResultWinTest, MovedDrawerKeepsToTheSpaceBelow)
{
    const QRect available = fw::Desktop::ScreenAvailableGeometry();
    SearchWin *const searchWin = SearchWin::Instance();
    searchWin->move(available.left() + 100, available.top());
    searchWin->show();
    // A report of 19 lines without runs asks for (18 + 3) * (11 + 3) = 294.
    QStringList lines;
    for (int i = 0; i < 19; ++i)
        lines.append(QStringLiteral("Zeile %1").arg(i));
    field->SetText(lines.join(u'\r'));
    PMC::gBoldMarkers.clear();
    PMC::gItalicMarkers.clear();
    drawer->ShowAsDrawer();
    const int windowHeight = searchWin->frameGeometry().height();

    struct Case
    {
        int spaceBelow;
        int height;
    };
    // Cut where the space is short, never below the minimum, and back to the
    // report's own height once there is room again.
    const Case cases[] = {{400, 294}, {250, 250}, {120, 120}, {60, 100}, {500, 294}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spaceBelow);
        searchWin->move(searchWin->x(), available.bottom() + 1 - c.spaceBelow - windowHeight);
        EXPECT_TRUE(WaitUntil([&] { return drawer->y() == searchWin->frameGeometry().bottom() + 1; }));
        EXPECT_EQ(drawer->Height(), c.height);
        EXPECT_TRUE(WaitUntil([&] { return drawer->height() == c.height; }));
        EXPECT_EQ(field->height(), c.height);
    }

    drawer->SetHeight(100);
    searchWin->hide();
}

// The same on a screen set under another one, whose usable area does not
// begin at the top of the desktop.
TEST_F(ResultWinTest, MovedDrawerKeepsToTheSpaceBelowOnALowerScreen)
{
    EXPECT_TRUE(LowerScreen::Passes("ResultWinTest.MovedDrawerKeepsToTheSpaceBelow"));
}

// A second click within 30 ticks of a click inside a tail shows every entry,
// also when the report was rebuilt in between.
TEST_F(ResultWinTest, DoubleClickOnATailShowsEveryEntry)
{
    // The rebuild that showing everything asks for waits for the one under way.
    PMC::gRefreshReportRunning = true;
    EXPECT_TRUE(click(at(QStringLiteral("(3...)"), 2)));
    EXPECT_EQ(drawer->gCommand, QStringLiteral("(3...)"));
    field->SetText(kReport);
    Recorder().ticks += 20;
    EXPECT_TRUE(click(at(QStringLiteral("house"))));
    EXPECT_TRUE(PMC::gShowAll);
    EXPECT_EQ(SearchWin::Instance()->RefreshLaterTimer().Mode(), fw::Timer::ModeSingle);
    SearchWin::Instance()->RefreshLaterTimer().SetMode(fw::Timer::ModeOff);
}
