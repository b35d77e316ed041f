#pragma once

// The baseline of a word-list query: the SQLite C API's step loop alone.

#include "dictionary/DIC.h"
#include "framework/SQLiteDatabase.h"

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

// Steps through the query's rows, reading both columns of each; the number
// of rows.
inline int StepThroughRows(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *prepared = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    const fw::sqlite::Statement statement(prepared);
    int rows = 0;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(statement.get(), 0));
        benchmark::DoNotOptimize(sqlite3_column_text(statement.get(), 1));
        ++rows;
    }
    return rows;
}

} // namespace bench
