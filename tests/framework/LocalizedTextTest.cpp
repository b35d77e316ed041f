#include "framework/LocalizedText.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

class LocalizedTextTest : public ::testing::Test
{
protected:
    void TearDown() override { fw::SetLocalizedTextLookup({}); }
};

} // namespace

TEST_F(LocalizedTextTest, AnswersTheEnglishDefaultUnlessReplaced)
{
    EXPECT_EQ(fw::LocalizedText(QStringLiteral("TT.REP_Found"), QStringLiteral("Found")), QStringLiteral("Found"));

    fw::SetLocalizedTextLookup([](const QString &key, const QString &) { return QStringLiteral("<%1>").arg(key); });
    EXPECT_EQ(fw::LocalizedText(QStringLiteral("TT.REP_Found"), QStringLiteral("Found")), QStringLiteral("<TT.REP_Found>"));

    fw::SetLocalizedTextLookup({});
    EXPECT_EQ(fw::LocalizedText(QStringLiteral("DIC.cLanguageDefault"), QStringLiteral("EN")), QStringLiteral("EN"));
}

TEST_F(LocalizedTextTest, ConstantAsksOncePerKey)
{
    QHash<QString, int> asked;
    fw::SetLocalizedTextLookup([&asked](const QString &key, const QString &englishDefault) {
        ++asked[key];
        return englishDefault + QStringLiteral("!");
    });
    const fw::LocalizedConstant found("TT.REP_Found", "Gefunden: \xC3\xA4");
    const fw::LocalizedConstant title("TT.ERR_Title", "Error");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(found(), QStringLiteral("Gefunden: ä!"));
        EXPECT_EQ(title(), QStringLiteral("Error!"));
    }
    EXPECT_EQ(asked.value(QStringLiteral("TT.REP_Found")), 1);
    EXPECT_EQ(asked.value(QStringLiteral("TT.ERR_Title")), 1);
}
