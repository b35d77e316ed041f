#include "core/App.h"
#include "core/PREFS.h"
#include "framework/Application.h"
#include "support/ChildTest.h"
#include "support/Fifo.h"
#include "support/RecordingDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A temporary application folder and preferences folder; raw SQLite access
// to the files, so that the checks do not depend on the code under test.
class PREFSTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("bin"));
        QDir(m_root.path()).mkpath(QStringLiteral("config"));
        PREFS::gPrefsDB.reset();
    }
    void TearDown() override { PREFS::gPrefsDB.reset(); }

    fw::FolderItem applicationFolder() const { return fw::FolderItem(m_root.filePath(QStringLiteral("bin"))); }
    fw::FolderItem preferencesFolder() const { return fw::FolderItem(m_root.filePath(QStringLiteral("config"))); }
    QString besideApplication() const { return m_root.filePath(QStringLiteral("bin/Vocabularista.pref")); }
    QString inPreferences() const { return m_root.filePath(QStringLiteral("config/Vocabularista.pref")); }

    void initialize() { PREFS::Initialize(applicationFolder(), preferencesFolder()); }

    // Runs statements on a file outside the code under test.
    static void execute(const QString &path, const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        char *error = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // "name|type|value" per row, in name order.
    static QStringList rows(const QString &path)
    {
        QStringList result;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return result;
        }
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT pName, pType, pValue FROM preferences ORDER BY pName", -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            result.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                          + QLatin1Char('|') + QString::number(sqlite3_column_int(statement, 1)) + QLatin1Char('|')
                          + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 2))));
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    // A preferences file in the preferences folder made with `schema`.
    void usePreferencesFile(const char *schema)
    {
        execute(inPreferences(), schema);
        initialize();
        ASSERT_TRUE(Recorder().messages.isEmpty()) << Recorder().messages.join(QLatin1Char('\n')).toStdString();
    }

    static QString error(const QString &message) { return QStringLiteral("Program Error!\r\r") + message; }

    QTemporaryDir m_root;
};

constexpr const char *kSchema =
    "CREATE TABLE preferences(pName varchar primary key, pType Integer, pValue varchar);"
    "CREATE INDEX fastpref ON preferences (pName);";

} // namespace

TEST_F(PREFSTest, FirstStartCreatesTheFileInThePreferencesFolder)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    initialize();
    EXPECT_TRUE(Recorder().messages.isEmpty());
    EXPECT_FALSE(QFile::exists(besideApplication()));

    const QStringList created = rows(inPreferences());
    ASSERT_EQ(created.size(), 3) << created.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(created.at(0), QStringLiteral("DB_Creation_AppBuild|7|2007-03-27 14:07:48"));
    EXPECT_TRUE(created.at(1).startsWith(QStringLiteral("DB_Creation_AppVersion|8|")));
    EXPECT_TRUE(created.at(2).startsWith(QStringLiteral("DB_Creation_Date|7|")));

    // Both dates read back as dates.
    EXPECT_EQ(PREFS::Retrieve(QStringLiteral("DB_Creation_AppBuild")), QVariant(BuildDate()));
    const QDateTime creation = PREFS::Retrieve(QStringLiteral("DB_Creation_Date")).toDateTime();
    EXPECT_GE(creation, before);
    EXPECT_LE(creation, QDateTime::currentDateTime());
    EXPECT_TRUE(Recorder().messages.isEmpty());
}

// One of the program's instances starting at once, each a process of its
// own: ConcurrentFirstStartsShareOneFile runs this body in child processes,
// which wait until their standard input closes and then open or create the
// preferences file in the folder the environment names.
const bool kStartingInstanceDeclared = ChildTest::Declare("PREFSStartingInstance", [] {
    const QString root = qEnvironmentVariable("VOCABULARISTA_TEST_SHARED_FOLDER");
    ASSERT_FALSE(root.isEmpty());
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    PREFS::Initialize(fw::FolderItem(root + QStringLiteral("/bin")), fw::FolderItem(root + QStringLiteral("/config")));
    EXPECT_TRUE(Recorder().messages.isEmpty()) << Recorder().messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(PREFS::Retrieve(QStringLiteral("DB_Creation_AppBuild")), QVariant(BuildDate()));
    EXPECT_TRUE(Recorder().messages.isEmpty()) << Recorder().messages.join(QLatin1Char('\n')).toStdString();
    PREFS::gPrefsDB.reset();
});

