#include "dictionary/DIC.h"
#include "framework/Desktop.h"
#include "framework/Translations.h"
#include "support/TestApp.h"
#include "ui/AboutWindow.h"
#include "ui/MainMenu.h"
#include "ui/Pictures.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class AboutWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        delete m_open.data();
        DIC::gSelectedLanguage.clear();
    }

    AboutWindow *open()
    {
        m_open = AboutWindow::Instance();
        return m_open;
    }

    static void close(AboutWindow *about) { delete about; }

private:
    QPointer<AboutWindow> m_open;
};

} // namespace

TEST(AboutWindowPlacement, CentredOnTheMainScreen)
{
    struct Case
    {
        QRect screen;
        QPoint topLeft;
    };
    const Case cases[] = {
        {QRect(0, 0, 1280, 800), QPoint(440, 165)},
        {QRect(1280, 0, 1920, 1080), QPoint(1280 + 760, 305)},
        {QRect(0, 0, 1281, 801), QPoint(440, 165)},
        {QRect(0, 0, 300, 400), QPoint(-50, -35)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AboutWindow::CentredOn(c.screen, QSize(400, 470)), c.topLeft) << c.screen.width();
}

// The box shows the edition's icon and the long version text, is fixed in
// size and opens centred on the main screen.
TEST_F(AboutWindowTest, ShowsTheEditionsIconAndVersion)
{
    TestApp app(QStringLiteral("Vocabularista 1.0 Deutsch"));
    struct Case
    {
        const char *edition;
        QPixmap (*icon)();
    };
    const Case cases[] = {
        {"DE", Pictures::VOIconDE128w},
        {"en", Pictures::VOIconEN128w},
        {"", Pictures::VOIconML128w},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edition);
        DIC::gSelectedLanguage = QString::fromUtf8(c.edition);
        AboutWindow *const about = open();
        ASSERT_FALSE(c.icon().isNull());
        EXPECT_EQ(about->IconCanvas()->pixmap().cacheKey(), c.icon().cacheKey());
        EXPECT_EQ(about->IconCanvas()->geometry(), QRect(136, 14, 128, 128));
        EXPECT_EQ(about->VersionInfo()->text(), QStringLiteral("Vocabularista 1.0 Deutsch"));
        EXPECT_EQ(about->minimumSize(), QSize(400, 470));
        EXPECT_EQ(about->maximumSize(), QSize(400, 470));
        EXPECT_EQ(about->geometry().topLeft(),
                  AboutWindow::CentredOn(fw::Desktop::ScreenGeometry(), QSize(400, 470)));
        close(about);
    }
}

// The version line and the maker notice, English or German, fit their
// fields whole.
TEST_F(AboutWindowTest, TextsFitTheirFields)
{
    TestApp app(QStringLiteral("Vocabularista 1.0 Deutsch"));
    AboutWindow *const about = open();
    const QString germanNotice =
        fw::Translations::Read(QStringLiteral(VOCABULARISTA_RESOURCES_DIR "/Translations.json"),
                               QLocale(QStringLiteral("de_DE")))
            .Text(QStringLiteral("TT.LIC_CopyrightInfo"), QString())
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ASSERT_FALSE(germanNotice.isEmpty());
    const std::pair<const QLabel *, QString> cases[] = {
        {about->VersionInfo(), about->VersionInfo()->text()},
        {about->CopyrightInfo(), about->CopyrightInfo()->text()},
        {about->CopyrightInfo(), germanNotice},
    };
    for (const auto &[field, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        const QStringList lines = text.split(QLatin1Char('\n'));
        const QFontMetrics metrics(field->font());
        EXPECT_LE(metrics.lineSpacing() * (lines.size() - 1) + metrics.height(), field->height());
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), field->width());
    }
}

// While the box is open the About command brings the same box, where the
// user left it; once closed, the next one is centred anew.
TEST_F(AboutWindowTest, OneBoxAtATime)
{
    TestApp app;
    AboutWindow *const first = open();
    first->show();
    const QPoint centred = first->geometry().topLeft();
    first->move(first->pos() + QPoint(30, 20));
    const QPoint moved = first->geometry().topLeft();
    ASSERT_NE(moved, centred);

    EXPECT_EQ(AboutWindow::Instance(), first);
    first->show();
    EXPECT_EQ(first->geometry().topLeft(), moved);
    EXPECT_EQ(first->VersionInfo()->text(), QStringLiteral("Vocabularista 1.0 English"));

    close(first);
    AboutWindow *const second = open();
    EXPECT_EQ(second->geometry().topLeft(), centred);
}

// Every box, from the first one on, takes the main menu's shortcuts and
// shows the menu on a right click.
TEST_F(AboutWindowTest, TakesTheMainMenu)
{
    TestApp app;
    QMenu *const popup = MainMenu::Instance()->Popup();
    for (int box = 0; box < 2; ++box) {
        SCOPED_TRACE(box);
        AboutWindow *const about = open();
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Vocabularista"));
        for (QAction *action : popup->actions()) {
            EXPECT_EQ(about->actions().contains(action), !action->shortcut().isEmpty())
                << qPrintable(action->objectName());
        }

        // The menu runs modally; it is seen and closed from inside.
        bool shown = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QApplication::activePopupWidget() == popup) {
                shown = true;
                popup->hide();
            }
        });
        watch.start();
        const QPoint at(200, 300);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, about->mapToGlobal(at));
        QApplication::sendEvent(about, &rightClick);
        watch.stop();
        EXPECT_TRUE(shown);
        close(about);
    }
}
