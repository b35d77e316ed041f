#include "dictionary/DIC.h"
#include "framework/Desktop.h"
#include "platform/SpellDictionary.h"
#include "platform/SpellServer.h"
#include "platform/TestDictionaries.h"
#include "search/PMC.h"
#include "support/EventLoopWaits.h"
#include "support/FakeHttpServer.h"
#include "support/ModuleState.h"
#include "support/QStringPrinting.h"
#include "support/RecordingDesktop.h"
#include "ui/ProgressWheel.h"
#include "ui/ResultWin.h"
#include "ui/SearchWin.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Sends one key press to the search field as the keyboard would.
void press(QLineEdit *field, int key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(field, &event);
}

// The search timer's action replaced by a counter for the length of a test.
class CountedSearches
{
public:
    CountedSearches()
    {
        SearchWin::Instance()->SearchTimer().SetAction([this] { ++count; });
    }
    ~CountedSearches()
    {
        SearchWin *const window = SearchWin::Instance();
        window->SearchTimer().SetMode(fw::Timer::ModeOff);
        window->SearchTimer().SetAction([window] { window->SearchTimer_Action(); });
    }
    int count = 0;
};

class SearchWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = SearchWin::Instance();
        field = window->UserInput();
        field->setText(QStringLiteral("Haus"));
        field->setCursorPosition(2);
        window->SearchTimer().SetMode(fw::Timer::ModeOff);
    }
    void TearDown() override
    {
        window->SearchTimer().SetMode(fw::Timer::ModeOff);
        ResetSearchState();
    }

    SearchWin *window = nullptr;
    QLineEdit *field = nullptr;
};

} // namespace

