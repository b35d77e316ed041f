#include "SQLiteDatabase.h"

#include <QFile>
#include <sqlite3.h>

#include <optional>

namespace fw {

namespace {

struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

int bindVariant(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    const QByteArray text = value.toString().toUtf8();
    return sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The connection and its error state, shared by the database and the record
// sets it handed out: a record set may outlive a Close (SQLite keeps the
// handle alive until its last statement is finalized) and reports the errors
// of Update through the database.
struct Connection
{
    sqlite3 *db = nullptr;
    int errorCode = SQLITE_OK;
    QString errorMessage;

    void clearError()
    {
        if (errorCode != SQLITE_OK) {
            errorCode = SQLITE_OK;
            errorMessage.clear();
        }
    }

    void setError(int code, const QString &message)
    {
        errorCode = code;
        errorMessage = message;
    }

    // The message SQLite holds for the failed call.
    void setErrorFromDatabase(int code)
    {
        setError(code, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code)));
    }

    bool requireConnection()
    {
        if (db)
            return true;
        setError(SQLITE_MISUSE, QStringLiteral("database is not connected"));
        return false;
    }

    Statement prepare(const QByteArray &sql, const char **tail = nullptr)
    {
        sqlite3_stmt *statement = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, tail);
        if (rc != SQLITE_OK) {
            setErrorFromDatabase(rc);
            sqlite3_finalize(statement);
            return nullptr;
        }
        return Statement(statement);
    }

    // Callers expect Commit to make their writes permanent, so every write
    // runs inside a transaction that the first write opens.
    bool beginTransactionFor(sqlite3_stmt *statement)
    {
        if (sqlite3_stmt_readonly(statement) || !sqlite3_get_autocommit(db))
            return true;
        return execute("BEGIN");
    }

    bool execute(const char *sql)
    {
        char *message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        sqlite3_free(message);
        if (rc != SQLITE_OK) {
            setErrorFromDatabase(rc);
            return false;
        }
        return true;
    }

    // Runs a statement to its end, discarding rows.
    bool runToEnd(sqlite3_stmt *statement)
    {
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            setErrorFromDatabase(rc);
            return false;
        }
        return true;
    }
};

} // namespace

// ---------------------------------------------------------------------------

void DatabaseRecord::Column(const QString &name, const QString &value)
{
    m_entries.append({name, value});
}

void DatabaseRecord::IntegerColumn(const QString &name, qint64 value)
{
    m_entries.append({name, QVariant::fromValue(value)});
}

// ---------------------------------------------------------------------------

struct RecordSet::Private
{
    std::shared_ptr<Connection> connection;
    Statement statement;
    QByteArray sql;
    QStringList columnNames;
    bool eof = true;
    QList<DatabaseRecord::Entry> pendingChanges;
    // Known once the current row has been updated; its old values no longer
    // find it.
    std::optional<qint64> currentRowid;

    void step()
    {
        currentRowid.reset();
        if (!connection->db) {
            eof = true;
            return;
        }
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) {
            eof = false;
            connection->clearError();
            return;
        }
        eof = true;
        if (rc == SQLITE_DONE)
            connection->clearError();
        else
            connection->setErrorFromDatabase(rc);
    }

    template<typename Name>
    int columnIndex(const Name &name) const
    {
        for (int i = 0; i < columnNames.size(); ++i) {
            if (columnNames.at(i) == name)
                return i;
        }
        // SQL names ignore case.
        for (int i = 0; i < columnNames.size(); ++i) {
            if (columnNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    std::optional<qint64> findCurrentRowid(const QString &table);
    bool applyUpdate();
};

RecordSet::RecordSet(std::unique_ptr<Private> d)
    : d(std::move(d))
{
}

RecordSet::~RecordSet() = default;

bool RecordSet::Eof() const
{
    return d->eof;
}

void RecordSet::MoveFirst()
{
    if (d->connection->db)
        sqlite3_reset(d->statement.get());
    d->step();
}

void RecordSet::MoveNext()
{
    if (!d->eof)
        d->step();
}

// Counted with a second run of the same statement, so that the current row
// and the position of this one stay as they are.
int RecordSet::RecordCount()
{
    Connection &connection = *d->connection;
    connection.clearError();
    if (!connection.requireConnection())
        return 0;
    const Statement counter = connection.prepare(d->sql);
    if (!counter)
        return 0;
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(counter.get())) == SQLITE_ROW)
        ++count;
    if (rc != SQLITE_DONE) {
        connection.setErrorFromDatabase(rc);
        return count;
    }
    connection.clearError();
    return count;
}

