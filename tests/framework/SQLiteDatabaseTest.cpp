#include "framework/SQLiteDatabase.h"
#include "support/Fifo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

using fw::DatabaseRecord;
using fw::RecordSet;
using fw::SQLiteDatabase;

namespace {

class SQLiteDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        db.SetDatabaseFile(path());
        ASSERT_TRUE(db.CreateDatabaseFile()) << db.ErrorMessage().toStdString();
    }

    QString path(const QString &name = QStringLiteral("test.pref")) const { return m_dir.filePath(name); }

    void createPreferences()
    {
        db.SQLExecute(QStringLiteral("CREATE TABLE preferences(pName varchar primary key, pType Integer, pValue varchar)"));
        ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
        for (const auto &[name, type, value] : {std::tuple{"DicLanguage", 8, "DE"},
                                                std::tuple{"Flag", 11, "TRUE"},
                                                std::tuple{"Count", 2, "12ab"}}) {
            DatabaseRecord record;
            record.Column(QStringLiteral("pName"), QString::fromUtf8(name));
            record.IntegerColumn(QStringLiteral("pType"), type);
            record.Column(QStringLiteral("pValue"), QString::fromUtf8(value));
            db.InsertRecord(QStringLiteral("preferences"), record);
            ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
        }
        db.Commit();
        ASSERT_FALSE(db.Error());
    }

    // Reads through a connection of its own, so that only committed rows count.
    QStringList committedRows(const QString &sql)
    {
        SQLiteDatabase reader;
        reader.SetDatabaseFile(path());
        EXPECT_TRUE(reader.Connect());
        QStringList rows;
        const std::unique_ptr<RecordSet> records = reader.SQLSelect(sql);
        EXPECT_TRUE(records) << reader.ErrorMessage().toStdString();
        for (; records && !records->Eof(); records->MoveNext())
            rows.append(records->Field(QStringLiteral("pName")) + QLatin1Char('=')
                        + records->Field(QStringLiteral("pValue")) + QLatin1Char('/')
                        + QString::number(records->IntegerField(QStringLiteral("pType"))));
        return rows;
    }

    QTemporaryDir m_dir;
    SQLiteDatabase db;
};

} // namespace