// The field takes the word alphabet, the blank, the hyphen, backspace, delete
// and the left and right arrows; every other typed key beeps and changes
// nothing. Keys that type nothing by themselves pass without a beep.
TEST_F(SearchWinTest, KeyFilter)
{
    struct Case
    {
        const char *name;
        int key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool refused;
        QString expectedText; // from "Haus" with the caret after "Ha"
        int expectedCursor;
    };
    const Case cases[] = {
        {"small letter", Qt::Key_X, QStringLiteral("x"), Qt::NoModifier, false, QStringLiteral("Haxus"), 3},
        {"capital letter", Qt::Key_X, QStringLiteral("X"), Qt::ShiftModifier, false, QStringLiteral("HaXus"), 3},
        {"sharp s", Qt::Key_ssharp, QStringLiteral("ß"), Qt::NoModifier, false, QStringLiteral("Haßus"), 3},
        {"capital umlaut", Qt::Key_Adiaeresis, QStringLiteral("Ä"), Qt::ShiftModifier, false, QStringLiteral("HaÄus"), 3},
        {"blank", Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier, false, QStringLiteral("Ha us"), 3},
        {"hyphen", Qt::Key_Minus, QStringLiteral("-"), Qt::NoModifier, false, QStringLiteral("Ha-us"), 3},
        {"backspace", Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier, false, QStringLiteral("Hus"), 1},
        {"delete", Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier, false, QStringLiteral("Has"), 2},
        {"left arrow", Qt::Key_Left, QString(), Qt::NoModifier, false, QStringLiteral("Haus"), 1},
        {"right arrow", Qt::Key_Right, QString(), Qt::NoModifier, false, QStringLiteral("Haus"), 3},
        {"digit", Qt::Key_1, QStringLiteral("1"), Qt::NoModifier, true, QStringLiteral("Haus"), 2},
        {"punctuation", Qt::Key_Period, QStringLiteral("."), Qt::NoModifier, true, QStringLiteral("Haus"), 2},
        {"accented letter", Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier, true, QStringLiteral("Haus"), 2},
        {"Return", Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, true, QStringLiteral("Haus"), 2},
        {"Enter", Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier, true, QStringLiteral("Haus"), 2},
        {"Tab", Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier, true, QStringLiteral("Haus"), 2},
        {"Escape", Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier, true, QStringLiteral("Haus"), 2},
        {"up arrow", Qt::Key_Up, QString(), Qt::NoModifier, true, QStringLiteral("Haus"), 2},
        {"down arrow", Qt::Key_Down, QString(), Qt::NoModifier, true, QStringLiteral("Haus"), 2},
        {"function key", Qt::Key_F5, QString(), Qt::NoModifier, true, QStringLiteral("Haus"), 2},
        {"Shift alone", Qt::Key_Shift, QString(), Qt::ShiftModifier, false, QStringLiteral("Haus"), 2},
        {"Ctrl+A, a shortcut", Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier, false, QStringLiteral("Haus"), 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(QStringLiteral("Haus"));
        field->setCursorPosition(2);
        const int beepsBefore = Recorder().beeps;
        press(field, c.key, c.text, c.modifiers);
        EXPECT_EQ(Recorder().beeps - beepsBefore, c.refused ? 1 : 0);
        EXPECT_EQ(field->text(), c.expectedText);
        EXPECT_EQ(field->cursorPosition(), c.expectedCursor);
    }
}

// Each change restarts the 750 ms countdown, so a word typed letter by letter
// is searched once, 750 ms after its last letter. A change made by the program
// counts as well.
TEST_F(SearchWinTest, TypingLetterByLetterSearchesOnce)
{
    CountedSearches searches;
    field->clear();
    for (const char *letter : {"H", "a", "u", "s"}) {
        press(field, Qt::Key_A, QString::fromLatin1(letter));
        EXPECT_EQ(window->SearchTimer().Mode(), fw::Timer::ModeSingle);
        EXPECT_EQ(window->SearchTimer().Period(), 750);
        PumpEvents(300);
    }
    PumpEvents(250); // 550 ms after the last letter
    EXPECT_EQ(searches.count, 0);
    EXPECT_TRUE(WaitUntil([&] { return searches.count > 0; }, 1500));
    PumpEvents(900);
    EXPECT_EQ(searches.count, 1);
    EXPECT_EQ(field->text(), QStringLiteral("Haus"));

    window->SetUserInputText(QStringLiteral("Maus"));
    EXPECT_TRUE(WaitUntil([&] { return searches.count == 2; }, 1500));
}

// The search that typing leads to ends by asking the spell checker for
// guesses: their dictionary loads while the user types, once.
TEST_F(SearchWinTest, TypingLoadsTheGuessesDictionaryOnce)
{
    CountedSearches searches;
    // Emptied before the checker gets its dictionaries: emptying the field is
    // a change too, and would start their loading on the checker's own thread,
    // counted before or after the count below is taken.
    field->clear();
    TestDictionaries dictionaries;
    dictionaries.Add("en_US", {"house"});
    platform::SetDictionaryFolder(dictionaries.Folder());
    ASSERT_TRUE(platform::SpellServer::Instance().SetLanguage("en"));

    const int before = platform::SpellDictionary::LoadsSoFar();
    press(field, Qt::Key_H, QStringLiteral("h"));
    EXPECT_TRUE(WaitUntil([&] { return platform::SpellDictionary::LoadsSoFar() > before; }));
    press(field, Qt::Key_O, QStringLiteral("o"));
    // The checker's thread answers in turn: once a guess is back, whatever
    // the second letter set going there has been done.
    platform::SpellServer::Instance().Suggest("hous").get();
    EXPECT_EQ(platform::SpellDictionary::LoadsSoFar(), before + 1);
    platform::SetDictionaryFolder("/usr/share/hunspell");
}

// The time-out ends whichever of the two watched requests still runs, as an
// error, after closing its connection; with neither running it does nothing.
TEST_F(SearchWinTest, SocketTimeOutEndsTheWatchedRequests)
{
    FakeHttpServer server;
    server.SetReply(FakeHttpServer::Reply::Stall());
    DIC::gUL_Baseform = std::make_unique<UL_Baseform>();
    DIC::gWordNet = std::make_unique<WordNetSocket>();

    struct Case
    {
        const char *name;
        bool baseformRunning;
        bool wordNetRunning;
    };
    for (const Case &c : {Case{"base form", true, false}, Case{"lexical database", false, true},
                          Case{"both", true, true}, Case{"neither", false, false}}) {
        SCOPED_TRACE(c.name);
        Recorder().messages.clear();
        DIC::gUL_Baseform->Get(server.Url(QStringLiteral("/baseform")));
        DIC::gWordNet->Get(server.Url(QStringLiteral("/perl/webwn")));
        ASSERT_TRUE(WaitUntil([] { return DIC::gUL_Baseform->IsConnected() && DIC::gWordNet->IsConnected(); }));
        PMC::gULBaseformSearchRunning = c.baseformRunning;
        PMC::gWordNetSearchRunning = c.wordNetRunning;

        window->SocketTimeOut_Action();

        EXPECT_FALSE(PMC::gULBaseformSearchRunning);
        EXPECT_FALSE(PMC::gWordNetSearchRunning);
        EXPECT_EQ(DIC::gUL_Baseform->IsConnected(), !c.baseformRunning);
        EXPECT_EQ(DIC::gWordNet->IsConnected(), !c.wordNetRunning);
        if (!c.baseformRunning && !c.wordNetRunning) {
            EXPECT_TRUE(Recorder().messages.isEmpty());
        }
        DIC::gUL_Baseform->Close();
        DIC::gWordNet->Close();
    }
    DIC::gUL_Baseform.reset();
    DIC::gWordNet.reset();
}

// While any search runs, the timer aborts it and tries again every 200 ms,
// without searching; once nothing runs it searches and counts 750 ms again.
TEST_F(SearchWinTest, SearchTimerRetriesUntilNothingRuns)
{
    // A request whose connection is not open yet keeps its flag through the
    // abort, as it would until its own end.
    PMC::gULBaseformSearchRunning = true;
    PMC::gSearchWord = QStringLiteral("Haus");
    field->setText(QStringLiteral("x1")); // a word the search refuses
    window->SearchTimer().SetMode(fw::Timer::ModeOff);

    window->SearchTimer_Action();
    EXPECT_EQ(window->SearchTimer().Mode(), fw::Timer::ModeSingle);
    EXPECT_EQ(window->SearchTimer().Period(), 200);
    PumpEvents(450); // two more retries
    EXPECT_EQ(window->SearchTimer().Mode(), fw::Timer::ModeSingle);
    EXPECT_EQ(window->SearchTimer().Period(), 200);
    EXPECT_EQ(PMC::gSearchWord, QStringLiteral("Haus")) << "no search while a flag is set";

    PMC::gULBaseformSearchRunning = false;
    EXPECT_TRUE(WaitUntil([&] { return window->SearchTimer().Mode() == fw::Timer::ModeOff; }, 1000));
    EXPECT_EQ(window->SearchTimer().Period(), 750);
    EXPECT_TRUE(PMC::gSearchWord.isEmpty()) << "the search ran and refused the word";
}

// The window's own periods: the search waits 750 ms after a change of the
// text, the end of the phonetic search is handed to the event loop 100 ms
// after its thread, a deferred report follows 300 ms later, the online
// requests are given 10 seconds. A change of the text waits the full 750 ms
// again, also when it comes while the timer counts down a 200 ms retry.
TEST_F(SearchWinTest, PeriodsOfTheWindowsTimers)
{
    const struct
    {
        const char *name;
        fw::Timer &timer;
        int period;
    } timers[] = {
        {"search", window->SearchTimer(), 750},
        {"phonetic hand-over", window->FinishedSoundexSearchTimer(), 100},
        {"deferred report", window->RefreshLaterTimer(), 300},
        {"request time-out", window->SocketTimeOut(), 10000},
    };
    for (const auto &t : timers)
        EXPECT_EQ(t.timer.Period(), t.period) << t.name;

    PMC::gULBaseformSearchRunning = true; // its connection not yet open: the abort keeps it
    window->SearchTimer_Action();
    ASSERT_EQ(window->SearchTimer().Period(), 200);
    press(field, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(window->SearchTimer().Mode(), fw::Timer::ModeSingle);
    EXPECT_EQ(window->SearchTimer().Period(), 750);
}

// The search field keeps the keyboard for the search window: while the drawer
// has it, the field does not count as focused, and focusing the field brings
// the keyboard back from the drawer.
TEST_F(SearchWinTest, FocusComesBackFromTheDrawer)
{
    QWidget *const drawer = ResultWin::Instance();
    window->show();
    drawer->show();
    field->setFocus();
    QApplication::setActiveWindow(drawer);
    ASSERT_EQ(QApplication::activeWindow(), drawer);
    EXPECT_FALSE(window->UserInputHasFocus());

    window->FocusUserInput();
    EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == window; }, 1000));
    EXPECT_TRUE(window->UserInputHasFocus());
    drawer->hide();
    window->hide();
}

