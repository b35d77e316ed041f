#include "support/DictionaryFiles.h"

#include <QDeadlineTimer>
#include <QDir>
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

QProcessEnvironment environmentWithHome(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Waits until the program has made its preferences, that is until its
// start-up runs; false when it ended or the time is up first.
bool startUpRuns(const QProcess &program, const QString &home)
{
    const QString preferences = home + QStringLiteral("/.config/Vocabularista.pref");
    QDeadlineTimer deadline(20000);
    while (creationRows(preferences) != 3 && !deadline.hasExpired() && program.state() == QProcess::Running)
        QThread::msleep(20);
    return creationRows(preferences) == 3 && program.state() == QProcess::Running;
}

} // namespace

// The real program starts with an empty home, creates its preferences and
// ends cleanly on SIGTERM.
TEST(Smoke, StartsCreatesPreferencesAndQuitsOnSigterm)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment environment = environmentWithHome(home.path());

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(VOCABULARISTA_BIN_DIR "/vocabularista-en"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(startUpRuns(program, home.path()));

    program.terminate(); // SIGTERM
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// A copy of the program whose synonym-group file names a group that does not
// exist in each of its 100,000 words. Its fatal-error box is open when the
// session ends: the box closes, the reading does not go on, and the program
// ends at once with the status of a failure. "At once" is judged by how it
// ends, not by a clock that a busy machine slows: an orderly quit that took
// longer than the termination guard's grace would have been cut short by
// the guard, which kills the process with the signal instead of letting it
// report its failure.
TEST(Smoke, ADamagedGroupFileEndsTheProgramAtOnceWithAFailure)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir copy(root.path());
    ASSERT_TRUE(copy.mkpath(QStringLiteral("B/bin")) && copy.mkpath(QStringLiteral("B/Resources"))
                && copy.mkpath(QStringLiteral("home")));
    const QString program = copy.filePath(QStringLiteral("B/bin/vocabularista-en"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VOCABULARISTA_BIN_DIR "/vocabularista-en"), program));
    ASSERT_TRUE(QFile::link(QStringLiteral(VOCABULARISTA_RESOURCES_DIR "/DIC_DB_EN.tdb"),
                            copy.filePath(QStringLiteral("B/Resources/DIC_DB_EN.tdb"))));
    constexpr qint32 kWords = 100000;
    GroupFile groups;
    groups.int32(0).int64(0).int32(kWords);
    for (qint32 w = 0; w < kWords; ++w)
        groups.word({7});
    ASSERT_NO_FATAL_FAILURE(groups.writeTo(copy.filePath(QStringLiteral("B/Resources/DIC_WL_EN.tdb"))));

    QProcess damaged;
    damaged.setProcessEnvironment(environmentWithHome(copy.filePath(QStringLiteral("home"))));
    damaged.setProcessChannelMode(QProcess::ForwardedChannels);
    damaged.start(program, {});
    ASSERT_TRUE(damaged.waitForStarted(10000));
    ASSERT_TRUE(startUpRuns(damaged, copy.filePath(QStringLiteral("home"))));
    QThread::msleep(300); // the box opens

    damaged.terminate(); // SIGTERM
    const bool ended = damaged.waitForFinished(30000);
    if (!ended) {
        damaged.kill();
        damaged.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "still running after SIGTERM";
    EXPECT_EQ(damaged.exitStatus(), QProcess::NormalExit) << "ended by the guard";
    EXPECT_EQ(damaged.exitCode(), 1);
}
