#include "core/TT.h"
#include "framework/StyledTextField.h"
#include "search/PMC.h"
#include "support/EventLoopWaits.h"
#include "support/FakeHttpServer.h"
#include "support/QStringPrinting.h"
#include "support/RecordingDesktop.h"
#include "support/ReportOnScreen.h"
#include "support/SteppedStartup.h"
#include "ui/ResultWin.h"
#include "ui/SearchWin.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The German edition started as a user starts it: "Haus" typed into the
// search field gives its report in the drawer; a click on a synonym copies
// it, and a second click searches it.
TEST(EndToEnd, TypeClickAndDoubleClickInTheGermanEdition)
{
    FakeHttpServer server;
    server.SetReply(FakeHttpServer::Reply::Send(FakeHttpServer::Answer(200, {})));
    PointServicesAt(QStringLiteral("http://127.0.0.1:%1").arg(server.Port()));
    Recorder().ticks = 1000;

    QString synonym;
    SteppedSubsystems subsystems([&] {
        SearchWin *const searchWin = SearchWin::Instance();
        ASSERT_TRUE(searchWin->isVisible());
        QTest::keyClicks(searchWin->UserInput(), QStringLiteral("Haus"));
        ASSERT_TRUE(WaitUntil([] { return report_on_screen::IsDoneFor(QStringLiteral("Haus")); }, 30000))
            << qPrintable(ResultWin::Instance()->ResultField().Text());

        fw::StyledTextField &report = ResultWin::Instance()->ResultField();
        const QString text = report.Text();
        const QString heading = TT::REP_Synonyms() + QStringLiteral("\r\r");
        const int listStart = int(text.indexOf(heading));
        ASSERT_GE(listStart, 0) << qPrintable(text);
        const int first = listStart + int(heading.size());
        const int comma = int(text.indexOf(u',', first));
        synonym = text.mid(first, comma - first);
        ASSERT_FALSE(synonym.isEmpty());

        QWidget *const viewport = report.viewport();
        const QPoint point = report_on_screen::ViewportPointAt(report, first + 1);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        EXPECT_EQ(Recorder().clipboard, synonym);

        Recorder().ticks += 10;
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        EXPECT_EQ(searchWin->UserInput()->text(), synonym);
        EXPECT_TRUE(WaitUntil([&] { return report_on_screen::IsDoneFor(synonym); }, 30000))
            << qPrintable(ResultWin::Instance()->ResultField().Text());
    });

    int argc = 1;
    char arg0[] = "ui_tests";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(RunVocabularista(argc, argv, QStringLiteral("Vocabularista 1.0 Deutsch"), subsystems), 0);
    EXPECT_FALSE(synonym.isEmpty());
}
