#include "SQLiteDatabase_p.h"

#include "Files.h"

#include <QFile>

namespace fw {

namespace sqlite {

void DatabaseCloser::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

void StatementFinalizer::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

} // namespace sqlite

using sqlite::Connection;
using sqlite::Statement;
using sqlite::bindVariant;
using sqlite::quotedIdentifier;

void DatabaseRecord::Column(const QString &name, const QString &value)
{
    m_entries.append({name, value});
}

void DatabaseRecord::IntegerColumn(const QString &name, qint64 value)
{
    m_entries.append({name, QVariant::fromValue(value)});
}

namespace {

// How long a statement waits for a lock that another connection holds.
constexpr int BusyTimeoutMilliseconds = 3000;

} // namespace

struct SQLiteDatabase::Private
{
    explicit Private(ConnectionUse use)
        : use(use)
    {
    }

    const ConnectionUse use;
    QString path;
    std::shared_ptr<Connection> connection = std::make_shared<Connection>();

    // Each connection gets a fresh state; record sets of an earlier one keep
    // theirs, which reads as closed.
    bool open(int flags)
    {
        connection = std::make_shared<Connection>();
        Connection &c = *connection;
        c.oneThread = use == ConnectionUse::OneThread;
        flags |= c.oneThread ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX;
        if (path.isEmpty()) {
            c.setError(SQLITE_MISUSE, QStringLiteral("no database file is set"));
            return false;
        }
        // A FIFO or a device in place of the file is no database, and
        // reading one may never end.
        const FolderItem file(path);
        if (file.Exists() && !file.IsRegularFile()) {
            c.setError(SQLITE_CANTOPEN, QStringLiteral("not a regular file"));
            return false;
        }
        sqlite3 *db = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            c.setError(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
            sqlite3_close_v2(db);
            return false;
        }
        c.db = db;
        // Another connection to the same file (a second instance of the
        // program, say) may hold a lock for a moment; waiting for it beats
        // failing a write or commit at once.
        sqlite3_busy_timeout(db, BusyTimeoutMilliseconds);
        // Opening reads nothing; a cheap read makes SQLite check the file's
        // header, so that a file of another kind fails here.
        const Statement probe = c.prepare("PRAGMA schema_version");
        if (!probe || !c.runToEnd(probe.get())) {
            sqlite3_close_v2(c.db);
            c.db = nullptr;
            return false;
        }
        return true;
    }

    void close()
    {
        // Statements of record sets still alive keep the handle until they
        // are finalized.
        sqlite3_close_v2(connection->db);
        connection->db = nullptr;
        connection->clearError();
    }
};

SQLiteDatabase::SQLiteDatabase(ConnectionUse use)
    : d(std::make_unique<Private>(use))
{
}

SQLiteDatabase::~SQLiteDatabase()
{
    d->close();
}

void SQLiteDatabase::SetDatabaseFile(const QString &path)
{
    d->path = path;
}

QString SQLiteDatabase::DatabaseFile() const
{
    return d->path;
}

// Never creates a missing file.
bool SQLiteDatabase::Connect()
{
    d->close();
    return d->open(SQLITE_OPEN_READWRITE);
}

// An existing database file is connected as it is.
bool SQLiteDatabase::CreateDatabaseFile()
{
    d->close();
    return d->open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool SQLiteDatabase::IsConnected() const
{
    return d->connection->db != nullptr;
}

std::unique_ptr<RecordSet> SQLiteDatabase::SQLSelect(const QString &sql)
{
    Connection &connection = *d->connection;
    connection.clearError();
    if (!connection.requireConnection())
        return nullptr;
    auto records = std::make_unique<RecordSet::Private>();
    records->connection = d->connection;
    records->sql = sql.toUtf8();
    records->statement = connection.prepare(records->sql);
    if (!records->statement)
        return nullptr;
    sqlite3_stmt *statement = records->statement.get();
    if (!connection.beginTransactionFor(statement))
        return nullptr;
    const int columns = sqlite3_column_count(statement);
    records->columnNames.reserve(columns);
    for (int i = 0; i < columns; ++i)
        records->columnNames.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
    records->step();
    if (connection.errorCode != SQLITE_OK)
        return nullptr;
    return std::unique_ptr<RecordSet>(new RecordSet(std::move(records)));
}

void SQLiteDatabase::SQLExecute(const QString &sql)
{
    Connection &connection = *d->connection;
    connection.clearError();
    if (!connection.requireConnection())
        return;
    const QByteArray utf8 = sql.toUtf8();
    const char *next = utf8.constData();
    const char *const end = next + utf8.size();
    while (next < end) {
        sqlite3_stmt *raw = nullptr;
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(connection.db, next, int(end - next), &raw, &tail);
        const Statement statement(raw);
        if (rc != SQLITE_OK) {
            connection.setErrorFromDatabase(rc);
            return;
        }
        // Blanks, comments and empty statements compile to nothing.
        if (statement
            && (!connection.beginTransactionFor(statement.get()) || !connection.runToEnd(statement.get())))
            return;
        if (tail == next)
            break;
        next = tail;
    }
}

void SQLiteDatabase::InsertRecord(const QString &table, const DatabaseRecord &record)
{
    Connection &connection = *d->connection;
    connection.clearError();
    if (!connection.requireConnection())
        return;
    QStringList columns;
    QStringList placeholders;
    for (const DatabaseRecord::Entry &entry : record.Entries()) {
        columns.append(quotedIdentifier(entry.name));
        placeholders.append(QStringLiteral("?"));
    }
    const QString sql = columns.isEmpty()
        ? QLatin1String("INSERT INTO ") + quotedIdentifier(table) + QLatin1String(" DEFAULT VALUES")
        : QLatin1String("INSERT INTO ") + quotedIdentifier(table) + QLatin1String(" (")
              + columns.join(QLatin1String(", ")) + QLatin1String(") VALUES (")
              + placeholders.join(QLatin1String(", ")) + QLatin1Char(')');
    const Statement insert = connection.prepare(sql.toUtf8());
    if (!insert)
        return;
    int index = 1;
    for (const DatabaseRecord::Entry &entry : record.Entries())
        bindVariant(insert.get(), index++, entry.value);
    if (!connection.beginTransactionFor(insert.get()) || !connection.runToEnd(insert.get()))
        return;
    connection.clearError();
}

void SQLiteDatabase::Commit()
{
    Connection &connection = *d->connection;
    connection.clearError();
    if (!connection.requireConnection())
        return;
    if (!sqlite3_get_autocommit(connection.db) && !connection.execute("COMMIT"))
        return;
    connection.clearError();
}

void SQLiteDatabase::Close()
{
    d->close();
}

bool SQLiteDatabase::Error() const
{
    return d->connection->errorCode != SQLITE_OK;
}

QString SQLiteDatabase::ErrorMessage() const
{
    return d->connection->errorMessage;
}

int SQLiteDatabase::ErrorCode() const
{
    return d->connection->errorCode;
}

sqlite3 *SQLiteDatabase::handle() const
{
    return d->connection->db;
}

QString SQLStringLiteral(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace fw
