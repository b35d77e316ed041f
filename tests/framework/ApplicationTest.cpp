#include "framework/Application.h"
#include "framework/Desktop.h"
#include "framework/Thread.h"

#include "support/ChildTest.h"
#include "support/QStringPrinting.h"
#include "support/RecordingDesktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace {

// An application whose events are written into a log; the test decides what
// happens once it is open.
class LoggingApplication : public fw::Application
{
public:
    LoggingApplication() : fw::Application(argc, argv, QStringLiteral("Vocabularista 1.0 Test")) {}

    QStringList log;
    std::function<void()> onOpen;
    int cancels = 0; // how many CancelClose events answer true

protected:
    void Open() override
    {
        log << "Open";
        if (onOpen)
            onOpen();
    }
    void Activate() override { log << "Activate"; }
    void Deactivate() override { log << "Deactivate"; }
    bool CancelClose() override
    {
        log << "CancelClose";
        return cancels-- > 0;
    }
    void Close() override { log << "Close"; }

private:
    int argc = 1;
    char name[16] = "framework_tests";
    char *argv[2] = {name, nullptr};
};

// Keeps a test from hanging when the loop does not end: quits it with -1.
void endAfterTwoSeconds(QObject *context)
{
    QTimer::singleShot(2000, context, [] { QCoreApplication::exit(-1); });
}

TEST(Application, AdoptsTheRunningQApplicationAndIsTheInstance)
{
    {
        LoggingApplication app;
        EXPECT_EQ(fw::Application::Instance(), &app);
        EXPECT_EQ(app.qt(), qApp);
        EXPECT_EQ(app.LongVersion(), QStringLiteral("Vocabularista 1.0 Test"));
        EXPECT_EQ(app.ExecutableFile().Path(), QCoreApplication::applicationFilePath());
    }
    EXPECT_EQ(fw::Application::Instance(), nullptr);
}

TEST(Application, QuitRaisesCancelCloseThenCloseAndEndsTheLoopWithTheCode)
{
    LoggingApplication app;
    QObject context;
    app.onOpen = [&] { app.Quit(3); };
    endAfterTwoSeconds(&context);
    EXPECT_EQ(app.Exec(), 3);
    EXPECT_EQ(app.log, QStringList({"Open", "CancelClose", "Close"}));
}

TEST(Application, CancelCloseAnsweringTrueKeepsTheProgramRunning)
{
    LoggingApplication app;
    QObject context;
    app.cancels = 1;
    app.onOpen = [&] {
        app.Quit(5);
        QTimer::singleShot(30, &context, [&] { app.Quit(6); });
    };
    endAfterTwoSeconds(&context);
    EXPECT_EQ(app.Exec(), 6);
    EXPECT_EQ(app.log, QStringList({"Open", "CancelClose", "CancelClose", "Close"}));
}

// Every way the user or the system can ask the program to quit runs the same
// sequence and ends with the status 0.
TEST(Application, QuitRequestsFromOutsideRunTheSameSequence)
{
    const std::pair<const char *, std::function<void(QWidget &)>> requests[] = {
        {"SIGTERM", [](QWidget &) { std::raise(SIGTERM); }},
        {"SIGINT", [](QWidget &) { std::raise(SIGINT); }},
        {"SIGHUP", [](QWidget &) { std::raise(SIGHUP); }},
        {"Ctrl+Q",
         [](QWidget &window) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
             QCoreApplication::sendEvent(&window, &press);
         }},
        {"closing the last window", [](QWidget &window) { window.close(); }},
    };
    for (const auto &[name, request] : requests) {
        SCOPED_TRACE(name);
        LoggingApplication app;
        QObject context;
        QWidget window;
        app.onOpen = [&] {
            window.show();
            QTimer::singleShot(10, &context, [&] { request(window); });
        };
        endAfterTwoSeconds(&context);
        EXPECT_EQ(app.Exec(), 0);
        app.log.removeAll("Activate");
        app.log.removeAll("Deactivate");
        EXPECT_EQ(app.log, QStringList({"Open", "CancelClose", "Close"}));
    }
}

