#include "framework/Desktop.h"
#include "framework/Windows.h"

#include "support/RecordingDesktop.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

// Stands in for the browser: records the URLs the desktop service hands on.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    QList<QByteArray> opened;

public slots:
    void open(const QUrl &url) { opened.append(url.toEncoded()); }
};

namespace {

TEST(Desktop, ServicesGoToTheInstalledBackend)
{
    fw::Desktop::MsgBox(QStringLiteral("Hello"));
    fw::Desktop::Beep();
    fw::Desktop::ShowURL(QStringLiteral("http://127.0.0.1/"));
    fw::Desktop::SetClipboardText(QStringLiteral("Haus"));
    Recorder().ticks = 42;
    EXPECT_EQ(Recorder().messages, QStringList{"Hello"});
    EXPECT_EQ(Recorder().beeps, 1);
    EXPECT_EQ(Recorder().urls, QStringList{"http://127.0.0.1/"});
    EXPECT_EQ(fw::Desktop::ClipboardText(), QStringLiteral("Haus"));
    EXPECT_EQ(fw::Desktop::Ticks(), 42u);
}

TEST(Desktop, OverridesNestAndTheSystemServesWithoutAny)
{
    using Seam = fw::Seam<fw::Desktop::Backend>;
    RecordingDesktop *const recorder = &Recorder();
    ASSERT_EQ(Seam::Current(), recorder);
    {
        RecordingDesktop inner;
        const Seam::Override nested(inner);
        fw::Desktop::Beep();
        EXPECT_EQ(inner.beeps, 1);
    }
    EXPECT_EQ(Seam::Current(), recorder) << "the outer backend is back";
    EXPECT_EQ(recorder->beeps, 0);

    fw::Desktop::Backend &system = fw::Desktop::Backend::Default();
    EXPECT_EQ(dynamic_cast<RecordingDesktop *>(&system), nullptr);

    // The system's clipboard holds plain text; its ticks count sixtieths.
    system.SetClipboardText(QStringLiteral("Maus"));
    EXPECT_EQ(system.ClipboardText(), QStringLiteral("Maus"));
    // A busy machine may oversleep by any amount: the ticks are held against
    // clocks read just inside and just outside the two readings, allowing a
    // tick either way for the rounding of each.
    QElapsedTimer outside;
    outside.start();
    const quint32 before = system.Ticks();
    QElapsedTimer inside;
    inside.start();
    QThread::msleep(100);
    const double atLeastMs = inside.nsecsElapsed() / 1e6;
    const quint32 ticks = system.Ticks() - before;
    const double atMostMs = outside.nsecsElapsed() / 1e6;
    EXPECT_GE(ticks, atLeastMs * 60 / 1000 - 1.1) << atLeastMs << " ms";
    EXPECT_LE(ticks, atMostMs * 60 / 1000 + 1.1) << atMostMs << " ms";
}

TEST(Desktop, ScreenAndMouseCursor)
{
    const QRect screen = fw::Desktop::ScreenGeometry();
    EXPECT_FALSE(screen.isEmpty());
    EXPECT_TRUE(screen.contains(fw::Desktop::ScreenAvailableGeometry()));
    EXPECT_EQ(fw::Desktop::MouseCursorPosition(), QCursor::pos());
}

// The program builds its URLs percent-encoded; the browser must get exactly
// those bytes, whatever the encoding of the word in them.
TEST(Desktop, SystemShowURLHandsOnTheURLUnchanged)
{
    fw::Desktop::Backend &system = fw::Desktop::Backend::Default();
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    const QByteArray urls[] = {
        "http://www.google.de/search?hl=de&q=define%3AStra%C3%9Fe&btnG=Google-Suche&meta=lr%3Dlang_de",
        "http://www.google.com/search?hl=en&q=define%3AHaus&btnG=Google+Search&meta=lr%3Dlang_en",
        "http://wortschatz.uni-leipzig.de/cgi-portal/de/wort_www?site=10&Wort=Stra%DFe",
        "http://wordnetweb.princeton.edu/perl/webwn?o2=&o0=1&o7=&o5=&o1=1&o6=&o4=&o3=&s=%C3%96l%20und%2BWasser",
        "http://de.wikipedia.org/wiki/%C3%84rger%2FFreude",
    };
    for (const QByteArray &url : urls)
        system.ShowURL(QString::fromLatin1(url));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    ASSERT_EQ(browser.opened.size(), std::size(urls));
    for (size_t i = 0; i < std::size(urls); ++i)
        EXPECT_EQ(browser.opened.at(i).toStdString(), urls[i].toStdString());
}

TEST(Windows, TheFrontmostWindowComesFirst)
{
    fw::Windows::TrackActivation(); // as the application object does at start-up
    QWidget first;
    QWidget second;
    QWidget popup(nullptr, Qt::Popup);
    first.show();
    second.show();
    ASSERT_EQ(fw::Windows::WindowCount(), 2);
    EXPECT_EQ(fw::Windows::Window(0), &second) << "the window shown last is in front";

    first.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return fw::Windows::Window(0) == &first; }));
    EXPECT_EQ(fw::Windows::Window(1), &second);
    second.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return fw::Windows::Window(0) == &second; }));

    popup.show(); // menus are no windows of the program
    EXPECT_EQ(fw::Windows::WindowCount(), 2);
    popup.hide();

    second.hide();
    EXPECT_EQ(fw::Windows::WindowCount(), 1);
    EXPECT_EQ(fw::Windows::Window(0), &first);
    EXPECT_EQ(fw::Windows::Window(1), nullptr);
    EXPECT_EQ(fw::Windows::Window(-1), nullptr);
}

TEST(Windows, ADestroyedWindowLeavesTheList)
{
    QWidget kept;
    kept.show();
    {
        QWidget gone;
        gone.show();
        EXPECT_EQ(fw::Windows::WindowCount(), 2);
    }
    EXPECT_EQ(fw::Windows::WindowCount(), 1);
    EXPECT_EQ(fw::Windows::Window(0), &kept);
}

} // namespace

#include "DesktopTest.moc"
