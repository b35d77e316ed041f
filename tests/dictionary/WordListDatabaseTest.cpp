#include "DictionaryFixture.h"

#include "framework/Thread.h"

#include <QTimer>

namespace dictionary_test {
namespace {

class WordListDatabase : public DictionaryTest
{
protected:
    void SetUp() override
    {
        DictionaryTest::SetUp();
        DIC::gSelectedLanguage = QStringLiteral("DE");
    }

    // Opens a fixture database as the edition's word list database.
    void open(std::initializer_list<WordRow> rows)
    {
        WriteWordDatabase(appPath(QStringLiteral("DIC_DB_DE.tdb")), rows);
        ASSERT_TRUE(DIC::LoadDB(QStringLiteral("DE"), dataFolders()));
    }

    // Opens a word list of `count` words "Wort0", "Wort1", ... of the code
    // 100, then "Haus" of the code 240 with the number `count`.
    void openManyWords(int count)
    {
        QList<WordRow> rows;
        for (int i = 0; i < count; ++i)
            rows.append({i, QStringLiteral("Wort%1").arg(i), 100});
        rows.append({count, QStringLiteral("Haus"), 240});
        WriteWordDatabase(appPath(QStringLiteral("DIC_DB_DE.tdb")), rows);
        ASSERT_TRUE(DIC::LoadDB(QStringLiteral("DE"), dataFolders()));
    }

    void openWithoutTable()
    {
        fw::SQLiteDatabase db;
        db.SetDatabaseFile(appPath(QStringLiteral("DIC_DB_DE.tdb")));
        ASSERT_TRUE(db.CreateDatabaseFile());
        db.SQLExecute(QStringLiteral("CREATE TABLE other (x INTEGER)"));
        db.Commit();
        db.Close();
        ASSERT_TRUE(DIC::LoadDB(QStringLiteral("DE"), dataFolders()));
    }
};

const std::initializer_list<WordRow> kRows = {
    {0, QStringLiteral("Haus"), 240},
    {1, QStringLiteral("haus"), 240},
    {2, QStringLiteral("Häuser"), 262},
    {3, QStringLiteral("häuser"), 262},
    {4, QStringLiteral("Maus"), 200},
    {5, QStringLiteral("to walk"), 420},
    {6, QStringLiteral("Haus  und  Hof"), 253},
    {7, QStringLiteral("Äpfel"), 114},
};

TEST(CorrectWord, CollapsesTheFirstRunOfBlanksAndDropsTheEnglishTo)
{
    struct Case { const char *edition; const char *text; const char *corrected; };
    const Case cases[] = {
        {"EN", "to walk", "walk"},
        {"EN", "To Walk", "Walk"},
        {"EN", "TO BE", "BE"},
        {"EN", "to ", "to "},
        {"EN", "to", "to"},
        {"EN", "tomato", "tomato"},
        {"EN", "to  be", "be"},
        {"en", "to walk", "walk"},
        {"DE", "to walk", "to walk"},
        {"DE", "a  b  c", "a b  c"},
        {"DE", "a b  c", "a b  c"},
        {"DE", "  a", " a"},
        {"DE", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.edition) + ": '" + c.text + "'");
        DIC::gSelectedLanguage = QString::fromUtf8(c.edition);
        EXPECT_EQ(DIC::CorrectWord(QString::fromUtf8(c.text)), QString::fromUtf8(c.corrected));
    }
    DIC::gSelectedLanguage.clear();
}

TEST(CorrectResult, CorrectsEveryHitInPlace)
{
    DIC::gSelectedLanguage = QStringLiteral("EN");
    DIC::gHitWord = {QStringLiteral("to walk"), QStringLiteral("car"), QStringLiteral("ice  cream")};
    DIC::CorrectResult();
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("walk"), QStringLiteral("car"), QStringLiteral("ice cream")}));
    DIC::gHitWord.clear();
    DIC::gSelectedLanguage.clear();
}

