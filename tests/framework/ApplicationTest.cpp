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
#include <QTimer>
#include <QWidget>
#include <csignal>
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

// A program whose event loop never gets control back after a termination
// signal: ApplicationGuardEndsAStuckProgram runs it in a child process.
const bool kStuckProgramDeclared = ChildTest::Declare("ApplicationStuckAfterASignal", [] {
    fw::TerminationGrace grace{std::chrono::milliseconds(200)};
    const fw::Seam<fw::TerminationGrace>::Override shortGrace(grace);
    LoggingApplication app;
    app.onOpen = [] {
        std::raise(SIGTERM);
        // Neither Yield() nor DoEvents(): nothing of the quitting can run.
        volatile bool stuck = true;
        while (stuck) {
        }
    };
    app.Exec();
    ADD_FAILURE() << "the loop ended";
});

// When the orderly quit does not come about, the process ends all the same,
// killed by the signal that asked for its end.
TEST(Application, TheGuardEndsAProgramStuckAfterASignal)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                ChildTest::Arguments("ApplicationStuckAfterASignal"));
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), SIGTERM);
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
