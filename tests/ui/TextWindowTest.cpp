#include "framework/StyledTextField.h"
#include "search/PMC.h"
#include "support/EventLoopWaits.h"
#include "support/ModuleState.h"
#include "support/QStringPrinting.h"
#include "ui/ResultWin.h"
#include "ui/SearchWin.h"
#include "ui/TextWinMenu.h"
#include "ui/TextWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

const QString kHitLine = QStringLiteral("\"Haus\" was found!");

class TextWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        report = &ResultWin::Instance()->ResultField();
        PMC::gDirectHit = true;
        PMC::gHitWord = QStringLiteral("Haus");
    }

    void TearDown() override
    {
        QList<QPointer<TextWindow>> windows;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *textWindow = qobject_cast<TextWindow *>(window))
                windows.append(textWindow);
        }
        qDeleteAll(windows);
        ResetSearchState();
    }

    // The report as the builder writes it: an empty line, then the bold hit
    // line, then the rest.
    void setReport(const QString &hitLine, const QString &rest)
    {
        report->SetText(u'\r' + hitLine + rest);
        report->SetBold(1, int(hitLine.size()), true);
        report->SetSize(1, int(hitLine.size()), 12);
    }

    static TextWindow *open()
    {
        auto *window = new TextWindow;
        window->show();
        return window;
    }

    fw::StyledTextField *report = nullptr;
};

} // namespace

// The copy loses the first two lines as laid out in the window's own width:
// the empty line and the hit line, or only the first part of a hit line that
// wraps there. A copy of three lines or fewer loses nothing. Styles stay.
TEST_F(TextWindowTest, CopyLosesTheFirstTwoLaidOutLines)
{
    const QString longHit = QStringLiteral("\"Donaudampfschifffahrt Kapitänsmütze Ersatzteillager\" was found!");
    struct Case
    {
        const char *name;
        QString hitLine;
        QString rest;
        QString expected; // empty: the whole hit line's tail, checked below
    };
    const Case cases[] = {
        {"a long report", kHitLine, QStringLiteral("\r\rSynonyms...\r\rBude, Heim"), QStringLiteral("\rSynonyms...\r\rBude, Heim")},
        {"four lines", kHitLine, QStringLiteral("\r\rList of sources: Vocabularista"), QStringLiteral("\rList of sources: Vocabularista")},
        {"three lines", kHitLine, QStringLiteral("\r"), u'\r' + kHitLine + u'\r'},
        {"two lines", kHitLine, QString(), u'\r' + kHitLine},
        {"a hit line that wraps", longHit, QStringLiteral("\r\rList of sources: Vocabularista"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setReport(c.hitLine, c.rest);
        TextWindow *const window = open();
        const QString copy = window->TextField().Text();
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(copy, c.expected);
        } else {
            // Only the hit line's first laid-out line went.
            EXPECT_TRUE(copy.endsWith(c.rest));
            EXPECT_GT(copy.size(), c.rest.size());
            EXPECT_TRUE((c.hitLine + c.rest).endsWith(copy));
        }
        EXPECT_FALSE(window->isWindowModified());
        delete window;
    }

    setReport(kHitLine, QStringLiteral("\r\rSynonyms...\r\rBude"));
    report->SetBold(int(kHitLine.size()) + 3, 11, true);
    TextWindow *const window = open();
    EXPECT_TRUE(window->TextField().IsBold(1, 11));
    EXPECT_FALSE(window->TextField().IsBold(14, 4));
}

// The title names the found form of a known word, else the search field's
// text as a search would take it.
TEST_F(TextWindowTest, TitleNamesTheWord)
{
    setReport(kHitLine, QString());
    SearchWin::Instance()->UserInput()->setText(QStringLiteral("haus"));
    EXPECT_EQ(open()->windowTitle(), QStringLiteral("Result of \"Haus\"[*]"));

    PMC::gDirectHit = false;
    SearchWin::Instance()->UserInput()->setText(QStringLiteral("  hAUS "));
    EXPECT_EQ(open()->windowTitle(), QStringLiteral("Result of \"haus\"[*]"));
    SearchWin::Instance()->UserInput()->clear();
}

// The copy starts unmarked; any edit marks it as modified for good.
TEST_F(TextWindowTest, EditingMarksTheWindowModified)
{
    setReport(kHitLine, QStringLiteral("\r\rSynonyms...\r\rBude, Heim"));
    TextWindow *const window = open();
    EXPECT_FALSE(window->isWindowModified());
    window->TextField().SetSelection(0, 0);
    window->TextField().ReplaceSelection(QStringLiteral("x"));
    EXPECT_TRUE(window->isWindowModified());
}

// The scroll bar counts laid-out lines: its range ends two lines past the
// position at which the last line reaches the bottom, its page is the lines
// in view, the field follows its value, and the wheel moves it.
TEST_F(TextWindowTest, ScrollBarAndFieldMoveInStep)
{
    setReport(kHitLine, QStringLiteral("\r\rBude"));
    TextWindow *const window = open();
    QScrollBar &scroller = window->Scroller();
    EXPECT_EQ(scroller.minimum(), 0);
    EXPECT_EQ(scroller.maximum(), 2);

    QString lines;
    for (int i = 0; i < 60; ++i)
        lines += QStringLiteral("\rline %1").arg(i);
    setReport(kHitLine, lines);
    delete window;
    TextWindow *const longWindow = open();
    QScrollBar &longScroller = longWindow->Scroller();
    fw::StyledTextField &longField = longWindow->TextField();
    const int lastLine = longField.LineCount() - 1;
    const int visible = longScroller.pageStep();
    EXPECT_GT(visible, 3);
    EXPECT_LT(visible, lastLine);
    EXPECT_EQ(longScroller.maximum(), lastLine - visible + 2);

    longScroller.setValue(10);
    EXPECT_EQ(longField.ScrollPosition(), 10);

    const auto turn = [&](QPoint angle) {
        QWheelEvent wheel(QPointF(20, 20), longField.mapToGlobal(QPointF(20, 20)), {}, angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(longField.viewport(), &wheel);
    };
    turn(QPoint(0, 120)); // one notch away from the user: three lines up
    EXPECT_EQ(longScroller.value(), 7);
    EXPECT_EQ(longField.ScrollPosition(), 7);
    turn(QPoint(0, -240));
    EXPECT_EQ(longScroller.value(), 13);
    turn(QPoint(120, 0));
    EXPECT_EQ(longScroller.value(), 13);
    EXPECT_EQ(longField.ScrollPosition(), 13);

    // Editing while scrolled keeps the view where it is; the page is still
    // the lines in view, not the number of the line at the bottom (lines of
    // other heights above may make it one more or less).
    longField.SetSelection(longField.CharPosAtLineNum(15), 0);
    longField.ReplaceSelection(QStringLiteral("!"));
    EXPECT_EQ(longField.ScrollPosition(), 13);
    EXPECT_EQ(longScroller.value(), 13);
    EXPECT_NEAR(longScroller.pageStep(), visible, 1);
    EXPECT_NEAR(longScroller.maximum(), lastLine - visible + 2, 1);

    // Narrowing re-wraps the text: more lines, a longer range.
    setReport(kHitLine, QStringLiteral("\r\r") + QStringLiteral("Haus Heim Bude Hütte Villa ").repeated(30));
    TextWindow *const wrapped = open();
    const int wideMaximum = wrapped->Scroller().maximum();
    wrapped->resize(150, wrapped->height());
    EXPECT_GT(wrapped->Scroller().maximum(), wideMaximum);
}

// Every further text window opens 20 pixels right of and below the frontmost
// other one, also off screen; the first keeps its default place.
TEST_F(TextWindowTest, FurtherWindowsCascade)
{
    setReport(kHitLine, QStringLiteral("\r\rBude"));
    TextWindow *const first = open();
    first->move(100, 100);
    TextWindow *const second = open();
    EXPECT_EQ(second->pos(), QPoint(120, 120));
    TextWindow *const third = open();
    EXPECT_EQ(third->pos(), QPoint(140, 140));

    third->move(5000, 5000);
    EXPECT_EQ(open()->pos(), QPoint(5020, 5020));
}

// Close Window closes the frontmost text window and drops its text.
TEST_F(TextWindowTest, CloseWindowClosesTheFrontmostTextWindow)
{
    setReport(kHitLine, QStringLiteral("\r\rBude"));
    QPointer<TextWindow> back = open();
    QPointer<TextWindow> front = open();
    front->TextField().ReplaceSelection(QStringLiteral("edited"));
    front->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == front; }));

    TextWinMenu::Instance()->MI_Close()->trigger();
    EXPECT_TRUE(WaitUntil([&] { return front.isNull(); }));
    EXPECT_FALSE(back.isNull());
}