// Instances started at once on a new home folder: whichever creates the file
// first, every one finds it complete and uses it.
TEST_F(PREFSTest, ConcurrentFirstStartsShareOneFile)
{
    constexpr int kInstances = 12;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString root = m_root.filePath(QStringLiteral("round%1").arg(round));
        QDir().mkpath(root + QStringLiteral("/bin"));
        QDir().mkpath(root + QStringLiteral("/config"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VOCABULARISTA_TEST_SHARED_FOLDER"), root);

        std::vector<std::unique_ptr<QProcess>> instances;
        for (int i = 0; i < kInstances; ++i) {
            auto instance = std::make_unique<QProcess>();
            instance->setProcessEnvironment(environment);
            instance->setProcessChannelMode(QProcess::MergedChannels);
            instance->start(QCoreApplication::applicationFilePath(),
                            ChildTest::Arguments("PREFSStartingInstance"));
            ASSERT_TRUE(instance->waitForStarted(10000));
            instances.push_back(std::move(instance));
        }
        // The instances are loaded and waiting; they all go at once.
        for (const auto &instance : instances)
            instance->closeWriteChannel();
        for (const auto &instance : instances) {
            ASSERT_TRUE(instance->waitForFinished(30000));
            EXPECT_EQ(instance->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(instance->exitCode(), 0) << instance->readAll().toStdString();
        }

        const QString shared = root + QStringLiteral("/config/Vocabularista.pref");
        EXPECT_EQ(rows(shared).size(), 3) << rows(shared).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(QDir(root + QStringLiteral("/config")).entryList(QDir::Files | QDir::Hidden),
                  QStringList(QStringLiteral("Vocabularista.pref")))
            << "nothing half made is left behind";
    }
}

// A first start killed while it made the file leaves its part file and
// journal behind; the next start clears those of processes that are gone,
// and only those: a start under way in another process keeps its own.
TEST_F(PREFSTest, LeftoversOfEndedStartsAreRemoved)
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    const qint64 runningPid = ::getppid();

    const QString dead = QStringLiteral("Vocabularista.pref.%1-0badc0de.part").arg(endedPid);
    const QString live = QStringLiteral("Vocabularista.pref.%1-00c0ffee.part").arg(runningPid);
    const struct
    {
        QString name;
        bool removed;
    } files[] = {
        {dead, true},
        {dead + QStringLiteral("-journal"), true},
        {live, false},
        {live + QStringLiteral("-journal"), false},
        {QStringLiteral("Vocabularista.pref.%1-0badc0de.part.saved").arg(endedPid), false},
        {QStringLiteral("Vocabularista.pref.notes.part"), false},
        {QStringLiteral("Other.pref.%1-0badc0de.part").arg(endedPid), false},
    };
    const QDir config(preferencesFolder().Path());
    for (const auto &file : files) {
        QFile leftover(config.filePath(file.name));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }

    initialize();
    EXPECT_TRUE(Recorder().messages.isEmpty()) << Recorder().messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(inPreferences()).size(), 3);
    for (const auto &file : files)
        EXPECT_EQ(config.exists(file.name), !file.removed) << file.name.toStdString();
}