// A box shown while the program is quitting (a second fatal error, say)
// stays until it is read; a termination signal closes any box at once, and
// the program ends as it would have after it.
TEST(Application, ABoxStaysUntilReadOrUntilATerminationSignal)
{
    const struct
    {
        const char *name;
        bool quittingAlready;
        bool userDismisses; // else SIGTERM
        int status;
    } cases[] = {
        {"signal, box of a running program", false, false, 0},
        {"signal, box shown after a quit request", true, false, 1},
        {"user, box shown after a quit request", true, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoggingApplication app;
        QObject context;
        bool openBeforeTheSignal = false;
        app.onOpen = [&] {
            if (c.quittingAlready)
                app.Quit(1);
            QTimer::singleShot(200, &context, [&] {
                QWidget *const box = QApplication::activeModalWidget();
                openBeforeTheSignal = box != nullptr;
                if (c.userDismisses && box)
                    box->close();
                else
                    std::raise(SIGTERM);
            });
            fw::Desktop::Backend::Default().MsgBox(QStringLiteral("Selected word list file is corrupted!"));
            app.log << "after the box";
        };
        endAfterTwoSeconds(&context);
        EXPECT_EQ(app.Exec(), c.status);
        EXPECT_TRUE(openBeforeTheSignal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        app.log.removeAll("Activate");
        app.log.removeAll("Deactivate");
        // The box is gone before the program closes.
        EXPECT_EQ(app.log, QStringList({"Open", "CancelClose", "after the box", "Close"}));
    }
}

// A long loop on the event loop keeps the signal's notifier from being
// read; its Yield() notices the signal all the same, so that the quitting
// begins at once and the loops that watch for it end early.
TEST(Application, ATerminationSignalIsNoticedInsideALongLoop)
{
    LoggingApplication app;
    QObject context;
    app.onOpen = [&] {
        std::raise(SIGTERM);
        QElapsedTimer looping;
        looping.start();
        while (!app.log.contains("CancelClose") && looping.elapsed() < 5000)
            fw::Yield();
        app.log << "end of the loop";
    };
    endAfterTwoSeconds(&context);
    EXPECT_EQ(app.Exec(), 0);
    app.log.removeAll("Activate");
    app.log.removeAll("Deactivate");
    EXPECT_EQ(app.log, QStringList({"Open", "CancelClose", "end of the loop", "Close"}));
}

// Programs whose event loop never gets control back after a termination
// signal, each run in a child process by the test below: the first signal,
// and one raised over and over after it (0: none).
struct StuckProgram
{
    const char *name;
    int first;
    int later;
};
const StuckProgram kStuckPrograms[] = {
    {"ApplicationStuckAfterSIGTERM", SIGTERM, 0},
    {"ApplicationStuckAfterSIGINT", SIGINT, 0},
    {"ApplicationStuckAfterSIGHUP", SIGHUP, 0},
    {"ApplicationStuckUnderFurtherSignals", SIGINT, SIGTERM},
};

const bool kStuckProgramsDeclared = [] {
    for (const StuckProgram &program : kStuckPrograms) {
        ChildTest::Declare(program.name, [&program] {
            LoggingApplication app;
            app.onOpen = [&program] {
                std::raise(program.first);
                // Timed from here, where the guard has been armed. Its
                // signal is taken before this code runs on after it fell
                // due, so however slowly a busy machine runs the loop, the
                // loop sees a second pass only if the guard let it pass.
                QElapsedTimer sinceTheSignal;
                sinceTheSignal.start();
                // Neither Yield() nor DoEvents(): nothing of the quitting can run.
                while (sinceTheSignal.elapsed() < 1000) {
                    if (program.later != 0)
                        std::raise(program.later);
                }
                ADD_FAILURE() << "still running a second after the signal";
            };
            app.Exec();
        });
    }
    return true;
}();

// The signal that ended the child: the one it was killed by or, where the
// guard came while a later signal's handler held the signals back, the one
// named by the status that a shell gives a process killed by it.
int endingSignal(const QProcess &child)
{
    if (child.exitStatus() == QProcess::CrashExit)
        return child.exitCode();
    return child.exitCode() > 128 ? child.exitCode() - 128 : 0;
}

// When the orderly quit does not come about, the process ends within a
// second of the signal all the same, killed by the signal that asked first
// for its end; signals that follow it neither put the end off nor change it.
TEST(Application, TheGuardEndsAStuckProgramWithTheFirstSignal)
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (const StuckProgram &program : kStuckPrograms) {
        auto &child = *children.emplace_back(std::make_unique<QProcess>());
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), ChildTest::Arguments(program.name));
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(kStuckPrograms[i].name);
        QProcess &child = *children[i];
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(endingSignal(child), kStuckPrograms[i].first) << child.readAll().toStdString();
    }
}