TEST_F(SQLiteDatabaseTest, ConnectRefusesMissingFilesAndFilesOfOtherKinds)
{
    SQLiteDatabase other;
    other.SetDatabaseFile(path(QStringLiteral("missing.pref")));
    EXPECT_FALSE(other.Connect());
    EXPECT_TRUE(other.Error());
    EXPECT_FALSE(other.ErrorMessage().isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("missing.pref"))));
    EXPECT_FALSE(other.IsConnected());

    QFile text(path(QStringLiteral("notes.pref")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("This is a plain text file, long enough to hold a database header.\n").repeated(4));
    text.close();
    other.SetDatabaseFile(text.fileName());
    EXPECT_FALSE(other.Connect());
    EXPECT_EQ(other.ErrorMessage(), QStringLiteral("file is not a database"));
    EXPECT_FALSE(other.IsConnected());
    EXPECT_EQ(other.SQLSelect(QStringLiteral("SELECT 1")), nullptr);
    EXPECT_TRUE(other.Error());

    // A FIFO or a device is no database; neither is waited for.
    const Fifo fifo(path(QStringLiteral("fifo.pref")));
    ASSERT_TRUE(fifo.Created());
    for (const QString &special : {path(QStringLiteral("fifo.pref")), QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(special.toStdString());
        other.SetDatabaseFile(special);
        EXPECT_FALSE(other.Connect());
        EXPECT_FALSE(other.CreateDatabaseFile());
        EXPECT_EQ(other.ErrorMessage(), QStringLiteral("not a regular file"));
        EXPECT_FALSE(other.IsConnected());
    }

    // The file made by CreateDatabaseFile connects later.
    createPreferences();
    other.SetDatabaseFile(path());
    EXPECT_TRUE(other.Connect()) << other.ErrorMessage().toStdString();
    EXPECT_FALSE(other.Error());
}

TEST_F(SQLiteDatabaseTest, ErrorStateFollowsEveryCall)
{
    createPreferences();
    EXPECT_EQ(db.SQLSelect(QStringLiteral("SELECT * FROM nowhere")), nullptr);
    EXPECT_TRUE(db.Error());
    EXPECT_EQ(db.ErrorMessage(), QStringLiteral("no such table: nowhere"));
    EXPECT_NE(db.ErrorCode(), 0);

    EXPECT_TRUE(db.SQLSelect(QStringLiteral("SELECT * FROM preferences")));
    EXPECT_FALSE(db.Error());
    EXPECT_TRUE(db.ErrorMessage().isEmpty());
    EXPECT_EQ(db.ErrorCode(), 0);

    db.SQLExecute(QStringLiteral("CREATE TABLE preferences(x)"));
    EXPECT_TRUE(db.Error());
    db.Commit(); // nothing open: no error
    EXPECT_FALSE(db.Error());

    DatabaseRecord duplicate;
    duplicate.Column(QStringLiteral("pName"), QStringLiteral("Flag"));
    db.InsertRecord(QStringLiteral("preferences"), duplicate);
    EXPECT_TRUE(db.Error());
    EXPECT_TRUE(db.ErrorMessage().contains(QStringLiteral("UNIQUE")));
    db.SQLExecute(QStringLiteral("PRAGMA case_sensitive_like=ON;"));
    EXPECT_FALSE(db.Error());
}

TEST_F(SQLiteDatabaseTest, WritesStayPendingUntilCommit)
{
    createPreferences();
    db.SQLExecute(QStringLiteral("DELETE FROM preferences WHERE pName = 'Flag'; "
                                 "UPDATE preferences SET pValue = 'EN' WHERE pName = 'DicLanguage'"));
    ASSERT_FALSE(db.Error());
    DatabaseRecord record;
    record.Column(QStringLiteral("pName"), QStringLiteral("Quote's"));
    record.IntegerColumn(QStringLiteral("pType"), 8);
    record.Column(QStringLiteral("pValue"), QStringLiteral("Grüße"));
    db.InsertRecord(QStringLiteral("preferences"), record);
    ASSERT_FALSE(db.Error());

    const QStringList before = {"DicLanguage=DE/8", "Flag=TRUE/11", "Count=12ab/2"};
    EXPECT_EQ(committedRows(QStringLiteral("SELECT * FROM preferences ORDER BY rowid")), before);
    db.Commit();
    EXPECT_FALSE(db.Error());
    const QStringList after = {"DicLanguage=EN/8", "Count=12ab/2", "Quote's=Grüße/8"};
    EXPECT_EQ(committedRows(QStringLiteral("SELECT * FROM preferences ORDER BY rowid")), after);

    // Closing drops what was not committed.
    db.SQLExecute(QStringLiteral("DELETE FROM preferences"));
    db.Close();
    EXPECT_EQ(committedRows(QStringLiteral("SELECT * FROM preferences ORDER BY rowid")), after);
}

// Another program reading the same file holds a shared lock for a moment;
// a commit meanwhile waits for it instead of failing.
TEST_F(SQLiteDatabaseTest, CommitWaitsForAReaderOfAnotherConnection)
{
    createPreferences();
    db.SQLExecute(QStringLiteral("UPDATE preferences SET pValue = 'EN' WHERE pName = 'DicLanguage'"));
    ASSERT_FALSE(db.Error());

    std::atomic<bool> locked = false;
    std::thread reader([&] {
        sqlite3 *other = nullptr;
        sqlite3_open_v2(QFile::encodeName(path()).constData(), &other, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(other, "BEGIN; SELECT count(*) FROM preferences;", nullptr, nullptr, nullptr);
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    while (!locked)
        std::this_thread::yield();
    db.Commit();
    reader.join();
    EXPECT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
    EXPECT_EQ(committedRows(QStringLiteral("SELECT * FROM preferences WHERE pName = 'DicLanguage'")),
              QStringList(QStringLiteral("DicLanguage=EN/8")));
}

TEST_F(SQLiteDatabaseTest, RecordSetMovesThroughRowsAndCountsWithoutLosingItsPlace)
{
    createPreferences();
    const std::unique_ptr<RecordSet> records =
        db.SQLSelect(QStringLiteral("SELECT rowid AS n, * FROM preferences ORDER BY rowid"));
    ASSERT_TRUE(records);
    ASSERT_FALSE(records->Eof());
    EXPECT_EQ(records->Field(QStringLiteral("pName")), QStringLiteral("DicLanguage"));
    EXPECT_EQ(records->Field(QStringLiteral("PNAME")), QStringLiteral("DicLanguage"));
    records->MoveNext();
    EXPECT_EQ(records->RecordCount(), 3);
    EXPECT_EQ(records->IntegerField(QStringLiteral("n")), 2);
    EXPECT_EQ(records->Field(QStringLiteral("pName")), QStringLiteral("Flag"));
    EXPECT_EQ(records->IntegerField(QStringLiteral("pType")), 11);
    records->MoveNext();
    EXPECT_EQ(records->IntegerField(QStringLiteral("pValue")), 12); // "12ab" as an integer
    EXPECT_EQ(records->Field(QStringLiteral("no such column")), QString());
    // By position, 1-based; positions outside the columns read as empty.
    EXPECT_EQ(records->IdxIntegerField(1), 3);
    EXPECT_EQ(records->IdxField(2), QStringLiteral("Count"));
    EXPECT_EQ(records->IdxField(0), QString());
    EXPECT_EQ(records->IdxField(5), QString());
    records->MoveNext();
    EXPECT_TRUE(records->Eof());
    EXPECT_EQ(records->Field(QStringLiteral("pName")), QString());
    records->MoveNext();
    EXPECT_TRUE(records->Eof());
    records->MoveFirst();
    ASSERT_FALSE(records->Eof());
    EXPECT_EQ(records->IntegerField(QStringLiteral("n")), 1);

    const std::unique_ptr<RecordSet> none =
        db.SQLSelect(QStringLiteral("SELECT * FROM preferences WHERE pName = 'dicLanguage'"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->Eof());
    EXPECT_EQ(none->RecordCount(), 0);

    const std::unique_ptr<RecordSet> nulls = db.SQLSelect(QStringLiteral("SELECT NULL AS v"));
    ASSERT_TRUE(nulls);
    EXPECT_EQ(nulls->Field(QStringLiteral("v")), QString());
    EXPECT_EQ(nulls->IntegerField(QStringLiteral("v")), 0);
}

TEST_F(SQLiteDatabaseTest, UpdateChangesTheCurrentRowOfItsTable)
{
    createPreferences();
    {
        const std::unique_ptr<RecordSet> records =
            db.SQLSelect(QStringLiteral("SELECT * FROM preferences WHERE pName = 'Flag'"));
        ASSERT_TRUE(records);
        records->Edit();
        records->SetField(QStringLiteral("pValue"), QStringLiteral("false"));
        records->SetIntegerField(QStringLiteral("pType"), 8);
        records->Update();
        ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
        // The row is still found once its values have changed.
        records->Edit();
        records->SetField(QStringLiteral("pValue"), QStringLiteral("no"));
        records->Update();
        ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
        db.Commit();
        ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
    }
    EXPECT_EQ(committedRows(QStringLiteral("SELECT * FROM preferences ORDER BY rowid")),
              QStringList({"DicLanguage=DE/8", "Flag=no/8", "Count=12ab/2"}));

    // Aliased columns update the column they come from.
    const std::unique_ptr<RecordSet> aliased =
        db.SQLSelect(QStringLiteral("SELECT pName AS name, pValue AS v FROM preferences WHERE pType = 2"));
    ASSERT_TRUE(aliased);
    aliased->Edit();
    aliased->SetField(QStringLiteral("v"), QStringLiteral("13"));
    aliased->Update();
    ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
    db.Commit();
    EXPECT_EQ(committedRows(QStringLiteral("SELECT * FROM preferences WHERE pType = 2")),
              QStringList({"Count=13/2"}));
}

TEST_F(SQLiteDatabaseTest, UpdateRefusesRowsItCannotTellApart)
{
    db.SQLExecute(QStringLiteral("CREATE TABLE t(a, b); INSERT INTO t VALUES (1, 'x'); INSERT INTO t VALUES (1, 'y');"
                                 "CREATE TABLE twins(a, b); INSERT INTO twins VALUES (1, 'x'); INSERT INTO twins VALUES (1, 'x')"));
    db.Commit();
    ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();

    const std::unique_ptr<RecordSet> partial = db.SQLSelect(QStringLiteral("SELECT a FROM t"));
    ASSERT_TRUE(partial);
    partial->Edit();
    partial->SetIntegerField(QStringLiteral("a"), 2);
    partial->Update();
    EXPECT_TRUE(db.Error());

    // Rows equal in every column are interchangeable: exactly one changes.
    const std::unique_ptr<RecordSet> twins = db.SQLSelect(QStringLiteral("SELECT * FROM twins"));
    ASSERT_TRUE(twins);
    twins->Edit();
    twins->SetField(QStringLiteral("b"), QStringLiteral("z"));
    twins->Update();
    EXPECT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
    const std::unique_ptr<RecordSet> changed = db.SQLSelect(QStringLiteral("SELECT count(*) AS n FROM twins WHERE b = 'z'"));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->IntegerField(QStringLiteral("n")), 1);

    const std::unique_ptr<RecordSet> computed = db.SQLSelect(QStringLiteral("SELECT 1 AS one"));
    ASSERT_TRUE(computed);
    computed->Edit();
    computed->SetIntegerField(QStringLiteral("one"), 2);
    computed->Update();
    EXPECT_TRUE(db.Error());
}

TEST_F(SQLiteDatabaseTest, RecordSetOutlivingItsConnectionReadsAsEnded)
{
    createPreferences();
    std::unique_ptr<RecordSet> records = db.SQLSelect(QStringLiteral("SELECT * FROM preferences"));
    ASSERT_TRUE(records);
    ASSERT_TRUE(db.Connect());
    records->MoveNext();
    EXPECT_TRUE(records->Eof());
    records.reset();
    EXPECT_TRUE(db.SQLSelect(QStringLiteral("SELECT * FROM preferences")));
    EXPECT_FALSE(db.Error());
}

// A connection for one thread goes without SQLite's locks and reads its
// columns by another way; both kinds read every kind of value alike.
TEST_F(SQLiteDatabaseTest, ConnectionsForOneThreadGoWithoutLocksAndReadAlike)
{
    db.SQLExecute(QStringLiteral("CREATE TABLE t(n INTEGER, v)"));
    db.SQLExecute(QStringLiteral("INSERT INTO t VALUES (1, 'Häuser'), (2, ''), (3, NULL), (4, 42), (5, 2.5), "
                                 "(6, CAST(x'610062' AS TEXT)), (7, x'4142')"));
    db.Commit();
    ASSERT_FALSE(db.Error()) << db.ErrorMessage().toStdString();
    db.Close();

    const auto readAll = [this](fw::ConnectionUse use) {
        SQLiteDatabase connection(use);
        connection.SetDatabaseFile(path());
        EXPECT_TRUE(connection.Connect());
        const bool locked = sqlite3_db_mutex(connection.handle()) != nullptr;
        QStringList values;
        const std::unique_ptr<RecordSet> rows =
            connection.SQLSelect(QStringLiteral("SELECT * FROM t ORDER BY n"));
        for (; rows && !rows->Eof(); rows->MoveNext())
            values.append(rows->Field("v") + QLatin1Char('|') + rows->IdxField(1));
        return std::pair(locked, values);
    };
    const auto [anyLocked, anyValues] = readAll(fw::ConnectionUse::AnyThread);
    const auto [oneLocked, oneValues] = readAll(fw::ConnectionUse::OneThread);
    EXPECT_TRUE(anyLocked);
    EXPECT_FALSE(oneLocked);
    const QStringList expected{QStringLiteral("Häuser|1"), QStringLiteral("|2"),
                               QStringLiteral("|3"),       QStringLiteral("42|4"),
                               QStringLiteral("2.5|5"),    QStringView(u"a\0b|6", 5).toString(),
                               QStringLiteral("AB|7")};
    EXPECT_EQ(anyValues, expected);
    EXPECT_EQ(oneValues, expected);
}
