#include "SQLiteDatabase_p.h"

namespace fw {

using sqlite::Connection;
using sqlite::Statement;
using sqlite::bindVariant;
using sqlite::quotedIdentifier;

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

QString RecordSet::IdxField(int column) const
{
    return textAt(column - 1);
}

qint64 RecordSet::IdxIntegerField(int column) const
{
    return integerAt(column - 1);
}

QString RecordSet::textAt(int column) const
{
    if (d->eof || column < 0 || column >= d->columnNames.size())
        return {};
    sqlite3_stmt *statement = d->statement.get();
    if (d->connection->oneThread) {
        // The column's value is read unlocked, which SQLite allows only where
        // no other thread can use the connection meanwhile: one look-up of
        // the column instead of two, in loops that read every row.
        sqlite3_value *value = sqlite3_column_value(statement, column);
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return QString::fromUtf8(text, sqlite3_value_bytes(value));
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

qint64 RecordSet::integerAt(int column) const
{
    if (d->eof || column < 0 || column >= d->columnNames.size())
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

} // namespace fw
