#pragma once

// The baseline of a word-list query: the SQLite C API's step loop alone.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace bench {

// Steps through the query's rows, reading both columns of each; the number
// of rows.
inline int StepThroughRows(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 1));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

} // namespace bench
