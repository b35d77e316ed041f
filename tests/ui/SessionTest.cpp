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

// A user's session with the German edition: several searches, each report
// clicked into and a word of it searched by a second click. The services are
// reached by a host name, as the real ones are, so that Qt's pooled threads
// resolve it while the search threads' stacks come and go. Built by make
// sanitize, it is the session under AddressSanitizer that ordinary use is.

namespace {

// Types the word as the only text of the search field and waits for its report.
void search(const QString &word)
{
    QLineEdit *const field = SearchWin::Instance()->UserInput();
    field->selectAll();
    QTest::keyClicks(field, word);
    ASSERT_TRUE(WaitUntil([&] { return report_on_screen::IsDoneFor(word); }, 60000))
        << qPrintable(ResultWin::Instance()->ResultField().Text());
}

// The first synonym of the report: a click copies it, a second click
// searches it; answers the word searched. Late online answers may rebuild
// the report under the pointer, so a click that copied nothing is repeated.
QString clickFirstSynonym()
{
    fw::StyledTextField &report = ResultWin::Instance()->ResultField();
    const QString heading = TT::REP_Synonyms() + QStringLiteral("\r\r");
    QString synonym;
    QPoint point;
    const bool copied = WaitUntil(
        [&] {
            const QString text = report.Text();
            const int listStart = int(text.indexOf(heading));
            if (listStart < 0)
                return false;
            const int first = listStart + int(heading.size());
            synonym = text.mid(first, text.indexOf(u',', first) - first);
            point = report_on_screen::ViewportPointAt(report, first + 1);
            Recorder().ticks += 1000; // a single click, not the second of two
            QTest::mouseClick(report.viewport(), Qt::LeftButton, {}, point);
            return !synonym.isEmpty() && Recorder().clipboard == synonym;
        },
        30000);
    if (!copied) {
        ADD_FAILURE() << "no synonym copied from " << qPrintable(report.Text());
        return {};
    }
    Recorder().ticks += 10;
    QTest::mouseClick(report.viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(SearchWin::Instance()->UserInput()->text(), synonym);
    return synonym;
}

} // namespace

TEST(Session, SearchesWithClicksByHostName)
{
    FakeHttpServer server;
    server.SetReply(FakeHttpServer::Reply::Send(FakeHttpServer::Answer(200, {})));
    PointServicesAt(QStringLiteral("http://localhost:%1").arg(server.Port()));
    Recorder().ticks = 1000;

    int searches = 0;
    SteppedSubsystems subsystems([&] {
        for (const QString &word :
             {QStringLiteral("Haus"), QStringLiteral("Baum"), QStringLiteral("schnell")}) {
            SCOPED_TRACE(qPrintable(word));
            search(word);
            ++searches;
            const QString synonym = clickFirstSynonym();
            if (synonym.isEmpty())
                return;
            ASSERT_TRUE(WaitUntil([&] { return report_on_screen::IsDoneFor(synonym); }, 60000))
                << qPrintable(ResultWin::Instance()->ResultField().Text());
            ++searches;
            Recorder().ticks += 100;
        }
    });

    int argc = 1;
    char arg0[] = "ui_tests";
    char *argv[] = {arg0, nullptr};
    EXPECT_EQ(RunVocabularista(argc, argv, QStringLiteral("Vocabularista 1.0 Deutsch"), subsystems), 0);
    EXPECT_EQ(searches, 6);
}