TEST_F(WordListDatabase, FindWordMatchesCaseOnlyWhenAskedTo)
{
    open(kRows);

    EXPECT_EQ(DIC::FindWord(QStringLiteral("Haus"), true), 1);
    EXPECT_EQ(DIC::gHitID, QList<qint64>({0}));
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("Haus")}));

    EXPECT_EQ(DIC::FindWord(QStringLiteral("HAUS"), false), 2);
    EXPECT_EQ(DIC::gHitID, QList<qint64>({0, 1}));

    // Case is ignored for A to Z only: umlauts must match exactly.
    EXPECT_EQ(DIC::FindWord(QStringLiteral("HÄUSER"), false), 0);
    EXPECT_EQ(DIC::FindWord(QStringLiteral("HäUSER"), false), 2);
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("Häuser"), QStringLiteral("häuser")}));
    EXPECT_EQ(DIC::FindWord(QStringLiteral("äpfel"), false), 0);
    EXPECT_EQ(DIC::FindWord(QStringLiteral("ÄPFEL"), false), 1);

    EXPECT_EQ(DIC::FindWord(QStringLiteral("%aus"), true), 3);
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("Haus"), QStringLiteral("haus"), QStringLiteral("Maus")}));
    EXPECT_EQ(DIC::FindWord(QStringLiteral("%Aus"), true), 0);
    EXPECT_EQ(DIC::FindWord(QStringLiteral("%AUS%"), false), 4);
    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'|').toStdString();
}

TEST_F(WordListDatabase, LookUpsWithoutRowsLeaveTheHitListsAlone)
{
    open(kRows);
    ASSERT_EQ(DIC::FindWord(QStringLiteral("%aus"), false), 3);

    EXPECT_EQ(DIC::FindWord(QStringLiteral("Katze"), false), 0);
    EXPECT_EQ(DIC::FindWord(QStringLiteral("haus"), true), 1);
    EXPECT_EQ(DIC::FindWord(QStringLiteral("HAUS"), true), 0);
    EXPECT_EQ(DIC::FindSoundex(999), 0);
    EXPECT_EQ(DIC::gHitID, QList<qint64>({1}));
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("haus")}));

    EXPECT_EQ(DIC::FindSoundex(262), 2);
    EXPECT_EQ(DIC::gHitID, QList<qint64>({2, 3}));
    EXPECT_TRUE(errors().isEmpty());
}

// A search for a short fragment reads a large share of the word list; the
// look-ups after it must not keep that room for the rest of the run.
TEST_F(WordListDatabase, ASmallLookUpGivesBackTheRoomOfALargeOne)
{
    openManyWords(5000);

    ASSERT_EQ(DIC::FindWord(QStringLiteral("Wort%"), true), 5000);
    ASSERT_EQ(DIC::FindWord(QStringLiteral("Haus"), true), 1);
    EXPECT_LT(DIC::gHitID.capacity(), 100);
    EXPECT_LT(DIC::gHitWord.capacity(), 100);
}

// Freeing the rows a look-up replaces is left for later, but never more
// than one set of them waits. A copy of the hit lists shares their rows, so
// it is detached once nothing else holds them.
TEST_F(WordListDatabase, ReplacedRowsWaitForTheirReleaseOneSetAtATime)
{
    open(kRows);
    ASSERT_EQ(DIC::FindWord(QStringLiteral("%aus"), false), 3);
    const QStringList first = DIC::gHitWord;
    const QList<qint64> firstIDs = DIC::gHitID;

    ASSERT_EQ(DIC::FindWord(QStringLiteral("Maus"), true), 1);
    EXPECT_FALSE(first.isDetached()) << "replaced rows wait";
    EXPECT_FALSE(firstIDs.isDetached());
    const QStringList second = DIC::gHitWord;

    ASSERT_EQ(DIC::FindSoundex(262), 2);
    EXPECT_TRUE(first.isDetached()) << "an older set goes at the next replacement";
    EXPECT_TRUE(firstIDs.isDetached());
    EXPECT_FALSE(second.isDetached());

    EXPECT_EQ(DIC::FindSoundex(999), 0);
    EXPECT_FALSE(second.isDetached()) << "a look-up without rows replaces nothing";

    DIC::ReleaseReplacedHits();
    EXPECT_TRUE(second.isDetached());
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("Häuser"), QStringLiteral("häuser")}));
}

