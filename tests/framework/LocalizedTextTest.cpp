#include "framework/LocalizedText.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

using LookupSeam = fw::Seam<fw::LocalizedTextLookup>;

// Marks every text it answers, and counts the questions per key.
class MarkingLookup : public fw::LocalizedTextLookup
{
public:
    QString Lookup(const QString &key, const QString &englishDefault) override
    {
        ++asked[key];
        return englishDefault + QStringLiteral("!");
    }

    QHash<QString, int> asked;
};

} // namespace

TEST(LocalizedTextTest, AnswersTheEnglishDefaultUnlessReplaced)
{
    EXPECT_EQ(fw::LocalizedText(QStringLiteral("TT.REP_Found"), QStringLiteral("Found")), QStringLiteral("Found"));
    {
        MarkingLookup marking;
        const LookupSeam::Override replaced(marking);
        EXPECT_EQ(fw::LocalizedText(QStringLiteral("TT.REP_Found"), QStringLiteral("Found")), QStringLiteral("Found!"));
        EXPECT_EQ(marking.asked.value(QStringLiteral("TT.REP_Found")), 1);
    }
    EXPECT_EQ(fw::LocalizedText(QStringLiteral("DIC.cLanguageDefault"), QStringLiteral("EN")), QStringLiteral("EN"));
}

TEST(LocalizedTextTest, ConstantAsksOncePerKey)
{
    MarkingLookup marking;
    const LookupSeam::Override replaced(marking);
    QHash<QString, int> &asked = marking.asked;
    const fw::LocalizedConstant found("TT.REP_Found", "Gefunden: \xC3\xA4");
    const fw::LocalizedConstant title("TT.ERR_Title", "Error");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(found(), QStringLiteral("Gefunden: ä!"));
        EXPECT_EQ(title(), QStringLiteral("Error!"));
    }
    EXPECT_EQ(asked.value(QStringLiteral("TT.REP_Found")), 1);
    EXPECT_EQ(asked.value(QStringLiteral("TT.ERR_Title")), 1);
}
