#include "dictionary/DIC.h"
#include "support/ChildTest.h"
#include "ui/Pictures.h"
#include "ui/SearchWin.h"
#include "ui/TitleStrip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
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

namespace {

// Runs in a copy of the test program whose folders hold the neutral title
// strip's picture and neither edition's.
const bool kWithoutEditionTitlesDeclared = ChildTest::Declare("TitleStripWithoutTheEditionsPicture", [] {
    const QImage neutral = imageOf(Pictures::WinTitle());
    ASSERT_FALSE(neutral.isNull());
    ASSERT_TRUE(Pictures::WinTitleDE().isNull() && Pictures::WinTitleEN().isNull());
    SearchWin *const window = SearchWin::Instance();
    for (const char *edition : {"DE", "en"}) {
        SCOPED_TRACE(edition);
        DIC::gSelectedLanguage = QString::fromUtf8(edition);
        window->Open();
        EXPECT_EQ(imageOf(window->WinTitleFake()->grab()), neutral);
    }
    DIC::gSelectedLanguage.clear();
});

} // namespace

// Where the edition's title picture is missing, the search window's strip
// keeps the neutral one rather than a plain title of its own.
TEST(TitleStrip, TheNeutralTitleStandsInForTheEditionsMissingOne)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir copy(root.path());
    ASSERT_TRUE(copy.mkpath(QStringLiteral("bin")) && copy.mkpath(QStringLiteral("Resources")));
    const QString program = copy.filePath(QStringLiteral("bin/ui_tests"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    const QString neutral = Pictures::Cache::FileName(171);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VOCABULARISTA_RESOURCES_DIR "/") + neutral,
                            copy.filePath(QStringLiteral("Resources/") + neutral)));

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, ChildTest::Arguments("TitleStripWithoutTheEditionsPicture"));
    ASSERT_TRUE(child.waitForFinished(60000)) << child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}