TEST_F(WordListDatabase, RowsComeBackCorrected)
{
    open(kRows);
    EXPECT_EQ(DIC::FindWord(QStringLiteral("Haus %"), false), 1);
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("Haus und  Hof")}));
    EXPECT_EQ(DIC::GetWord(5), QStringLiteral("to walk"));

    DIC::gSelectedLanguage = QStringLiteral("EN");
    EXPECT_EQ(DIC::FindWord(QStringLiteral("to %"), false), 1);
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("walk")}));
    EXPECT_EQ(DIC::GetWord(5), QStringLiteral("walk"));
}

TEST_F(WordListDatabase, AQuoteInThePatternStaysInsideTheLiteral)
{
    open({{0, QStringLiteral("O'Neil"), 540}, {1, QStringLiteral("x"), 0}});
    EXPECT_EQ(DIC::FindWord(QStringLiteral("O'Neil"), true), 1);
    EXPECT_EQ(DIC::FindWord(QStringLiteral("x' OR '1'='1"), true), 0);
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(WordListDatabase, GetWordReportsMissingAndSharedIdentifiers)
{
    open({{0, QStringLiteral("eins"), 520}, {1, QStringLiteral("zwei"), 0}, {1, QStringLiteral("drei"), 600}});

    EXPECT_EQ(DIC::GetWord(0), QStringLiteral("eins"));
    EXPECT_TRUE(errors().isEmpty());

    EXPECT_EQ(DIC::GetWord(7), QString());
    EXPECT_EQ(errors(), QStringList({QStringLiteral("Can't access word at given index.")}));

    Recorder().messages.clear();
    EXPECT_EQ(DIC::GetWord(1), QString());
    EXPECT_EQ(errors(), QStringList({QStringLiteral("Can't access word. Index isn't unique.")}));
}

TEST_F(WordListDatabase, DatabaseErrorsCarrySQLitesMessage)
{
    openWithoutTable();

    EXPECT_EQ(DIC::GetWord(0), QString());
    EXPECT_EQ(DIC::FindWord(QStringLiteral("Haus"), true), 0);
    EXPECT_EQ(DIC::FindSoundex(240), 0);
    EXPECT_EQ(errors(), QStringList({
                            QStringLiteral("Can't access word. (no such table: words)"),
                            QStringLiteral("Can't access word list database. (no such table: words)"),
                            QStringLiteral("Can't access soundex values. (no such table: words)"),
                        }));
}

TEST_F(WordListDatabase, LookUpsAfterTheConnectionIsGoneFindNothing)
{
    open(kRows);
    ASSERT_EQ(DIC::FindWord(QStringLiteral("Haus"), true), 1);
    DIC::gWordDB.reset();

    EXPECT_EQ(DIC::FindWord(QStringLiteral("Maus"), true), 0);
    EXPECT_EQ(DIC::FindSoundex(200), 0);
    EXPECT_EQ(DIC::GetWord(4), QString());
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("Haus")}));
}

// A box lets events through; a quit among them runs Close, which takes the
// word list away while the look-up that opened the box still runs.
TEST_F(WordListDatabase, ALookUpWhoseBoxClosedTheWordListFindsNothing)
{
    class BoxDuringWhichTheProgramCloses : public RecordingDesktop
    {
    public:
        void MsgBox(const QString &text) override
        {
            RecordingDesktop::MsgBox(text);
            DIC::Terminate();
        }
    } desktop;
    const fw::Seam<fw::Desktop::Backend>::Override closing(desktop);

    open(kRows);
    app().gDBLoaded = true;
    // A connection that refuses every statement: the pragma fails first.
    DIC::gWordDB->Close();

    EXPECT_EQ(DIC::FindWord(QStringLiteral("Haus"), true), 0);
    EXPECT_FALSE(DIC::gWordDB);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages.at(0).endsWith(
        QStringLiteral("Word list database can't switch case sensitiveness! (database is not connected)")));
}

