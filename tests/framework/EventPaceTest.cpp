#include "framework/Application.h"
#include "framework/Thread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

using namespace std::chrono_literals;

// Keeps the processor busy for the given time, as a long step of a loop does.
void work(std::chrono::milliseconds length)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < length.count()) {
    }
}

// Counts how often the event loop gets round to a zero-interval timer.
class PumpCounter
{
public:
    PumpCounter()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++count; });
        m_timer.start(0);
    }

    int count = 0;

private:
    QTimer m_timer;
};

} // namespace

// Steps that each take longer than the interval let the events through at
// every step, whatever the steps' number; the pace reads the clock at each.
TEST(EventPace, LongStepsLetEventsThroughAtEveryStep)
{
    fw::EventPace pace(20ms);
    PumpCounter pumps;
    for (int step = 0; step < 12; ++step) {
        const int before = pumps.count;
        EXPECT_TRUE(pace.Step());
        EXPECT_GT(pumps.count, before) << "step " << step;
        work(25ms);
    }
}

// Short steps let them through early in the loop, and then once the
// interval has passed, not at every step.
TEST(EventPace, ShortStepsLetEventsThroughOncePerInterval)
{
    fw::EventPace pace(50ms);
    PumpCounter pumps;
    EXPECT_TRUE(pace.Step());
    EXPECT_EQ(pumps.count, 1) << "early in the loop";
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    while (clock.elapsed() < 200) {
        EXPECT_TRUE(pace.Step());
        ++steps;
    }
    // A pump costs far more than a step; so many steps in one interval mean
    // that most of them did not pump.
    EXPECT_LT(pumps.count, steps / 10);
    EXPECT_GE(pumps.count, 2) << "and again after each interval";
}

// A keystroke that the window system queues while a loop runs waits for a
// pump that takes user input: a pace for reading answers leaves it queued,
// the report's pace lets it through.
TEST(EventPace, KeystrokesWaitWhereUserInputIsDeferred)
{
    const struct
    {
        const char *name;
        fw::UserInput input;
        int deliveredByTheSteps;
    } cases[] = {
        {"processed", fw::UserInput::Processed, 1},
        {"deferred", fw::UserInput::Deferred, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(100, 50);
        window.show();
        QApplication::processEvents();
        struct KeyCounter : QObject
        {
            int presses = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::KeyPress)
                    ++presses;
                return false;
            }
        } keys;
        window.installEventFilter(&keys);
        const auto queueKey = [&](QEvent::Type type) {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window.windowHandle(), type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        };

        queueKey(QEvent::KeyPress);
        fw::EventPace pace(0ms, c.input); // every step pumps
        for (int step = 0; step < 3; ++step)
            EXPECT_TRUE(pace.Step());
        EXPECT_EQ(keys.presses, c.deliveredByTheSteps);
        // The next pump that takes input delivers it (once anything wakes
        // the event loop: here the key's release).
        queueKey(QEvent::KeyRelease);
        QApplication::processEvents();
        EXPECT_EQ(keys.presses, 1);
    }
}

namespace {

class QuittingApplication : public fw::Application
{
public:
    QuittingApplication() : fw::Application(argc, argv, QStringLiteral("Vocabularista 1.0 Test")) {}

    std::function<void()> onOpen;

protected:
    void Open() override { onOpen(); }

private:
    int argc = 1;
    char name[16] = "framework_tests";
    char *argv[2] = {name, nullptr};
};

} // namespace

// Once the program is quitting, a loop's next step ends it: nothing more is
// pumped, and what the loop builds would never be seen.
TEST(EventPace, AStepEndsTheLoopOnceTheProgramQuits)
{
    QuittingApplication app;
    int stepsAfterTheQuit = 0;
    bool pumpedAfterTheQuit = false;
    bool pumped = false;
    app.onOpen = [&] {
        fw::EventPace pace(0ms);
        // Asked for from inside the loop's own pump, as Ctrl+Q would be.
        QTimer::singleShot(0, [&] { app.Quit(0); });
        while (pace.Step()) {
        }
        QTimer::singleShot(0, [&] { pumped = true; });
        while (!pace.Step() && ++stepsAfterTheQuit < 5) {
        }
        pumpedAfterTheQuit = pumped;
    };
    EXPECT_EQ(app.Exec(), 0);
    EXPECT_EQ(stepsAfterTheQuit, 5) << "every later step says stop";
    EXPECT_FALSE(pumpedAfterTheQuit) << "and lets nothing through";
}
