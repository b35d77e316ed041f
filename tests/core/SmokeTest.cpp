#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The number of creation rows in a preferences file; -1 while it cannot be read.
int creationRows(const QString &path)
{
    if (!QFile::exists(path))
        return -1;
    sqlite3 *db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT count(*) FROM preferences WHERE pName IN "
                               "('DB_Creation_Date', 'DB_Creation_AppVersion', 'DB_Creation_AppBuild')",
                               -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

} // namespace

// The real program starts with an empty home, creates its preferences and
// ends cleanly on SIGTERM.
TEST(Smoke, StartsCreatesPreferencesAndQuitsOnSigterm)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(VOCABULARISTA_BIN_DIR "/vocabularista-en"), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    const QString preferences = home.filePath(QStringLiteral(".config/Vocabularista.pref"));
    QDeadlineTimer deadline(20000);
    while (creationRows(preferences) != 3 && !deadline.hasExpired() && program.state() == QProcess::Running)
        QThread::msleep(20);
    EXPECT_EQ(creationRows(preferences), 3);
    ASSERT_EQ(program.state(), QProcess::Running);

    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