// A preferences path that is a link to a file not made yet: the file is made
// where the link points, and the next start finds it through the link.
TEST_F(PREFSTest, ADanglingLinkGetsItsTargetCreated)
{
    const struct
    {
        const char *name;
        QString target; // as written into the link
    } cases[] = {
        {"absolute", m_root.filePath(QStringLiteral("elsewhere/absolute.pref"))},
        {"relative", QStringLiteral("../elsewhere/relative.pref")},
    };
    QDir(m_root.path()).mkpath(QStringLiteral("elsewhere"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PREFS::gPrefsDB.reset();
        QFile::remove(inPreferences());
        ASSERT_TRUE(QFile::link(c.target, inPreferences()));
        const QString target = QFileInfo(inPreferences()).symLinkTarget();

        initialize();
        EXPECT_TRUE(Recorder().messages.isEmpty())
            << Recorder().messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QFileInfo(inPreferences()).isSymLink());
        EXPECT_EQ(rows(target).size(), 3);

        PREFS::Store(QStringLiteral("DicLanguage"), QStringLiteral("DE"));
        PREFS::gPrefsDB.reset();
        initialize();
        EXPECT_EQ(PREFS::Retrieve(QStringLiteral("DicLanguage")), QVariant(QStringLiteral("DE")));
        EXPECT_TRUE(Recorder().messages.isEmpty())
            << Recorder().messages.join(QLatin1Char('\n')).toStdString();
    }
}

// A program that a termination signal finds in the middle of a write and
// that never gets back to its event loop: TheGuardsHardEndKeepsThePreferences
// runs it in a child process on the preferences folder the environment names.
const bool kStuckWriterDeclared = ChildTest::Declare("PREFSStuckInAWrite", [] {
    const QString root = qEnvironmentVariable("VOCABULARISTA_TEST_SHARED_FOLDER");
    ASSERT_FALSE(root.isEmpty());
    fw::TerminationGrace grace{std::chrono::milliseconds(200)};
    const fw::Seam<fw::TerminationGrace>::Override shortGrace(grace);
    int argc = 1;
    char name[] = "core_tests";
    char *argv[] = {name, nullptr};
    fw::Application app(argc, argv, QStringLiteral("Vocabularista 1.0 Test"));
    PREFS::Initialize(fw::FolderItem(root + QStringLiteral("/bin")),
                      fw::FolderItem(root + QStringLiteral("/config")));
    PREFS::Store(QStringLiteral("DicLanguage"), QStringLiteral("DE"));
    // A write under way, not yet committed, when the signal comes.
    PREFS::gPrefsDB->SQLExecute(
        QStringLiteral("UPDATE preferences SET pValue = 'half' WHERE pName = 'DicLanguage'"));
    ASSERT_FALSE(PREFS::gPrefsDB->Error());
    std::raise(SIGTERM);
    volatile bool stuck = true;
    while (stuck) {
    }
});

// The guard ends a stuck program without its orderly quit; SQLite's journal
// keeps the preferences whole: what was committed stays, the rest is undone.
TEST_F(PREFSTest, TheGuardsHardEndKeepsThePreferences)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VOCABULARISTA_TEST_SHARED_FOLDER"), m_root.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), ChildTest::Arguments("PREFSStuckInAWrite"));
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAll().toStdString();
    EXPECT_EQ(child.exitCode(), SIGTERM);

    EXPECT_TRUE(rows(inPreferences()).contains(QStringLiteral("DicLanguage|8|DE")))
        << rows(inPreferences()).join(QLatin1Char('\n')).toStdString();
    initialize();
    EXPECT_EQ(PREFS::Retrieve(QStringLiteral("DicLanguage")), QVariant(QStringLiteral("DE")));
    EXPECT_TRUE(Recorder().messages.isEmpty()) << Recorder().messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PREFSTest, AFileBesideTheApplicationTakesPrecedence)
{
    execute(besideApplication(), kSchema);
    execute(besideApplication(), "INSERT INTO preferences VALUES('DicLanguage', 8, 'DE')");
    execute(inPreferences(), kSchema);
    execute(inPreferences(), "INSERT INTO preferences VALUES('DicLanguage', 8, 'EN')");

    initialize();
    EXPECT_EQ(PREFS::gPrefsDB->DatabaseFile(), besideApplication());
    EXPECT_EQ(PREFS::Retrieve(QStringLiteral("DicLanguage")), QVariant(QStringLiteral("DE")));
    EXPECT_EQ(rows(besideApplication()), QStringList(QStringLiteral("DicLanguage|8|DE")));
    EXPECT_TRUE(Recorder().messages.isEmpty());
}

