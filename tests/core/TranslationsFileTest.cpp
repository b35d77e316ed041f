#include "TTConstants.h"
#include "framework/Translations.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kShippedFile = QStringLiteral(VOCABULARISTA_RESOURCES_DIR "/Translations.json");

fw::Translations shipped(const char *locale)
{
    return fw::Translations::Read(kShippedFile, QLocale(QString::fromUtf8(locale)));
}

struct Key
{
    QString key;
    QString english;
};

QList<Key> allKeys()
{
    QList<Key> keys;
    for (const ExpectedConstant &expected : kConstants)
        keys.append({QString::fromUtf8(expected.key), QString::fromUtf8(expected.english)});
    // The maker notice's wording is free; its shape is three lines.
    keys.append({QStringLiteral("TT.LIC_CopyrightInfo"), QStringLiteral("maker\rname\rcontact")});
    return keys;
}

QString leadingBlanks(const QString &text)
{
    return text.left(text.size() - QString(text).remove(QRegularExpression(QStringLiteral("^ +"))).size());
}

QString trailingBlanks(const QString &text)
{
    return text.right(text.size() - QString(text).remove(QRegularExpression(QStringLiteral(" +$"))).size());
}

} // namespace

// Every text has its German counterpart, which keeps the blanks the program
// joins it by and the English line breaks; the German section names no key
// the program lacks.
TEST(TranslationsFile, EveryTextHasItsGermanCounterpart)
{
    const QList<Key> keys = allKeys();
    for (const char *locale : {"de_DE", "de_AT", "de_CH"}) {
        SCOPED_TRACE(locale);
        const fw::Translations german = shipped(locale);
        for (const Key &key : keys) {
            SCOPED_TRACE(key.key.toStdString());
            const QString text = german.Text(key.key, QString());
            ASSERT_FALSE(text.isEmpty());
            EXPECT_EQ(leadingBlanks(text), leadingBlanks(key.english));
            EXPECT_EQ(trailingBlanks(text), trailingBlanks(key.english));
            EXPECT_EQ(text.count(QLatin1Char('\r')), key.english.count(QLatin1Char('\r')));
            EXPECT_FALSE(text.contains(QLatin1Char('\n')));
            EXPECT_EQ(text.count(QLatin1Char('&')), key.english.count(QLatin1Char('&')))
                << "a menu caption keeps its one access key";
        }
    }

    QFile file(kShippedFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject germanSection = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("de")).toObject();
    QSet<QString> known;
    for (const Key &key : keys)
        known.insert(key.key);
    for (const QString &key : germanSection.keys())
        EXPECT_TRUE(known.contains(key)) << key.toStdString();
}

// The German part-of-speech labels and the headings of the English senses
// pair up as the English ones do, and the menu texts read as a German
// desktop words them.
TEST(TranslationsFile, GermanWording)
{
    const fw::Translations german = shipped("de_DE");
    const auto text = [&german](const char *key) { return german.Text(QString::fromUtf8(key), QString()).toStdString(); };
    EXPECT_EQ(text("TT.REP_Noun") + "e...", text("TT.REP_Nouns"));
    EXPECT_EQ(text("TT.REP_Verb") + "en...", text("TT.REP_Verbs"));
    EXPECT_EQ(text("TT.REP_Adjective") + "e...", text("TT.REP_Adjectives"));
    EXPECT_EQ(text("TT.MM_EditMenu"), "&Bearbeiten");
    EXPECT_EQ(text("TT.MM_Cut"), "&Ausschneiden");
    EXPECT_EQ(text("TT.MM_Copy"), "&Kopieren");
    EXPECT_EQ(text("TT.MM_Paste"), "E&infügen");
    EXPECT_EQ(text("TT.MM_FileMenu"), "&Datei");
}

// Any other locale keeps the English texts; only a British one changes the
// spell checker's variant.
TEST(TranslationsFile, OtherLocalesKeepTheEnglishTexts)
{
    for (const char *locale : {"en_US", "en_GB", "fr_FR", "C"}) {
        SCOPED_TRACE(locale);
        const fw::Translations translations = shipped(locale);
        for (const Key &key : allKeys())
            EXPECT_EQ(translations.Text(key.key, key.english).toStdString(), key.english.toStdString()) << key.key.toStdString();
    }

    struct Case
    {
        const char *locale;
        const char *systemLanguage;
    };
    for (const Case &c : {Case{"en_GB", "GB"}, Case{"en_US", "US"}, Case{"en_AU", "US"}, Case{"de_DE", "US"},
                          Case{"C", "US"}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(shipped(c.locale).Text(QStringLiteral("DIC.cSystemLanguage"), QStringLiteral("US")).toStdString(),
                  c.systemLanguage);
    }
}