// A program that quits in order after a signal and then tidies up for longer
// than the guard would have waited: the guard is over once the loop has
// ended, and the exit status is the program's.
const bool kTidyingProgramDeclared = ChildTest::Declare("ApplicationTidyingUpAfterASignal", [] {
    LoggingApplication app;
    QElapsedTimer sinceTheSignal;
    app.onOpen = [&] {
        std::raise(SIGTERM);
        sinceTheSignal.start();
    };
    EXPECT_EQ(app.Exec(), 0);
    // Sleeping: a guard still armed would end the process meanwhile.
    while (sinceTheSignal.elapsed() < 1000)
        QThread::msleep(20);
});

TEST(Application, AfterTheLoopTheGuardIsOver)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                ChildTest::Arguments("ApplicationTidyingUpAfterASignal"));
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

// The exit status tells a launcher whether the program failed: the highest
// code that any quit request asked for, whatever came after it.
TEST(Application, TheExitStatusIsTheHighestCodeAskedFor)
{
    const struct
    {
        const char *name;
        QList<int> codes;
        int status;
    } cases[] = {
        {"normal quit", {0}, 0},
        {"failure", {1}, 1},
        {"failure, then a normal quit", {1, 0}, 1},
        {"normal quit, then a failure", {0, 1}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LoggingApplication app;
        QObject context;
        app.onOpen = [&] {
            for (const int code : c.codes)
                app.Quit(code);
        };
        endAfterTwoSeconds(&context);
        EXPECT_EQ(app.Exec(), c.status);
        EXPECT_EQ(app.log, QStringList({"Open", "CancelClose", "Close"}));
    }
}

TEST(Application, AnUnhandledExceptionIsNamedAndQuits)
{
    LoggingApplication app;
    QObject context;
    app.onOpen = [] {
        fw::Application::HandleUnhandledException(
            std::make_exception_ptr(std::out_of_range("index 7")));
    };
    endAfterTwoSeconds(&context);
    EXPECT_EQ(app.Exec(), 1);
    ASSERT_EQ(Recorder().messages.size(), 1);
    EXPECT_TRUE(Recorder().messages.first().contains(QLatin1String("std::out_of_range (index 7)")))
        << qPrintable(Recorder().messages.first());
    EXPECT_EQ(app.log, QStringList({"Open", "CancelClose", "Close"}));
}

TEST(Application, StateChangesRaiseActivateAndDeactivateOncePerChange)
{
    LoggingApplication app;
    const bool wasActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // The states as the platform reports them; only crossing between active
    // and not active counts.
    for (const Qt::ApplicationState state :
         {Qt::ApplicationInactive, Qt::ApplicationActive, Qt::ApplicationActive,
          Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationActive}) {
        emit qApp->applicationStateChanged(state);
    }
    QStringList expected = {"Activate", "Deactivate", "Activate"};
    if (wasActive)
        expected.prepend("Deactivate");
    EXPECT_EQ(app.log, expected);
}

} // namespace