TEST_F(PREFSTest, AnExistingFileIsUsedUnchanged)
{
    execute(inPreferences(), kSchema);
    initialize();
    EXPECT_TRUE(rows(inPreferences()).isEmpty());
    EXPECT_FALSE(QFile::exists(besideApplication()));
}

TEST_F(PREFSTest, RetrieveRestoresEachKind)
{
    usePreferencesFile(kSchema);
    execute(inPreferences(),
            "INSERT INTO preferences VALUES('none', 0, 'ignored');"
            "INSERT INTO preferences VALUES('integer', 2, '12abc');"
            "INSERT INTO preferences VALUES('long', 3, '-7.5');"
            "INSERT INTO preferences VALUES('double', 5, '3.25e2');"
            "INSERT INTO preferences VALUES('noNumber', 5, 'abc');"
            "INSERT INTO preferences VALUES('date', 7, '2007-03-27 14:07:48');"
            "INSERT INTO preferences VALUES('dateOnly', 7, '2007-03-27');"
            "INSERT INTO preferences VALUES('badDate', 7, 'yesterday');"
            "INSERT INTO preferences VALUES('text', 8, ' Haus ');"
            "INSERT INTO preferences VALUES('yes', 11, 'TRUE');"
            "INSERT INTO preferences VALUES('no', 11, 'yes');");

    const struct
    {
        const char *name;
        QVariant expected;
    } cases[] = {
        {"none", QVariant()},
        {"integer", QVariant(12.0)},
        {"long", QVariant(-7.5)},
        {"double", QVariant(325.0)},
        {"noNumber", QVariant(0.0)},
        {"date", QVariant(QDateTime(QDate(2007, 3, 27), QTime(14, 7, 48)))},
        {"dateOnly", QVariant(QDateTime(QDate(2007, 3, 27), QTime(0, 0)))},
        {"badDate", QVariant()},
        {"text", QVariant(QStringLiteral(" Haus "))},
        {"yes", QVariant(true)},
        {"no", QVariant(false)},
        {"missing", QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant value = PREFS::Retrieve(QString::fromUtf8(c.name));
        EXPECT_EQ(value.typeId(), c.expected.typeId());
        EXPECT_EQ(value, c.expected);
    }
    EXPECT_TRUE(Recorder().messages.isEmpty());
}

TEST_F(PREFSTest, RetrieveRefusesObjectsColoursAndUnknownKinds)
{
    usePreferencesFile(kSchema);
    execute(inPreferences(),
            "INSERT INTO preferences VALUES('object', 9, 'x');"
            "INSERT INTO preferences VALUES('colour', 16, '&hFF0000');"
            "INSERT INTO preferences VALUES('single', 4, '1.5');");
    const struct
    {
        const char *name;
        const char *message;
    } cases[] = {
        {"object", "Can't retrieve preferences value. Type object isn't supported."},
        {"colour", "Can't retrieve preferences value. Type color isn't supported."},
        {"single", "Can't retrieve preferences value. Unsupported and unknown type."},
    };
    for (const auto &c : cases) {
        Recorder().messages.clear();
        EXPECT_FALSE(PREFS::Retrieve(QString::fromUtf8(c.name)).isValid()) << c.name;
        EXPECT_EQ(Recorder().messages, QStringList(error(QString::fromUtf8(c.message))));
    }
}

TEST_F(PREFSTest, StoreInsertsThenUpdatesOneRow)
{
    usePreferencesFile(kSchema);
    PREFS::Store(QStringLiteral("DicLanguage"), QStringLiteral("EN"));
    EXPECT_EQ(rows(inPreferences()), QStringList(QStringLiteral("DicLanguage|8|EN")));
    PREFS::Store(QStringLiteral("DicLanguage"), true);
    EXPECT_EQ(rows(inPreferences()), QStringList(QStringLiteral("DicLanguage|11|true")));
    EXPECT_EQ(PREFS::Retrieve(QStringLiteral("DicLanguage")), QVariant(true));
    EXPECT_TRUE(Recorder().messages.isEmpty());
}

// Names are compared as SQL literals: a quote is part of the name, not of the query.
TEST_F(PREFSTest, StoreAndRetrieveRoundTrip)
{
    usePreferencesFile(kSchema);
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 1));
    const struct
    {
        const char *name;
        QVariant stored;
        const char *row;
        QVariant readBack;
    } cases[] = {
        {"text", QStringLiteral("DE"), "text|8|DE", QStringLiteral("DE")},
        {"it's", QStringLiteral("quoted"), "it's|8|quoted", QStringLiteral("quoted")},
        {"flag", false, "flag|11|false", false},
        {"count", 42, "count|2|42", 42.0},
        {"big", qint64(1) << 40, "big|3|1099511627776", double(qint64(1) << 40)},
        {"ratio", 0.25, "ratio|5|0.25", 0.25},
        {"moment", moment, "moment|7|2024-02-29 23:59:01", moment},
        {"nothing", QVariant(), "nothing|0|", QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        PREFS::Store(name, c.stored);
        EXPECT_TRUE(rows(inPreferences()).contains(QString::fromUtf8(c.row)));
        EXPECT_EQ(PREFS::Retrieve(name), c.readBack);
    }
    EXPECT_TRUE(Recorder().messages.isEmpty());
}

