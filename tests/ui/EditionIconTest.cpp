#include "dictionary/DIC.h"
#include "support/EventLoopWaits.h"
#include "ui/Pictures.h"
#include "ui/SearchWin.h"
#include "ui/TextWindow.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(128, 128).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Once the search window opens and has been painted, every window carries
// the About box's icon of the edition in task bars and window lists, the
// neutral one when the edition is neither.
TEST(EditionIcon, EveryWindowCarriesTheEditionsIcon)
{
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
        QApplication::setWindowIcon(QIcon());
        DIC::gSelectedLanguage = QString::fromUtf8(c.edition);
        SearchWin::Instance()->Open();
        EXPECT_TRUE(QApplication::windowIcon().isNull()) << "not before the window is painted";
        SearchWin::Instance()->grab();
        ASSERT_TRUE(WaitUntil([] { return !QApplication::windowIcon().isNull(); }));

        const QImage expected = c.icon().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(pictureOf(QApplication::windowIcon()), expected);
        EXPECT_EQ(pictureOf(SearchWin::Instance()->windowIcon()), expected);
        const TextWindow textWindow;
        EXPECT_EQ(pictureOf(textWindow.windowIcon()), expected);
    }
    DIC::gSelectedLanguage.clear();
    QApplication::setWindowIcon(QIcon());
}
