#include "dictionary/DIC.h"
#include "ui/Pictures.h"
#include "ui/SearchWin.h"
#include "ui/TitleStrip.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

QImage imageOf(const QPixmap &picture)
{
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
}

// A picture of one colour that counts how often it was made.
struct CountedPicture
{
    QColor colour;
    int made = 0;

    TitleStrip::Picture source()
    {
        return [this] {
            ++made;
            QPixmap picture(300, 16);
            picture.fill(colour);
            return picture;
        };
    }
};

} // namespace

// Making a picture means rendering it from its file: only the picture that
// the strip shows is made, once.
TEST(TitleStrip, MakesOnlyThePictureItShowsAndThatOnce)
{
    TitleStrip strip;
    strip.resize(300, 16);
    CountedPicture neutral{Qt::blue};
    CountedPicture edition{Qt::green};
    strip.SetBackdrop(neutral.source());
    strip.SetBackdrop(edition.source());
    EXPECT_EQ(edition.made, 0) << "not before the strip is painted";

    const QImage shown = imageOf(strip.grab());
    EXPECT_EQ(shown.pixelColor(150, 8), QColor(Qt::green));
    strip.grab();
    EXPECT_EQ(neutral.made, 0);
    EXPECT_EQ(edition.made, 1);

    // Without a picture the strip draws a title of its own.
    strip.SetBackdrop([] { return QPixmap(); });
    EXPECT_NE(imageOf(strip.grab()).pixelColor(150, 8), QColor(Qt::green));
}

// The search window's strip shows the title of the edition, the neutral one
// when the edition is neither.
TEST(TitleStrip, TheSearchWindowShowsTheEditionsTitle)
{
    struct Case
    {
        const char *edition;
        QPixmap (*title)();
    };
    const Case cases[] = {
        {"DE", Pictures::WinTitleDE},
        {"en", Pictures::WinTitleEN},
    };
    SearchWin *const window = SearchWin::Instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edition);
        DIC::gSelectedLanguage = QString::fromUtf8(c.edition);
        window->Open();
        const QImage expected = imageOf(c.title());
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(imageOf(window->WinTitleFake()->grab()), expected);
    }
    DIC::gSelectedLanguage.clear();
}