// The window's history begins with the text it shows: Undo does not bring
// back the lines the copy dropped.
TEST_F(TextWindowTest, UndoBeginsWithTheTextShown)
{
    setReport(kHitLine, QStringLiteral("\r\rSynonyms...\r\rBude, Heim"));
    TextWindow *const window = open();
    fw::StyledTextField &field = window->TextField();
    const QString shown = field.Text();
    EXPECT_FALSE(field.document()->isUndoAvailable());
    field.undo();
    EXPECT_EQ(field.Text(), shown);

    // What the user does is undone as ever.
    field.SetSelection(field.TextLength(), 0);
    field.ReplaceSelection(QStringLiteral(", Hütte"));
    field.undo();
    EXPECT_EQ(field.Text(), shown);
}

// A long report reaches the window a piece at a time, while the windows go
// on answering, and then in one change; a window closed before it is there
// goes without it.
TEST_F(TextWindowTest, ALongReportArrivesWhileTheWindowsAnswer)
{
    QString lines;
    for (int i = 0; i < 20000; ++i)
        lines += QStringLiteral("\rZeile %1").arg(i);
    setReport(kHitLine, lines);

    TextWindow *const window = open();
    fw::StyledTextField &field = window->TextField();
    int eventsBeforeTheText = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { eventsBeforeTheText += field.TextLength() == 0 ? 1 : 0; });
    ticker.start(0);
    QSignalSpy changes(&field, &QTextEdit::textChanged);
    ASSERT_TRUE(WaitUntil([&] { return field.TextLength() > 0; }, 30000));
    EXPECT_GT(eventsBeforeTheText, 1);
    EXPECT_EQ(field.Text(), lines.mid(1)) << "the empty line and the hit line dropped";
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(field.document()->isUndoAvailable());
    ticker.stop();
    delete window;

    QPointer<TextWindow> closed = open();
    closed->close();
    EXPECT_TRUE(WaitUntil([&] { return closed.isNull(); }));
    PumpEvents(50);
}