TEST_F(PREFSTest, ANameThatIsNotUniqueIsRefused)
{
    usePreferencesFile("CREATE TABLE preferences(pName varchar, pType Integer, pValue varchar);"
                       "INSERT INTO preferences VALUES('twice', 8, 'a');"
                       "INSERT INTO preferences VALUES('twice', 8, 'b');");
    EXPECT_FALSE(PREFS::Retrieve(QStringLiteral("twice")).isValid());
    PREFS::Store(QStringLiteral("twice"), QStringLiteral("c"));
    EXPECT_EQ(Recorder().messages,
              QStringList({error(QStringLiteral("Can't retrieve preferences value. The name isn't unique.")),
                           error(QStringLiteral("Can't store preferences value. The name isn't unique."))}));
    EXPECT_EQ(rows(inPreferences()), QStringList({QStringLiteral("twice|8|a"), QStringLiteral("twice|8|b")}));
}

TEST_F(PREFSTest, AFileThatIsNoDatabaseIsReported)
{
    QFile garbage(besideApplication());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    initialize();
    ASSERT_EQ(Recorder().messages.size(), 1);
    EXPECT_TRUE(Recorder().messages.at(0).startsWith(error(QStringLiteral("DB connection error! ("))));
    EXPECT_TRUE(Recorder().messages.at(0).endsWith(QLatin1Char(')')));

    EXPECT_FALSE(QFile::exists(inPreferences()));
}

