#pragma once

// The inner working of the SQLite classes; not for use outside the framework.

#include "SQLiteDatabase.h"

#include <QStringList>
#include <sqlite3.h>

#include <optional>

namespace fw::sqlite {

inline QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

inline int bindVariant(sqlite3_stmt *statement, int index, const QVariant &value)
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
    bool oneThread = false; // opened without SQLite's locks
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

} // namespace fw::sqlite

namespace fw {

struct RecordSet::Private
{
    std::shared_ptr<sqlite::Connection> connection;
    sqlite::Statement statement;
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

} // namespace fw
