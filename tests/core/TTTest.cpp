#include "TTConstants.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

class LookupRecorder : public fw::LocalizedTextLookup
{
public:
    QString Lookup(const QString &key, const QString &englishDefault) override
    {
        ++asked[key];
        defaults[key] = englishDefault;
        return englishDefault;
    }

    QHash<QString, int> asked;
    QHash<QString, QString> defaults;

private:
    const fw::Seam<fw::LocalizedTextLookup>::Override m_installed{*this};
};

} // namespace

// Without translations every constant answers its English default, blanks
// included, and the look-up is made at most once per constant and run.
TEST(TT, AnswersEnglishDefaultsAndAsksOnce)
{
    LookupRecorder recorder;
    for (int round = 0; round < 2; ++round) {
        for (const ExpectedConstant &expected : kConstants) {
            SCOPED_TRACE(expected.key);
            EXPECT_EQ(expected.constant(), QString::fromUtf8(expected.english));
        }
    }
    for (const ExpectedConstant &expected : kConstants) {
        const QString key = QString::fromUtf8(expected.key);
        EXPECT_LE(recorder.asked.value(key), 1) << expected.key;
        if (recorder.asked.contains(key)) {
            EXPECT_EQ(recorder.defaults.value(key), QString::fromUtf8(expected.english)) << expected.key;
        }
    }
}

// The maker notice is three lines split by carriage returns.
TEST(TT, CopyrightInfoHasThreeLines)
{
    const QString notice = TT::LIC_CopyrightInfo();
    EXPECT_EQ(notice.split(QLatin1Char('\r')).size(), 3);
    EXPECT_FALSE(notice.contains(QLatin1Char('\n')));
}
