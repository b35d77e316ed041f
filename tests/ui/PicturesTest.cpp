#include "support/Fifo.h"
#include "ui/Pictures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What lies behind a picture drawn on a red canvas shows where the picture
// is transparent.
QImage onRed(const QPixmap &picture)
{
    QImage canvas(picture.size(), QImage::Format_RGB32);
    canvas.fill(Qt::red);
    QPainter painter(&canvas);
    painter.drawPixmap(0, 0, picture);
    return canvas;
}

int countPixels(const QImage &image, const std::function<bool(QRgb)> &test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

bool hasColour(const QPixmap &picture, QRgb colour)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    return countPixels(image, [colour](QRgb pixel) { return (pixel & 0xFFFFFF) == (colour & 0xFFFFFF) && qAlpha(pixel) == 255; }) > 0;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGermanRed = qRgb(0xDD, 0x00, 0x00);
const QRgb kBritishRed = qRgb(0xC8, 0x10, 0x2E);

} // namespace

// The six pictures: their sizes, their edition's colours, white drawn
// transparent in the icons only, and one picture object per accessor.
TEST(Pictures, TheProgramsSixPictures)
{
    struct Case
    {
        const char *name;
        QPixmap (*accessor)();
        QSize size;
        bool icon;
        bool german;
        bool english;
    };
    const Case cases[] = {
        {"VOIconML128w", Pictures::VOIconML128w, QSize(128, 128), true, false, false},
        {"VOIconDE128w", Pictures::VOIconDE128w, QSize(128, 128), true, true, false},
        {"VOIconEN128w", Pictures::VOIconEN128w, QSize(128, 128), true, false, true},
        {"WinTitle", Pictures::WinTitle, QSize(300, 16), false, false, false},
        {"WinTitleDE", Pictures::WinTitleDE, QSize(300, 16), false, true, false},
        {"WinTitleEN", Pictures::WinTitleEN, QSize(300, 16), false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPixmap picture = c.accessor();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), c.size);
        EXPECT_EQ(c.accessor().cacheKey(), picture.cacheKey()) << "read once, then shared";
        EXPECT_EQ(hasColour(picture, kGermanRed), c.german);
        EXPECT_EQ(hasColour(picture, kBritishRed), c.english);

        const QImage drawn = onRed(picture);
        const int showingRed = countPixels(drawn, [](QRgb pixel) { return pixel == kRed; });
        const int white = countPixels(drawn, [](QRgb pixel) { return (pixel & 0xFFFFFF) == 0xFFFFFF; });
        if (c.icon) {
            EXPECT_EQ(drawn.pixel(0, 0), kRed) << "the white around the mark";
            EXPECT_GT(showingRed, 0);
            EXPECT_LT(showingRed, 128 * 128 * 3 / 4) << "the mark itself is opaque";
            EXPECT_EQ(white, 0);
        } else {
            EXPECT_EQ(showingRed, 0);
            EXPECT_GT(white, 0) << "the strip's white stays white";
        }
    }
}

namespace {

const QByteArray kSquareOnWhite = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
  <rect x="0" y="0" width="10" height="10" fill="#FFFFFF"/>
  <rect x="3" y="3" width="4" height="4" fill="#000000"/>
</svg>)";

class PictureCacheTest : public ::testing::Test
{
protected:
    fw::FolderItem folder(int index) const { return fw::FolderItem(m_folders[index].path()); }

    void write(int folderIndex, int number, const QByteArray &content) const
    {
        QFile file(folder(folderIndex).Child(Pictures::Cache::FileName(number)).Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    void remove(int folderIndex, int number) const
    {
        QFile::remove(folder(folderIndex).Child(Pictures::Cache::FileName(number)).Path());
    }

private:
    QTemporaryDir m_folders[2];
};

} // namespace

// A missing picture gives no picture and is looked for again; once read, a
// picture stays, even when its file goes.
TEST_F(PictureCacheTest, MissingPicturesAreLookedForAgain)
{
    Pictures::Cache cache({folder(0), folder(1)});
    for (int number : {168, 171}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(cache.Picture(number).isNull());
        write(1, number, kSquareOnWhite);
        const QPixmap picture = cache.Picture(number);
        ASSERT_FALSE(picture.isNull());
        remove(1, number);
        EXPECT_EQ(cache.Picture(number).cacheKey(), picture.cacheKey());
    }
    EXPECT_TRUE(cache.Picture(167).isNull()) << "no such resource";
    EXPECT_TRUE(cache.Picture(174).isNull()) << "no such resource";
}

// A damaged file gives no picture; the first folder that has the file wins.
TEST_F(PictureCacheTest, DamagedFilesAndFolderOrder)
{
    write(0, 169, "<svg");
    write(1, 172, "not a picture");
    write(0, 173, kSquareOnWhite);
    write(1, 173, R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#00FF00"/></svg>)");
    Pictures::Cache cache({folder(0), folder(1)});
    EXPECT_TRUE(cache.Picture(169).isNull());
    EXPECT_TRUE(cache.Picture(172).isNull());
    const QImage strip = cache.Picture(173).toImage();
    EXPECT_EQ(strip.pixel(0, 0), qRgb(255, 255, 255)) << "the file beside the application";

    const Fifo fifo(folder(0).Child(Pictures::Cache::FileName(170)).Path(), kSquareOnWhite);
    ASSERT_TRUE(fifo.Created());
    EXPECT_TRUE(cache.Picture(170).isNull()) << "a FIFO is no picture, and no wait";
}

// Icons draw their white transparent, title strips keep it; both are
// stretched to their size.
TEST_F(PictureCacheTest, IconsOnlyDrawWhiteTransparent)
{
    for (int number = 168; number <= 173; ++number)
        write(0, number, kSquareOnWhite);
    Pictures::Cache cache({folder(0), folder(1)});
    for (int number = 168; number <= 173; ++number) {
        SCOPED_TRACE(number);
        const bool icon = number <= 170;
        const QPixmap picture = cache.Picture(number);
        EXPECT_EQ(picture.size(), icon ? QSize(128, 128) : QSize(300, 16));
        const QImage drawn = onRed(picture);
        EXPECT_EQ(drawn.pixel(0, 0), icon ? kRed : qRgb(255, 255, 255));
        EXPECT_EQ(drawn.pixel(drawn.width() / 2, drawn.height() / 2), qRgb(0, 0, 0));
    }
}
