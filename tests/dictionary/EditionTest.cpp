#include "DictionaryFixture.h"

#include "framework/LocalizedText.h"
#include "support/Fifo.h"

namespace dictionary_test {
namespace {

class Edition : public DictionaryTest
{
protected:
    using DictionaryTest::DictionaryTest;

    // A valid pair: three words, one group of the first two.
    void writePair(const QString &folder, const QString &edition)
    {
        const QString base = folder == QLatin1String("app") ? appPath(QString()) : resourcePath(QString());
        WriteWordDatabase(base + QStringLiteral("DIC_DB_") + edition + QStringLiteral(".tdb"),
                          {{0, QStringLiteral("car"), 600}, {1, QStringLiteral("automobile"), 514}, {2, QStringLiteral("tree"), 600}});
        GroupFile().int32(1).group(7, {0, 1}).int64(0).int32(3).word({7}).word({7}).word({})
            .writeTo(base + QStringLiteral("DIC_WL_") + edition + QStringLiteral(".tdb"));
    }
    void touch(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QVariant storedLanguage() const { return PREFS::Retrieve(QStringLiteral("DicLanguage")); }
};

TEST_F(Edition, TheVersionTextThenThePreferenceThenTheDefaultChoose)
{
    struct Case { const char *version; const char *stored; const char *edition; const char *storedAfter; };
    const Case cases[] = {
        {"Vocabularista 1.0 Deutsch English", nullptr, "DE", nullptr},
        {"Vocabularista 1.0 English Deutsch", nullptr, "DE", nullptr},
        {"vocabularista 1.0 deutsch", nullptr, "DE", nullptr},
        {"Vocabularista 1.0 ENGLISH", "DE", "EN", "DE"},
        {"Vocabularista 1.0", nullptr, "EN", "EN"},
        {"Vocabularista 1.0", "DE", "DE", "DE"},
        {"Vocabularista 1.0", "en", "en", "en"},
        {"Vocabularista 1.0", "FR", "FR", "FR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.version) + " / " + (c.stored ? c.stored : "-"));
        PREFS::gPrefsDB->SQLExecute(QStringLiteral("DELETE FROM preferences WHERE pName = 'DicLanguage'"));
        PREFS::gPrefsDB->Commit();
        if (c.stored)
            PREFS::Store(QStringLiteral("DicLanguage"), QString::fromUtf8(c.stored));

        EXPECT_EQ(DIC::ChooseEdition(QString::fromUtf8(c.version)), QString::fromUtf8(c.edition));
        if (c.storedAfter)
            EXPECT_EQ(storedLanguage().toString(), QString::fromUtf8(c.storedAfter));
        else
            EXPECT_TRUE(storedLanguage().isNull());
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
}

TEST_F(Edition, IsDEAndIsENIgnoreCaseAndKnowNoOtherEdition)
{
    struct Case { const char *language; bool de; bool en; };
    for (const Case &c : {Case{"DE", true, false}, Case{"de", true, false}, Case{"EN", false, true},
                          Case{"En", false, true}, Case{"FR", false, false}, Case{"", false, false}}) {
        DIC::gSelectedLanguage = QString::fromUtf8(c.language);
        EXPECT_EQ(DIC::IsDE(), c.de) << c.language;
        EXPECT_EQ(DIC::IsEN(), c.en) << c.language;
    }
}

TEST_F(Edition, LocalizedConstantsHaveEnglishDefaults)
{
    EXPECT_EQ(DIC::cLanguageDefault(), QStringLiteral("EN"));
    EXPECT_EQ(DIC::cSystemLanguage(), QStringLiteral("US"));
}

TEST_F(Edition, APairCountsOnlyWhenBothFilesShareAFolder)
{
    struct Case { const char *name; QStringList appFiles; QStringList resourceFiles; bool exists; };
    const QString db = QStringLiteral("DIC_DB_EN.tdb");
    const QString wl = QStringLiteral("DIC_WL_EN.tdb");
    const Case cases[] = {
        {"both beside the application", {db, wl}, {}, true},
        {"both in the resources", {}, {db, wl}, true},
        {"database beside, group file in the resources", {db}, {wl}, false},
        {"database beside alone hides a pair in the resources", {db}, {db, wl}, false},
        {"group file beside alone, pair in the resources", {wl}, {db, wl}, true},
        {"nothing", {}, {}, false},
        {"German pair only", {QStringLiteral("DIC_DB_DE.tdb"), QStringLiteral("DIC_WL_DE.tdb")}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &file : {db, wl}) {
            QFile::remove(appPath(file));
            QFile::remove(resourcePath(file));
        }
        for (const QString &file : c.appFiles)
            touch(appPath(file));
        for (const QString &file : c.resourceFiles)
            touch(resourcePath(file));
        EXPECT_EQ(DIC::IsDBExisting(QStringLiteral("EN"), dataFolders()), c.exists);
    }
}

TEST_F(Edition, InitializeLoadsThePairFromTheResourceFolder)
{
    writePair(QStringLiteral("Resources"), QStringLiteral("EN"));

    EXPECT_TRUE(DIC::Initialize(dataFolders()));
    EXPECT_TRUE(DIC::gEN);
    EXPECT_FALSE(DIC::gDE);
    EXPECT_TRUE(DIC::IsEN());
    ASSERT_TRUE(DIC::gWordDB);
    EXPECT_EQ(DIC::gWordDB->DatabaseFile(), resourcePath(QStringLiteral("DIC_DB_EN.tdb")));
    EXPECT_EQ(DIC::GetWord(1), QStringLiteral("automobile"));
    EXPECT_EQ(DIC::gWordGroupsDict.size(), 3);
    EXPECT_EQ(DIC::gGroupDict.value(7), QList<qint32>({0, 1}));
    EXPECT_TRUE(DIC::gUL_Baseform && DIC::gUL_Sachgebiete && DIC::gUL_Synonyms && DIC::gUL_Thesaurus && DIC::gWordNet);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
}

TEST_F(Edition, TheOtherEditionsDataLoadsNothing)
{
    writePair(QStringLiteral("app"), QStringLiteral("DE"));

    EXPECT_FALSE(DIC::Initialize(dataFolders()));
    EXPECT_TRUE(DIC::gDE);
    EXPECT_FALSE(DIC::gEN);
    EXPECT_TRUE(DIC::IsEN());
    EXPECT_FALSE(DIC::gWordDB);
    EXPECT_TRUE(DIC::gWordGroupsDict.isEmpty());
    // The clients exist in every case.
    EXPECT_TRUE(DIC::gUL_Baseform && DIC::gUL_Sachgebiete && DIC::gUL_Synonyms && DIC::gUL_Thesaurus && DIC::gWordNet);
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(Edition, ADatabaseThatIsNoDatabaseEndsTheLoading)
{
    QFile file(appPath(QStringLiteral("DIC_DB_EN.tdb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    GroupFile().int32(0).int64(0).int32(0).writeTo(appPath(QStringLiteral("DIC_WL_EN.tdb")));

    EXPECT_FALSE(DIC::Initialize(dataFolders()));
    EXPECT_FALSE(DIC::gWordDB);
    // The group file is not read after the failed connection.
    EXPECT_EQ(errors(), QStringList({QStringLiteral("Can't open the selected word list database. (file is not a database)")}));

    app().gDBLoaded = false;
    DIC::Terminate(); // finds nothing to close
}

TEST_F(Edition, ADatabaseThatIsNoRegularFileCannotBeOpened)
{
    const Fifo fifo(appPath(QStringLiteral("DIC_DB_EN.tdb")));
    ASSERT_TRUE(fifo.Created());
    GroupFile().int32(0).int64(0).int32(0).writeTo(appPath(QStringLiteral("DIC_WL_EN.tdb")));

    EXPECT_FALSE(DIC::Initialize(dataFolders()));
    EXPECT_FALSE(DIC::gWordDB);
    EXPECT_EQ(errors(), QStringList({QStringLiteral("Can't open the selected word list database. (not a regular file)")}));
}

TEST_F(Edition, ADatabaseThatVanishedCannotBeLocated)
{
    EXPECT_FALSE(DIC::LoadDB(QStringLiteral("EN"), dataFolders()));
    EXPECT_FALSE(DIC::gWordDB);
    EXPECT_EQ(errors(), QStringList({QStringLiteral("Can't locate the selected word list database.")}));
}

TEST_F(Edition, TerminateReleasesOnlyWhenTheDataWasLoaded)
{
    writePair(QStringLiteral("app"), QStringLiteral("EN"));
    ASSERT_TRUE(DIC::Initialize(dataFolders()));
    ASSERT_EQ(DIC::FindWord(QStringLiteral("car"), true), 1);

    app().gDBLoaded = false;
    DIC::Terminate();
    EXPECT_TRUE(DIC::gWordDB);
    EXPECT_FALSE(DIC::gGroupDict.isEmpty());

    app().gDBLoaded = true;
    DIC::Terminate();
    EXPECT_FALSE(DIC::gWordDB);
    EXPECT_TRUE(DIC::gGroupDict.isEmpty());
    EXPECT_TRUE(DIC::gWordGroupsDict.isEmpty());
    // The clients, the hit lists and the edition stay.
    EXPECT_TRUE(DIC::gUL_Baseform && DIC::gWordNet);
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("car")}));
    EXPECT_TRUE(DIC::IsEN());
}

// A build whose version text names no language.
class NeutralEdition : public Edition
{
protected:
    NeutralEdition() : Edition(QStringLiteral("Vocabularista 1.0")) {}
};

TEST_F(NeutralEdition, AStoredEditionInSmallLettersFindsItsFiles)
{
    writePair(QStringLiteral("Resources"), QStringLiteral("EN"));
    PREFS::Store(QStringLiteral("DicLanguage"), QStringLiteral("en"));

    EXPECT_TRUE(DIC::Initialize(dataFolders()));
    EXPECT_EQ(DIC::gSelectedLanguage, QStringLiteral("en"));
    EXPECT_TRUE(DIC::IsEN());
    EXPECT_EQ(DIC::GetWord(0), QStringLiteral("car"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
}

TEST_F(NeutralEdition, WithoutAPreferenceTheDefaultIsUsedAndStored)
{
    writePair(QStringLiteral("app"), QStringLiteral("EN"));

    EXPECT_TRUE(DIC::Initialize(dataFolders()));
    EXPECT_TRUE(DIC::IsEN());
    EXPECT_EQ(storedLanguage().toString(), QStringLiteral("EN"));
}

// The edition asks the preferences for the stored one and stores the
// default; neither adds a box to the one that said the preferences could
// not be opened.
TEST_F(NeutralEdition, PreferencesThatCannotBeOpenedCostOneBox)
{
    writePair(QStringLiteral("app"), QStringLiteral("EN"));
    PREFS::gPrefsDB.reset();
    {
        QFile garbage(appPath(QStringLiteral("Vocabularista.pref")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    PREFS::Initialize(folder(QStringLiteral("app")), folder(QStringLiteral("prefs")));

    // The box has asked the program to quit, so the groups are not read.
    EXPECT_FALSE(DIC::Initialize(dataFolders()));
    EXPECT_TRUE(DIC::IsEN());
    ASSERT_EQ(errors().size(), 1) << errors().join(u'|').toStdString();
    EXPECT_TRUE(errors().at(0).startsWith(QStringLiteral("DB connection error! (")));
}

TEST_F(NeutralEdition, AnUnknownEditionLoadsNothingAndIsNeither)
{
    writePair(QStringLiteral("app"), QStringLiteral("EN"));
    writePair(QStringLiteral("app"), QStringLiteral("DE"));
    PREFS::Store(QStringLiteral("DicLanguage"), QStringLiteral("FR"));

    EXPECT_FALSE(DIC::Initialize(dataFolders()));
    EXPECT_TRUE(DIC::gDE && DIC::gEN);
    EXPECT_FALSE(DIC::IsDE() || DIC::IsEN());
    EXPECT_FALSE(DIC::gWordDB);
    EXPECT_TRUE(errors().isEmpty());
}

} // namespace
} // namespace dictionary_test