// The wheel turns only while it can be seen.
TEST_F(SearchWinTest, ProgressWheelSpinsOnlyWhileShown)
{
    window->show();
    window->SetProgressWheelVisible(true);
    EXPECT_TRUE(window->ProgressWheel()->IsSpinning());
    window->hide();
    EXPECT_TRUE(window->ProgressWheelVisible());
    EXPECT_FALSE(window->ProgressWheel()->IsSpinning());
    window->show();
    EXPECT_TRUE(window->ProgressWheel()->IsSpinning());
    window->SetProgressWheelVisible(false);
    EXPECT_FALSE(window->ProgressWheel()->IsSpinning());
    window->hide();
}

// A message box (the internet failure's, say) opens centred on the screen's
// usable area, clear of the search window, where it would hide the word the
// user typed.
TEST_F(SearchWinTest, MessageBoxOpensClearOfTheSearchWindow)
{
    const QRect available = fw::Desktop::ScreenAvailableGeometry();
    window->move(available.right() - 301, available.top() + 24);
    window->show();
    QApplication::setActiveWindow(window);

    QRect box;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *const modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            box = modal->frameGeometry();
            modal->reject();
        }
    });
    watch.start();
    fw::Desktop::Backend::Default().MsgBox(QStringLiteral("The internet connection has failed!"));
    watch.stop();

    ASSERT_TRUE(box.isValid());
    EXPECT_FALSE(box.intersects(window->frameGeometry())) << box.x() << "," << box.y();
    // Give or take the frame, which is not known before the box appears.
    EXPECT_LE((box.center() - available.center()).manhattanLength(), 10) << box.x() << "," << box.y();
    window->hide();
}
