// A quit asked for while a long piece of work lets events through: the
// work stops at its next step and the program ends in order, with status 0.
#include "core/TT.h"
#include "dictionary/DIC.h"
#include "framework/Application.h"
#include "search/PMC.h"
#include "sources/OnlineTestSupport.h"
#include "support/ChildTest.h"
#include "support/ModuleState.h"
#include "support/SearchStandIns.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The program's side of it: whatever Close tidies up happens once.
class ClosingApplication : public fw::Application
{
public:
    ClosingApplication() : fw::Application(argc, argv, QStringLiteral("Vocabularista 1.0 English")) {}

    std::function<void()> onOpen;
    int closes = 0;

protected:
    void Open() override { onOpen(); }
    void Close() override { ++closes; }

private:
    int argc = 1;
    char name[16] = "ui_tests";
    char *argv[2] = {name, nullptr};
};

enum class QuitBy { Command, CtrlQ, Signal };

void askToQuit(QuitBy by, ClosingApplication &app, QWidget &window)
{
    switch (by) {
    case QuitBy::Command:
        app.Quit(0);
        break;
    case QuitBy::CtrlQ: {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
        QCoreApplication::sendEvent(&window, &press);
        break;
    }
    case QuitBy::Signal:
        std::raise(SIGTERM);
        break;
    }
}

// The guard would end the process with the signal's own status: here only
// the orderly quit may end it.
struct NoGuard
{
    fw::TerminationGrace grace{60s};
    fw::Seam<fw::TerminationGrace>::Override longGrace{grace};
};

// A "show all" of a lexical-database page of 100,000 senses, built on the
// event loop as a double click on its tail builds it; the quit comes in
// the build's first pump.
void quitDuringABuild(QuitBy by)
{
    const NoGuard noGuard;
    ClosingApplication app;
    QWidget window;
    search_test::FakeSearchWin searchWin(search_test::FakeSearchWin::Unwired);
    search_test::FakeDrawer drawer;
    DIC::gSelectedLanguage = QStringLiteral("EN");
    PMC::gDirectHit = true;
    PMC::gHitWord = QStringLiteral("car");
    for (int i = 0; i < 100000; ++i) {
        PMC::gWordBaseform.append(QStringLiteral("car, sense %1").arg(i));
        PMC::gWordType.append(TT::REP_Noun());
        PMC::gWordSachgebiete.append(QStringLiteral("a gloss of sense %1").arg(i));
    }
    int pumpsAfterTheQuit = 0;
    app.onOpen = [&] {
        window.show();
        bool asked = false;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (asked)
                ++pumpsAfterTheQuit;
            else if (PMC::gRefreshReportRunning)
                askToQuit(by, app, window);
            asked = asked || PMC::gRefreshReportRunning;
        });
        ticker.start(0);
        PMC::HandleClickCommand(QStringLiteral("(99997...)"));
    };
    EXPECT_EQ(app.Exec(), 0);
    EXPECT_EQ(app.closes, 1);
    EXPECT_TRUE(drawer.field.Text().isEmpty()) << "the build went on to its end";
    EXPECT_LE(pumpsAfterTheQuit, 1) << "the build kept letting events through";
    ResetSearchState();
}

// A page of 100,000 senses read on the event loop; the quit comes in one of
// the reading's pumps.
void quitDuringAReading(QuitBy by)
{
    const NoGuard noGuard;
    ClosingApplication app;
    QWidget window;
    FakeSearchWin searchWin(FakeSearchWin::Unwired);
    SearchAccessStandIn search;
    OnlineServices services;
    QByteArray page = "<html><body><h3>Noun</h3>\n<ul>\n";
    for (int i = 0; i < 100000; ++i)
        page += "<li>(n) <a href=\"s\">car</a>, <a href=\"s\">sense</a> (gloss " + QByteArray::number(i) + ")</li>\n";
    page += "</ul></body></html>";
    services.server.SetReply(FakeHttpServer::Reply::Send(FakeHttpServer::Answer(200, page)));
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The reading has begun and is not done.
        if (!search.baseforms.isEmpty() && search.reports.isEmpty() && !fw::Application::QuitUnderWay())
            askToQuit(by, app, window);
    });
    app.onOpen = [&] {
        window.show();
        ticker.start(0);
        DIC::gWordNet->Check(QStringLiteral("car"));
    };
    EXPECT_EQ(app.Exec(), 0);
    EXPECT_EQ(app.closes, 1);
    EXPECT_TRUE(search.reports.isEmpty()) << "the reading went on to its end and reported";
    EXPECT_LT(search.baseforms.size(), 100000);
}

const struct Case
{
    const char *name;
    void (*work)(QuitBy);
    QuitBy by;
} kCases[] = {
    {"QuitCommandDuringABuild", quitDuringABuild, QuitBy::Command},
    {"CtrlQDuringABuild", quitDuringABuild, QuitBy::CtrlQ},
    {"SignalDuringABuild", quitDuringABuild, QuitBy::Signal},
    {"QuitCommandDuringAReading", quitDuringAReading, QuitBy::Command},
    {"SignalDuringAReading", quitDuringAReading, QuitBy::Signal},
};

const bool kDeclared = [] {
    for (const Case &c : kCases)
        ChildTest::Declare(c.name, [&c] { c.work(c.by); });
    return true;
}();

} // namespace

// Each case in a child of its own: a quit ends the process.
TEST(QuitDuringLongWork, StopsTheWorkAndEndsInOrder)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), ChildTest::Arguments(c.name));
        ASSERT_TRUE(child.waitForFinished(120000)) << child.readAll().toStdString();
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    }
}
