// The data file's part of backup and restore: a consistent copy of the open file, and the check that a file
// taken from an archive is a data file of this program before it may replace the current one.

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "store/appdata.h"

namespace {

// The tables every data file of the program has had from its first version on; newer tables are added by the
// upkeep at start-up.
const char* const BaseTables[] = {"companies",        "departments", "employees",      "employee_salary_items",
                                  "salary_items",     "settings",    "calendar_items", "timecards",
                                  "timecard_details", "salaries",    "salary_details", "salary_scores"};

bool HasSqliteHeader(const std::string& path) {
    static const char header[] = "SQLite format 3"; // followed by a zero byte
    char bytes[sizeof header] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(bytes, sizeof bytes) && std::memcmp(bytes, header, sizeof header) == 0;
}

} // namespace

void TAppData::BackupTo(const std::string& path) {
    try {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        Db().backup(path.c_str(), SQLite::Database::Save);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("データファイルの複製を作成できませんでした。\r\n") + e.what());
    }
}

std::string DataFileFault(const std::string& path) {
    if (!HasSqliteHeader(path)) return "SQLiteのデータファイルではありません。";
    try {
        SQLite::Database db(path, SQLite::OPEN_READONLY);
        // The file comes from outside: its schema may not run functions, and damaged pages are caught early.
        db.exec("PRAGMA trusted_schema=OFF");
        db.exec("PRAGMA cell_size_check=ON");
        SQLite::Statement check(db, "PRAGMA integrity_check(1)");
        if (!check.executeStep() || check.getColumn(0).getString() != "ok") return "データファイルが壊れています。";
        for (const char* table : BaseTables) {
            SQLite::Statement st(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?");
            st.bind(1, table);
            if (!st.executeStep() || st.getColumn(0).getInt() == 0)
                return "このアプリケーションのデータファイルではありません。";
        }
        if (db.execAndGet("SELECT COUNT(*) FROM companies WHERE COALESCE(deleted,0)=0").getInt() == 0)
            return "会社の情報が登録されていないデータファイルです。";
    } catch (const std::exception&) {
        return "データファイルが壊れています。";
    }
    return {};
}