// One box for one fault: once the preferences could not be opened or made,
// the calls after it answer no value and write nothing, without a box of
// their own that would only repeat the first.
TEST_F(PREFSTest, AfterAFailedOpeningLaterCallsAddNoBox)
{
    const struct
    {
        const char *name;
        std::function<void()> arrange;
        fw::FolderItem preferences;
        const char *message;
    } cases[] = {
        {"a file that is no database",
         [this] {
             QFile garbage(besideApplication());
             ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
             garbage.write(QByteArray(4096, 'x'));
         },
         preferencesFolder(), "DB connection error! ("},
        {"a folder where no file can be made", {}, fw::FolderItem(m_root.filePath(QStringLiteral("missing/deeper"))),
         "Can't create the database file!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PREFS::gPrefsDB.reset();
        QFile::remove(besideApplication());
        if (c.arrange)
            c.arrange();
        Recorder().messages.clear();
        PREFS::Initialize(applicationFolder(), c.preferences);
        ASSERT_EQ(Recorder().messages.size(), 1);
        EXPECT_TRUE(Recorder().messages.at(0).startsWith(error(QString::fromUtf8(c.message))));

        EXPECT_FALSE(PREFS::Retrieve(QStringLiteral("DicLanguage")).isValid());
        PREFS::Store(QStringLiteral("DicLanguage"), QStringLiteral("EN"));
        EXPECT_EQ(Recorder().messages.size(), 1) << Recorder().messages.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(PREFSTest, AFileThatIsNoRegularFileIsReported)
{
    const Fifo fifo(inPreferences());
    ASSERT_TRUE(fifo.Created());
    initialize();
    EXPECT_EQ(Recorder().messages, QStringList(error(QStringLiteral("DB connection error! (not a regular file)"))));
}

TEST_F(PREFSTest, AnUncreatableFileIsReported)
{
    PREFS::Initialize(applicationFolder(), fw::FolderItem(m_root.filePath(QStringLiteral("missing/deeper"))));
    EXPECT_EQ(Recorder().messages, QStringList(error(QStringLiteral("Can't create the database file!"))));
}

TEST_F(PREFSTest, CreationStopsAtAFailedStatement)
{
    const struct
    {
        const char *schema;
        const char *message;
    } cases[] = {
        {"CREATE TABLE preferences(x);",
         "Can't create the preferences table! (table preferences already exists)"},
        {"CREATE TABLE other(x); CREATE INDEX fastpref ON other (x);",
         "Can't create the preferences index (index fastpref already exists)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.schema);
        PREFS::gPrefsDB.reset();
        QFile::remove(inPreferences());
        execute(inPreferences(), c.schema);
        Recorder().messages.clear();
        PREFS::gPrefsDB = std::make_unique<fw::SQLiteDatabase>();
        PREFS::gPrefsDB->SetDatabaseFile(inPreferences());
        PREFS::CreatePrefFile();
        EXPECT_EQ(Recorder().messages, QStringList(error(QString::fromUtf8(c.message))));
    }
}

TEST_F(PREFSTest, FailedWritesAreReportedWithTheDatabaseMessage)
{
    usePreferencesFile("CREATE TABLE preferences(pName varchar primary key, pType Integer, "
                       "pValue varchar CHECK (pValue <> 'refused'));"
                       "INSERT INTO preferences VALUES('kept', 8, 'old');");
    PREFS::Store(QStringLiteral("new"), QStringLiteral("refused"));
    PREFS::Store(QStringLiteral("kept"), QStringLiteral("refused"));
    ASSERT_EQ(Recorder().messages.size(), 2);
    EXPECT_TRUE(Recorder().messages.at(0).startsWith(
        error(QStringLiteral("Can't store preferences value. DB can't create the entry! (CHECK constraint failed"))));
    // The commit after a failed update succeeds; the update's failure is still reported.
    EXPECT_TRUE(Recorder().messages.at(1).startsWith(
        error(QStringLiteral("Can't store preferences value. Error during update. (CHECK constraint failed"))));
    EXPECT_EQ(rows(inPreferences()), QStringList(QStringLiteral("kept|8|old")));
}

TEST_F(PREFSTest, AMissingTableIsReportedOnRetrieve)
{
    usePreferencesFile("CREATE TABLE other(x);");
    EXPECT_FALSE(PREFS::Retrieve(QStringLiteral("DicLanguage")).isValid());
    EXPECT_EQ(Recorder().messages,
              QStringList(error(QStringLiteral("Can't retrieve preferences value. (no such table: preferences)"))));
}
