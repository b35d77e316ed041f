#include "framework/Translations.h"
#include "support/Fifo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TranslationsTest : public ::testing::Test
{
protected:
    QString write(const QByteArray &content)
    {
        const QString path = m_folder.filePath(QStringLiteral("Translations.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    static std::string text(const fw::Translations &translations, const char *key)
    {
        return translations.Text(QString::fromUtf8(key), QStringLiteral("(default)")).toStdString();
    }

    QTemporaryDir m_fifoFolder;

private:
    QTemporaryDir m_folder;
};

} // namespace

// The locale's own section comes before its language's; a key neither holds
// answers its default.
TEST_F(TranslationsTest, TheMostSpecificSectionWins)
{
    const QString path = write(R"({
        "de": {"A": "Deutsch", "B": "auch Deutsch", "C": 7},
        "de_AT": {"A": "Österreichisch"},
        "en_GB": {"Lang": "GB"}
    })");
    struct Case
    {
        const char *locale;
        const char *a;
        const char *b;
        const char *c;
        const char *lang;
    };
    const Case cases[] = {
        {"de_DE", "Deutsch", "auch Deutsch", "(default)", "(default)"},
        {"de_AT", "Österreichisch", "auch Deutsch", "(default)", "(default)"},
        {"en_GB", "(default)", "(default)", "(default)", "GB"},
        {"en_US", "(default)", "(default)", "(default)", "(default)"},
        {"C", "(default)", "(default)", "(default)", "(default)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        const fw::Translations translations = fw::Translations::Read(path, QLocale(QString::fromUtf8(c.locale)));
        EXPECT_EQ(text(translations, "A"), c.a);
        EXPECT_EQ(text(translations, "B"), c.b);
        EXPECT_EQ(text(translations, "C"), c.c) << "a text that is no string is ignored";
        EXPECT_EQ(text(translations, "Lang"), c.lang);
    }
}

// A missing or damaged file leaves the program in English.
TEST_F(TranslationsTest, AnUnreadableFileHoldsNoTexts)
{
    const QByteArray damaged[] = {"", "{\"de\": {\"A\": \"Deutsch\"", "[\"de\"]", "{\"de\": [\"A\"]}"};
    for (const QByteArray &content : damaged) {
        SCOPED_TRACE(content.toStdString());
        const fw::Translations translations = fw::Translations::Read(write(content), QLocale(QStringLiteral("de_DE")));
        EXPECT_TRUE(translations.IsEmpty());
        EXPECT_EQ(text(translations, "A"), "(default)");
    }
    EXPECT_TRUE(fw::Translations::Read(QStringLiteral("/nonexistent/Translations.json"),
                                       QLocale(QStringLiteral("de_DE"))).IsEmpty());

    // A FIFO would hold the start-up until something wrote into it.
    const QString fifoPath = m_fifoFolder.filePath(QStringLiteral("Translations.json"));
    const Fifo fifo(fifoPath, "{\"de\": {\"A\": \"Deutsch\"}}");
    ASSERT_TRUE(fifo.Created());
    EXPECT_TRUE(fw::Translations::Read(fifoPath, QLocale(QStringLiteral("de_DE"))).IsEmpty());
}