// Look-ups run side by side, one on the event loop while a search thread
// reads its rows, each yielding to the other at every row. Each finds
// exactly its own rows and leaves exactly them in the hit lists.
TEST_F(WordListDatabase, LookUpsSideBySideKeepTheirRowsApart)
{
    openManyWords(300);

    fw::TimeSlice noSlice{std::chrono::nanoseconds(0)};
    const fw::Seam<fw::TimeSlice>::Override switchAtEveryYield(noSlice);
    int threadFound = -1;
    fw::Thread search([&] { threadFound = DIC::FindSoundex(100); });
    search.Run();
    fw::Yield(); // the thread reads its first row

    EXPECT_EQ(DIC::FindSoundex(240), 1);
    EXPECT_EQ(DIC::gHitWord, QStringList({QStringLiteral("Haus")}));
    EXPECT_EQ(DIC::gHitID, QList<qint64>({300}));

    while (search.State() == fw::Thread::Running)
        fw::Yield();
    EXPECT_EQ(threadFound, 300);
    ASSERT_EQ(DIC::gHitWord.size(), 300);
    EXPECT_EQ(DIC::gHitWord.first(), QStringLiteral("Wort0"));
    EXPECT_EQ(DIC::gHitWord.last(), QStringLiteral("Wort299"));
    EXPECT_EQ(DIC::gHitID.size(), 300);
}

// A look-up while CorrectResult yields leaves lists that are corrected
// already; correcting them again would drop a second "to ".
TEST_F(WordListDatabase, CorrectResultLeavesTheListsOfALaterLookUpAlone)
{
    DIC::gSelectedLanguage = QStringLiteral("EN");
    fw::TimeSlice noSlice{std::chrono::nanoseconds(0)};
    const fw::Seam<fw::TimeSlice>::Override switchAtEveryYield(noSlice);
    const QStringList later = {QStringLiteral("to go"), QStringLiteral("to be"), QStringLiteral("to do")};
    fw::Thread lookUp([&] { DIC::gHitWord = later; });
    DIC::gHitWord = {QStringLiteral("to walk"), QStringLiteral("car"), QStringLiteral("to run")};
    lookUp.Run();

    DIC::CorrectResult();
    EXPECT_EQ(lookUp.State(), fw::Thread::NotRunning) << "the look-up never got a slice";
    EXPECT_EQ(DIC::gHitWord, later);
}

// A quit that begins while the rows are read ends the loop at the next row.
TEST_F(WordListDatabase, TheRowLoopStopsWhenQuittingBegins)
{
    const QString path = appPath(QStringLiteral("DIC_DB_DE.tdb"));
    WriteWordDatabase(path, {});
    {
        fw::SQLiteDatabase db;
        db.SetDatabaseFile(path);
        ASSERT_TRUE(db.Connect());
        db.SQLExecute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999) "
                                     "INSERT INTO words SELECT i, 'wort' || i, 630 FROM n"));
        db.Commit();
        ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
    }
    ASSERT_TRUE(DIC::LoadDB(QStringLiteral("DE"), dataFolders()));

    fw::Thread quitter([this] { app().gAppIsQuitting = true; });
    quitter.Run();
    const int count = DIC::FindWord(QStringLiteral("wort%"), false);

    EXPECT_TRUE(app().IsQuitting()) << "the quitting thread never got a slice";
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 200000);
    EXPECT_EQ(DIC::gHitWord.size(), count);
    EXPECT_EQ(DIC::gHitID.size(), count);

    // Once quitting, a look-up that finds rows reads none of them.
    EXPECT_EQ(DIC::FindWord(QStringLiteral("wort1"), true), 0);
    EXPECT_TRUE(DIC::gHitWord.isEmpty());
}

} // namespace
} // namespace dictionary_test
