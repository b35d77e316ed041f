// The edition data that the build generates from the Debian word lists.
#include "DictionaryFixture.h"

#include <sqlite3.h>

namespace dictionary_test {
namespace {

const QString kResources = QStringLiteral(VOCABULARISTA_RESOURCES_DIR);

class GeneratedData : public DictionaryTest
{
protected:
    using DictionaryTest::DictionaryTest;

    DIC::DataFolders shippedFolders() const { return {folder(QStringLiteral("app")), fw::FolderItem(kResources)}; }

    // The words of every group of the word, through the group tables.
    QStringList groupMembersOf(qint64 id) const
    {
        QStringList words;
        for (const qint32 key : DIC::gWordGroupsDict.value(id)) {
            for (const qint32 member : DIC::gGroupDict.value(key))
                words.append(DIC::GetWord(member));
        }
        return words;
    }

    void expectSynonym(const QString &word, const QString &synonym)
    {
        ASSERT_TRUE(DIC::Initialize(shippedFolders())) << errors().join(u'|').toStdString();
        ASSERT_EQ(DIC::FindWord(word, true), 1);
        const QStringList members = groupMembersOf(DIC::gHitID.first());
        EXPECT_TRUE(members.contains(synonym)) << members.join(u',').toStdString();
        EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
    }
};

class GermanData : public GeneratedData
{
protected:
    GermanData() : GeneratedData(QStringLiteral("Vocabularista 1.0 Deutsch")) {}
};

class EnglishData : public GeneratedData
{
protected:
    EnglishData() : GeneratedData(QStringLiteral("Vocabularista 1.0 English")) {}
};

TEST_F(GermanData, HausIsFoundWithItsSynonyms)
{
    expectSynonym(QStringLiteral("Haus"), QStringLiteral("Eigenheim"));
    EXPECT_EQ(DIC::FindWord(QStringLiteral("GEBÄUDE"), false), 0); // umlauts match only exactly
    EXPECT_EQ(DIC::FindWord(QStringLiteral("GEBäUDE"), false), 1);
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("Gebäude")}));
}

TEST_F(EnglishData, CarIsFoundWithItsSynonyms)
{
    expectSynonym(QStringLiteral("car"), QStringLiteral("automobile"));
}

// The stored codes of the worked examples, pinned by hand: a wrong change of
// the phonetic code cannot pass by regenerating the data with it.
TEST(GeneratedFiles, StoredCodesOfKnownWords)
{
    const struct
    {
        const char *edition;
        const char *word;
        qint32 code;
    } cases[] = {
        {"DE", "Robert", 163}, {"DE", "Anna", 400},   {"DE", "Hans", 524},    {"DE", "Haus", 240},
        {"DE", "Weg", 240},    {"DE", "Dachs", 240},  {"DE", "Müller", 464},  {"DE", "Straße", 362},
        {"DE", "Pfeffer", 164}, {"DE", "E-Mail", 440}, {"DE", "Ei", 0},
        {"EN", "Robert", 163}, {"EN", "Anna", 400},   {"EN", "Hans", 524},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.word);
        fw::SQLiteDatabase db;
        db.SetDatabaseFile(kResources + QStringLiteral("/DIC_DB_") + QLatin1String(c.edition) + QStringLiteral(".tdb"));
        ASSERT_TRUE(db.Connect());
        const auto rows = db.SQLSelect(QStringLiteral("SELECT wSoundex FROM words WHERE wWord = ")
                                       + fw::SQLStringLiteral(QString::fromUtf8(c.word)));
        ASSERT_TRUE(rows && !rows->Eof());
        EXPECT_EQ(rows->IdxIntegerField(1), c.code);
    }
}

// Every row: its wID is its word number, its wSoundex the program's code.
TEST(GeneratedFiles, StoredCodesAndWordNumbersAgreeWithTheProgram)
{
    for (const char *edition : {"DE", "EN"}) {
        SCOPED_TRACE(edition);
        const QString path = kResources + QStringLiteral("/DIC_DB_") + QLatin1String(edition) + QStringLiteral(".tdb");
        fw::SQLiteDatabase db;
        db.SetDatabaseFile(path);
        ASSERT_TRUE(db.Connect()) << path.toStdString();
        sqlite3_stmt *statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "SELECT wID, wWord, wSoundex FROM words", -1, &statement, nullptr),
                  SQLITE_OK);
        qint64 rows = 0;
        qint64 mismatches = 0;
        qsizetype previousLength = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const QString word = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
            if (sqlite3_column_int64(statement, 0) != rows || sqlite3_column_int(statement, 2) != DIC::GetSoundex(word)
                || word.size() < previousLength) {
                if (++mismatches < 5)
                    ADD_FAILURE() << "row " << rows << ": " << word.toStdString();
            }
            previousLength = word.size();
            ++rows;
        }
        sqlite3_finalize(statement);
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(rows, 50000);

        // The group file names exactly the database's words.
        const auto groups = fw::FolderItem(kResources).Child(QStringLiteral("DIC_WL_") + QLatin1String(edition)
                                                             + QStringLiteral(".tdb")).OpenAsBinaryFile();
        ASSERT_TRUE(groups);
        const qint32 groupCount = groups->ReadInt32();
        for (qint32 g = 0; g < groupCount; ++g) {
            groups->ReadInt32();
            const qint16 members = groups->ReadInt16();
            for (qint16 i = 0; i < members; ++i)
                groups->ReadInt32();
        }
        EXPECT_EQ(groups->ReadInt64(), 0);
        EXPECT_EQ(groups->ReadInt32(), rows);
    }
}

} // namespace
} // namespace dictionary_test
