#include "framework/StyledTextField.h"
#include "search/PMC.h"
#include "support/EventLoopWaits.h"
#include "support/ModuleState.h"
#include "support/QStringPrinting.h"
#include "ui/ResultWin.h"
#include "ui/SearchWin.h"
#include "ui/TextWinMenu.h"
#include "ui/TextWindow.h"
#include "framework/Thread.h"
#include "framework/Windows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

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
// goes without it. Its scroll bar follows the layout to the text's real end,
// which the first lines, shorter than the rest, do not tell.
TEST_F(TextWindowTest, ALongReportArrivesWhileTheWindowsAnswer)
{
    QString lines;
    for (int i = 0; i < 20000; ++i) {
        lines += i < 3000 ? QStringLiteral("\rZeile %1").arg(i)
                          : QStringLiteral("\rZeile %1 mit Bau, Eigenheim, Gebäude, Heim, Hütte, Bude, Villa").arg(i);
    }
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

    ASSERT_TRUE(WaitUntil([&] { return field.IsLaidOut(); }, 60000));
    PumpEvents(20);
    const int lastLine = field.LineCount() - 1;
    EXPECT_EQ(window->Scroller().maximum(), lastLine - window->Scroller().pageStep() + 2);
    delete window;

    QPointer<TextWindow> closed = open();
    closed->close();
    EXPECT_TRUE(WaitUntil([&] { return closed.isNull(); }));
    PumpEvents(50);
}

namespace {

void pressKey(QWidget &target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&target, &release);
}

// Counts the times a window gets its modified marker.
struct MarkerWatch : QObject
{
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ModifiedChange && static_cast<QWidget *>(watched)->isWindowModified())
            ++marked;
        return false;
    }
    int marked = 0;
};

bool caretInView(const fw::StyledTextField &field)
{
    return field.viewport()->rect().contains(field.cursorRect());
}

// The longest time the event loop went without getting round while the
// action ran and the field's layout went on to its end.
struct Watch
{
    qint64 longestGap = 0;
    qint64 layoutTime = 0;
};

Watch watchWhile(const fw::StyledTextField &field, const std::function<void()> &action)
{
    Watch watch;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        watch.longestGap = std::max(watch.longestGap, now - last);
        last = now;
    });
    ticker.start(0);
    QTimer::singleShot(0, action);
    WaitUntil([&] { return field.IsLaidOut(); }, 100000);
    PumpEvents(20);
    watch.layoutTime = clock.elapsed();
    return watch;
}

} // namespace

// A window closed while the walk over the open windows yields is not read
// afterwards: the new window keeps its own place.
TEST_F(TextWindowTest, AWindowClosedDuringThePlacementIsLeftAlone)
{
    setReport(kHitLine, QStringLiteral("\r\rBude"));
    QPointer<TextWindow> back = open();
    back->move(100, 100);
    QWidget front;
    front.show();
    ASSERT_TRUE(WaitUntil([&] { return fw::Windows::WindowCount() == 2; }));

    fw::TimeSlice noSlice{std::chrono::nanoseconds(0)};
    const fw::Seam<fw::TimeSlice>::Override switchAtEveryYield(noSlice);
    // Its second slice comes after the walk has met the back window.
    fw::Thread closer([&] {
        fw::Yield();
        delete back.data();
    });
    closer.Run();
    TextWindow *const placed = open();
    EXPECT_TRUE(back.isNull());
    EXPECT_NE(placed->pos(), QPoint(120, 120));
}