QString RecordSet::Field(const QString &name) const
{
    return textAt(d->columnIndex(name));
}

QString RecordSet::Field(const char *name) const
{
    return textAt(d->columnIndex(QLatin1StringView(name)));
}

qint64 RecordSet::IntegerField(const QString &name) const
{
    return integerAt(d->columnIndex(name));
}

qint64 RecordSet::IntegerField(const char *name) const
{
    return integerAt(d->columnIndex(QLatin1StringView(name)));
}

QString RecordSet::textAt(int column) const
{
    if (d->eof || column < 0)
        return {};
    sqlite3_stmt *statement = d->statement.get();
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

qint64 RecordSet::integerAt(int column) const
{
    if (d->eof || column < 0)
        return 0;
    return sqlite3_column_int64(d->statement.get(), column);
}

void RecordSet::Edit()
{
    d->pendingChanges.clear();
}

void RecordSet::SetField(const QString &name, const QString &value)
{
    d->pendingChanges.append({name, value});
}

void RecordSet::SetIntegerField(const QString &name, qint64 value)
{
    d->pendingChanges.append({name, QVariant::fromValue(value)});
}

void RecordSet::Update()
{
    if (d->applyUpdate())
        d->connection->clearError();
    d->pendingChanges.clear();
}

// The row is found again by the values the select read from its table: the
// statement's SQL is never rewritten, so any select that names its table's
// columns can be edited. Rows that agree in every column are
// indistinguishable, so the first of them serves; rows that agree only in the
// selected columns cannot be told apart and the update is refused.
std::optional<qint64> RecordSet::Private::findCurrentRowid(const QString &table)
{
    if (currentRowid)
        return currentRowid;

    sqlite3_stmt *row = statement.get();
    QStringList conditions;
    QList<int> sourceColumns;
    for (int i = 0; i < columnNames.size(); ++i) {
        const char *columnTable = sqlite3_column_table_name(row, i);
        const char *origin = sqlite3_column_origin_name(row, i);
        if (!columnTable || !origin || table != QString::fromUtf8(columnTable))
            continue;
        conditions.append(quotedIdentifier(QString::fromUtf8(origin)) + QLatin1String(" IS ?"));
        sourceColumns.append(i);
    }
    if (sourceColumns.isEmpty()) {
        connection->setError(SQLITE_MISUSE, QStringLiteral("the record set reads no column of %1").arg(table));
        return std::nullopt;
    }

    const QString sql = QLatin1String("SELECT rowid FROM ") + quotedIdentifier(table)
                        + QLatin1String(" WHERE ") + conditions.join(QLatin1String(" AND "))
                        + QLatin1String(" LIMIT 2");
    const Statement lookup = connection->prepare(sql.toUtf8());
    if (!lookup)
        return std::nullopt;
    for (int i = 0; i < sourceColumns.size(); ++i)
        sqlite3_bind_value(lookup.get(), i + 1, sqlite3_column_value(row, sourceColumns.at(i)));

    QList<qint64> rowids;
    int rc;
    while ((rc = sqlite3_step(lookup.get())) == SQLITE_ROW)
        rowids.append(sqlite3_column_int64(lookup.get(), 0));
    if (rc != SQLITE_DONE) {
        connection->setErrorFromDatabase(rc);
        return std::nullopt;
    }
    if (rowids.isEmpty()) {
        connection->setError(SQLITE_NOTFOUND, QStringLiteral("the current row no longer exists"));
        return std::nullopt;
    }
    if (rowids.size() > 1) {
        const Statement columns = connection->prepare("SELECT * FROM " + quotedIdentifier(table).toUtf8());
        if (!columns)
            return std::nullopt;
        if (sqlite3_column_count(columns.get()) != sourceColumns.size()) {
            connection->setError(SQLITE_CONSTRAINT,
                                 QStringLiteral("the current row cannot be identified uniquely"));
            return std::nullopt;
        }
    }
    return rowids.first();
}

bool RecordSet::Private::applyUpdate()
{
    connection->clearError();
    if (!connection->requireConnection())
        return false;
    if (eof) {
        connection->setError(SQLITE_MISUSE, QStringLiteral("there is no current row to update"));
        return false;
    }
    if (pendingChanges.isEmpty())
        return true;

    // The table of the row: the one the edited columns come from.
    sqlite3_stmt *row = statement.get();
    QString table;
    QStringList assignments;
    for (const DatabaseRecord::Entry &change : std::as_const(pendingChanges)) {
        const int column = columnIndex(change.name);
        QString target = change.name;
        if (column >= 0) {
            const char *columnTable = sqlite3_column_table_name(row, column);
            const char *origin = sqlite3_column_origin_name(row, column);
            if (!columnTable || !origin) {
                connection->setError(SQLITE_MISUSE,
                                     QStringLiteral("column %1 does not belong to a table").arg(change.name));
                return false;
            }
            if (!table.isEmpty() && table != QString::fromUtf8(columnTable)) {
                connection->setError(SQLITE_MISUSE, QStringLiteral("the edited columns belong to different tables"));
                return false;
            }
            table = QString::fromUtf8(columnTable);
            target = QString::fromUtf8(origin);
        }
        assignments.append(quotedIdentifier(target) + QLatin1String(" = ?"));
    }
    if (table.isEmpty()) {
        for (int i = 0; i < columnNames.size() && table.isEmpty(); ++i) {
            if (const char *columnTable = sqlite3_column_table_name(row, i))
                table = QString::fromUtf8(columnTable);
        }
    }
    if (table.isEmpty()) {
        connection->setError(SQLITE_MISUSE, QStringLiteral("the record set does not come from a table"));
        return false;
    }

    const std::optional<qint64> rowid = findCurrentRowid(table);
    if (!rowid)
        return false;

    const QString sql = QLatin1String("UPDATE ") + quotedIdentifier(table) + QLatin1String(" SET ")
                        + assignments.join(QLatin1String(", ")) + QLatin1String(" WHERE rowid = ?");
    const Statement update = connection->prepare(sql.toUtf8());
    if (!update)
        return false;
    int index = 1;
    for (const DatabaseRecord::Entry &change : std::as_const(pendingChanges))
        bindVariant(update.get(), index++, change.value);
    sqlite3_bind_int64(update.get(), index, *rowid);
    if (!connection->beginTransactionFor(update.get()) || !connection->runToEnd(update.get()))
        return false;
    currentRowid = rowid;
    return true;
}

// ---------------------------------------------------------------------------

struct SQLiteDatabase::Private
{
    QString path;
    std::shared_ptr<Connection> connection = std::make_shared<Connection>();

    // Each connection gets a fresh state; record sets of an earlier one keep
    // theirs, which reads as closed.
    bool open(int flags)
    {
        connection = std::make_shared<Connection>();
        Connection &c = *connection;
        if (path.isEmpty()) {
            c.setError(SQLITE_MISUSE, QStringLiteral("no database file is set"));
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

SQLiteDatabase::SQLiteDatabase()
    : d(std::make_unique<Private>())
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

} // namespace fw
