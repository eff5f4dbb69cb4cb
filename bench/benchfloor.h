#pragma once
// The floors of the benchmarks: rows read by bare prepared statements with no processing.

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "store/connectiontuning.h"

// A floor's own read-only connection, with the program's page cache, so that the floor and the program keep the
// same pages between runs.
class TFloorDatabase : public SQLite::Database {
public:
    explicit TFloorDatabase(const std::string& file) : SQLite::Database(file, DataFileOpenFlags(false)) {
        exec(PageCachePragma());
    }
};

// Reads every column of every row of a prepared statement and resets it.
inline int64_t ReadAll(SQLite::Statement& st) {
    int64_t n = 0;
    while (st.executeStep())
        for (int i = 0; i < st.getColumnCount(); ++i) {
            const SQLite::Column c = st.getColumn(i);
            n += c.getType() == SQLITE_TEXT ? int64_t(c.getString().size()) : c.getInt64();
        }
    st.reset();
    return n;
}
