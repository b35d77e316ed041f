#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Owning handles for code that speaks SQLite's C API itself.
namespace fw::sqlite {

struct DatabaseCloser
{
    void operator()(sqlite3 *db) const;
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

} // namespace fw::sqlite

namespace fw {

class SQLiteDatabase;

// A row to insert: column names with their values, in the order given.
class DatabaseRecord
{
public:
    void Column(const QString &name, const QString &value);
    void IntegerColumn(const QString &name, qint64 value);

    struct Entry { QString name; QVariant value; };
    const QList<Entry> &Entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};

// The rows of one SELECT, read one by one as the caller moves on.
class RecordSet
{
public:
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    // True past the last row (the framework calls it EOF; that name is a
    // macro in C).
    bool Eof() const;
    void MoveFirst();
    void MoveNext();
    int RecordCount();

    QString Field(const QString &name) const;
    qint64 IntegerField(const QString &name) const;
    // The same for names written as literals, without making a QString per
    // row in the loops that read every row of a large result.
    QString Field(const char *name) const;
    qint64 IntegerField(const char *name) const;
    // By position, 1 for the first column: the fast way through many rows.
    QString IdxField(int column) const;
    qint64 IdxIntegerField(int column) const;

    // Edit and update of the current row.
    void Edit();
    void SetField(const QString &name, const QString &value);
    void SetIntegerField(const QString &name, qint64 value);
    void Update();

private:
    friend class SQLiteDatabase;
    struct Private;
    explicit RecordSet(std::unique_ptr<Private> d);
    QString textAt(int column) const;
    qint64 integerAt(int column) const;
    std::unique_ptr<Private> d;
};

// Who may use a connection. SQLite locks a connection at every call, each
// step and each column read, in case two threads share it; a connection
// that only one thread ever uses can do without those locks.
enum class ConnectionUse { AnyThread, OneThread };

// An SQLite database file. Every call sets Error and ErrorMessage; writes
// open a transaction implicitly so that Commit works as callers expect.
class SQLiteDatabase
{
public:
    explicit SQLiteDatabase(ConnectionUse use = ConnectionUse::AnyThread);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase &) = delete;
    SQLiteDatabase &operator=(const SQLiteDatabase &) = delete;

    void SetDatabaseFile(const QString &path);
    QString DatabaseFile() const;

    bool Connect();
    bool CreateDatabaseFile();
    bool IsConnected() const;

    // nullptr when the statement fails (Error is then set).
    std::unique_ptr<RecordSet> SQLSelect(const QString &sql);
    void SQLExecute(const QString &sql);
    void InsertRecord(const QString &table, const DatabaseRecord &record);
    void Commit();
    void Close();

    bool Error() const;
    QString ErrorMessage() const;
    int ErrorCode() const;

    sqlite3 *handle() const;

private:
    friend class RecordSet;
    struct Private;
    std::unique_ptr<Private> d;
};

// The text as an SQL string literal: in single quotes, with its own single
// quotes doubled, so that no text can end the literal early.
QString SQLStringLiteral(QString text);

} // namespace fw
