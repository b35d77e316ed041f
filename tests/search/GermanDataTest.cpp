// A search on the German edition data that the build generates, in the
// program's own windows, with the installed German spell checker.
#include "SearchFixture.h"

#include "framework/Text.h"
#include "ui/ResultWin.h"
#include "ui/SearchWin.h"

namespace search_test {
namespace {

const QString kResources = QStringLiteral(VOCABULARISTA_RESOURCES_DIR);

class GermanData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = std::make_unique<TestApp>(QStringLiteral("Vocabularista 1.0 Deutsch"));
        ResetSearchState();
        ResetDictionary();
        ASSERT_TRUE(LoadGermanEdition(m_app->app(), kResources));
    }

    void TearDown() override
    {
        SearchWin::Instance()->SynonymSearchThread().Kill();
        SearchWin::Instance()->FragmentSearchThread().Kill();
        SearchWin::Instance()->SoundexSearchThread().Kill();
        ResultWin::Instance()->hide();
        ResetSearchState();
        ResetDictionary();
        Cocoa::AutoreleasePool.reset();
        fw::Text::SetCollationLanguage(QStringLiteral("en"));
        m_app.reset();
    }

    // The words of a report section: the line two lines below its heading.
    static QStringList section(const QString &report, const QString &heading)
    {
        const QStringList lines = report.split(u'\r');
        const qsizetype at = lines.indexOf(heading);
        return at >= 0 && at + 2 < lines.size() ? lines.at(at + 2).split(QStringLiteral(", ")) : QStringList();
    }

private:
    std::unique_ptr<TestApp> m_app;
};

TEST_F(GermanData, HausGivesItsSynonymsContinuationsAndSoundAlikes)
{
    SearchWin *const searchWin = SearchWin::Instance();
    ResultWin *const drawer = ResultWin::Instance();
    searchWin->SetUserInputText(QStringLiteral("Haus"));
    searchWin->SearchTimer().SetMode(fw::Timer::ModeOff); // searched here, not by the timer
    PMC::SearchNow();
    ASSERT_TRUE(WaitUntil(&SearchDone, 30000));

    const QString report = drawer->ResultField().Text();
    EXPECT_TRUE(report.startsWith(QStringLiteral("\r\"Haus\" was found!\r"))) << report.left(200).toStdString();
    EXPECT_TRUE(section(report, QStringLiteral("Synonyms...")).contains(QStringLiteral("Eigenheim")));
    const QStringList continuations = section(report, QStringLiteral("Possible continuation..."));
    EXPECT_TRUE(continuations.contains(QStringLiteral("Hausarbeit"))) << continuations.join(u',').toStdString();
    EXPECT_EQ(continuations.size(), 41) << "forty words and the tail";
    EXPECT_FALSE(section(report, QStringLiteral("Similar to...")).isEmpty());
    EXPECT_FALSE(section(report, QStringLiteral("Words with this ending...")).isEmpty());
    EXPECT_TRUE(report.endsWith(QStringLiteral("\r\rList of sources: Vocabularista"))) << report.right(200).toStdString();
    EXPECT_TRUE(drawer->isVisible());
    EXPECT_GT(drawer->height(), 100);
    EXPECT_FALSE(searchWin->ProgressWheelVisible());
}

} // namespace
} // namespace search_test