// Typing is refused while a long report is still being copied in: nothing
// typed is lost when the copy arrives, and the field shows no caret. The
// empty window's scroll bar takes no drags meanwhile, and the copy arrives
// without the modified marker, not even for a moment.
TEST_F(TextWindowTest, NothingTypedBeforeALongCopyIsLost)
{
    QString lines;
    for (int i = 0; i < 20000; ++i)
        lines += QStringLiteral("\rZeile %1").arg(i);
    setReport(kHitLine, lines);
    TextWindow *const window = open();
    MarkerWatch marker;
    window->installEventFilter(&marker);
    fw::StyledTextField &field = window->TextField();
    ASSERT_EQ(field.TextLength(), 0);
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_FALSE(window->Scroller().isEnabled());
    for (const QChar c : QStringLiteral("ZZZ"))
        pressKey(field, Qt::Key_Z, Qt::NoModifier, c);
    EXPECT_EQ(field.TextLength(), 0);

    ASSERT_TRUE(WaitUntil([&] { return field.TextLength() > 0; }, 30000));
    EXPECT_EQ(field.Text(), lines.mid(1));
    EXPECT_FALSE(field.isReadOnly());
    EXPECT_TRUE(window->Scroller().isEnabled());
    EXPECT_EQ(marker.marked, 0);
    pressKey(field, Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z"));
    EXPECT_TRUE(field.Text().startsWith(u'Z')) << "the copy takes typing once it is in";
    EXPECT_TRUE(window->isWindowModified());
}

// Made wider or narrower, the window shows the text it showed: the
// character at the top stays in the top line, so that a window scrolled to
// its end and made wider still shows its end, the caret there in view.
TEST_F(TextWindowTest, AWidthChangeKeepsTheViewWhereItWas)
{
    for (const int senses : {60, 20000}) {
        SCOPED_TRACE(senses);
        QString rest;
        for (int i = 0; i < senses; ++i)
            rest += QStringLiteral("\r\r%1. dwelling, home, domicile, abode, habitation, dwelling house, %2")
                        .arg(i)
                        .arg(QStringLiteral("house ").repeated(i % 5));
        setReport(kHitLine, rest);
        TextWindow *const window = open();
        fw::StyledTextField &field = window->TextField();
        ASSERT_TRUE(WaitUntil([&] { return field.TextLength() > 0; }, 30000));
        WaitUntil([&] { return field.IsLaidOut(); }, 60000);
        pressKey(field, Qt::Key_End, Qt::ControlModifier);
        ASSERT_TRUE(caretInView(field));

        for (const int width : {520, 220}) {
            const int linesBefore = field.LineCount();
            const int top = field.CharPosAtLineNum(field.ScrollPosition());
            window->resize(width, window->height());
            WaitUntil([&] { return field.IsLaidOut(); }, 60000);
            PumpEvents(20);
            EXPECT_NE(field.LineCount(), linesBefore) << "the text wraps anew";
            // Unless the end of the text holds the view further up.
            const QScrollBar &view = *field.verticalScrollBar();
            if (view.value() < view.maximum()) {
                EXPECT_EQ(field.ScrollPosition(), field.LineNumAtCharPos(top)) << width;
            } else {
                EXPECT_LE(field.ScrollPosition(), field.LineNumAtCharPos(top)) << width;
            }
            EXPECT_EQ(window->Scroller().value(), field.ScrollPosition()) << width;
            if (width > 300) {
                EXPECT_TRUE(caretInView(field));
            }
        }
        delete window;
    }
}

// Right after a long copy arrives, while its layout still goes on: a jump
// to the end by the scroll bar or the keyboard, selecting and copying all,
// and an edit above the paragraph being laid out each let the event loop
// come round while the layout goes on, and leave the view and the text
// whole. A freeze would last about as long as the layout itself.
TEST_F(TextWindowTest, JumpsAndCopiesAheadOfTheLayoutNeverFreezeIt)
{
    QString rest = QStringLiteral("\r\rSynonyms...\r\r");
    for (int i = 0; i < 30000; ++i)
        rest += QStringLiteral("Wort%1, ").arg(i);
    for (int i = 0; i < 40000; ++i)
        rest += QStringLiteral("\r%1. car, auto, automobile, machine, motorcar").arg(i);
    setReport(kHitLine, rest);
    const QString copied = rest.mid(1);
    QString pasted;

    const struct
    {
        const char *name;
        std::function<void(TextWindow &)> action;
        std::function<void(TextWindow &)> check;
    } cases[] = {
        {"the scroll bar moved to its end",
         [](TextWindow &window) { window.Scroller().triggerAction(QAbstractSlider::SliderToMaximum); },
         [](TextWindow &window) {
             fw::StyledTextField &field = window.TextField();
             EXPECT_EQ(window.Scroller().value(), window.Scroller().maximum());
             // The bar's range ends two lines past the field's.
             EXPECT_NEAR(field.ScrollPosition(), window.Scroller().value() - 1, 1);
             EXPECT_GE(field.LineNumAtXY(1, field.height()), field.LineCount() - 1) << "the end is in view";
         }},
        {"Ctrl+End",
         [](TextWindow &window) { pressKey(window.TextField(), Qt::Key_End, Qt::ControlModifier); },
         [](TextWindow &window) {
             EXPECT_EQ(window.TextField().SelStart(), window.TextField().TextLength());
             EXPECT_TRUE(caretInView(window.TextField()));
         }},
        {"Ctrl+A, Ctrl+C and a paste elsewhere",
         [&](TextWindow &window) {
             pressKey(window.TextField(), Qt::Key_A, Qt::ControlModifier);
             pressKey(window.TextField(), Qt::Key_C, Qt::ControlModifier);
             // Another program asks for the copy, as a paste does, while the
             // window waits for events.
             QTimer::singleShot(0, [&] { pasted = QApplication::clipboard()->text(); });
         },
         [&](TextWindow &) {
             QString plain = copied;
             EXPECT_EQ(pasted, plain.replace(u'\r', u'\n'));
         }},
        {"an edit above the paragraph being laid out",
         [](TextWindow &window) {
             window.TextField().SetSelection(0, 0);
             window.TextField().ReplaceSelection(QStringLiteral("Notiz\r"));
         },
         [&](TextWindow &window) {
             fw::StyledTextField laidOutAtOnce;
             laidOutAtOnce.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             laidOutAtOnce.setFrameShape(QFrame::NoFrame);
             laidOutAtOnce.SetWidth(window.TextField().width());
             laidOutAtOnce.SetStyledText(window.TextField().GetStyledText());
             EXPECT_EQ(window.TextField().Text(), QStringLiteral("Notiz\r") + copied);
             EXPECT_EQ(window.TextField().LineCount(), laidOutAtOnce.LineCount());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TextWindow *const window = open();
        fw::StyledTextField &field = window->TextField();
        ASSERT_TRUE(WaitUntil([&] { return field.TextLength() > 0; }, 60000));
        ASSERT_FALSE(field.IsLaidOut());
        const Watch watch = watchWhile(field, [&] { c.action(*window); });
        ASSERT_TRUE(field.IsLaidOut());
        // Judged against the layout's own length, so that a slow or busy
        // machine makes no difference.
        EXPECT_LT(watch.longestGap, watch.layoutTime / 4) << "the layout took " << watch.layoutTime << " ms";
        EXPECT_EQ(field.Text().size(), field.TextLength());
        c.check(*window);
        delete window;
    }
}
