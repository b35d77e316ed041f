#pragma once

// The baselines of a word-list query: the SQLite C API's step loop alone, and
// the same loop keeping each row in two lists, the least that a look-up which
// leaves its rows in hit lists must do.

#include "dictionary/DIC.h"
#include "framework/SQLiteDatabase.h"

#include <QList>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace bench {

// The open word list database's connection, its LIKE ignoring case as in
// the program's fragment queries.
inline sqlite3 *CaseInsensitiveWordList()
{
    sqlite3 *db = DIC::gWordDB->handle();
    sqlite3_exec(db, "PRAGMA case_sensitive_like=OFF", nullptr, nullptr, nullptr);
    return db;
}

// Steps through the query's rows, handing each to `perRow`; the number of
// rows.
template<typename PerRow>
int ForEachRow(sqlite3 *db, const char *sql, PerRow perRow)
{
    sqlite3_stmt *prepared = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    const fw::sqlite::Statement statement(prepared);
    int rows = 0;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        perRow(statement.get());
        ++rows;
    }
    return rows;
}

// Steps through the query's rows, reading both columns of each; the number
// of rows.
inline int StepThroughRows(sqlite3 *db, const char *sql)
{
    return ForEachRow(db, sql, [](sqlite3_stmt *row) {
        benchmark::DoNotOptimize(sqlite3_column_int64(row, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(row, 1));
    });
}

// The rows of a query of wID and wWord as the word list look-ups must keep
// them: the numbers in one list, the words as texts in the other.
struct HitLists
{
    QList<qint64> ids;
    QStringList words;
};

// The step loop that fills the two lists and does nothing else: no
// correction of the words, no yielding, no check for quitting.
inline HitLists StepIntoLists(sqlite3 *db, const char *sql)
{
    HitLists lists;
    ForEachRow(db, sql, [&lists](sqlite3_stmt *row) {
        lists.ids.append(sqlite3_column_int64(row, 0));
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, 1));
        lists.words.append(QString::fromUtf8(text, sqlite3_column_bytes(row, 1)));
    });
    return lists;
}

} // namespace bench
