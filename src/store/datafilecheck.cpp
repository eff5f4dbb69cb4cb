// The checks of a data file before it is opened for writing, and the page check beside the open program.

#include "store/datafilecheck.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The tables every data file has had since the first release; the upkeep adds the later ones.
const char* const BaseTables[] = {"companies",        "departments", "employees",      "employee_salary_items",
                                  "salary_items",     "settings",    "calendar_items", "timecards",
                                  "timecard_details", "salaries",    "salary_details", "salary_scores"};

TDataFileCheck Fault(TDataFileFault fault, std::string reason) {
    return {fault, std::move(reason)};
}

uint32_t BigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Whether the file (or folder) may be written. A file without any write permission was made read-only on
// purpose and is refused even where the system would let an administrator write it.
bool Writable(const fs::path& path) {
    std::error_code ec;
    const fs::perms p = fs::status(path, ec).permissions();
    if (ec) return false;
#ifdef _WIN32
    // A folder's read-only attribute does not keep files from being made in it.
    if (fs::is_directory(path, ec)) return true;
    return (p & fs::perms::owner_write) != fs::perms::none;
#else
    if ((p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none)
        return false;
    return access(path.c_str(), W_OK) == 0;
#endif
}

// A rollback journal beside the file that still holds the pages of a save cut off by a crash.
bool HasHotJournal(const fs::path& path) {
    std::error_code ec;
    const fs::path journal = fs::path(path.string() + "-journal");
    return fs::is_regular_file(journal, ec) && fs::file_size(journal, ec) > 0;
}

// The database header: a database at all, and the whole of the size it gives.
TDataFileCheck CheckHeader(const fs::path& path, uintmax_t size) {
    if (size == 0) return Fault(dffNotDataFile, "ファイルが空です（0 バイト）");
    std::array<unsigned char, 100> header{};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size()));
    static const char magic[] = "SQLite format 3";
    if (in.gcount() < 16 || !std::equal(magic, magic + 16, header.begin()))
        return Fault(dffNotDataFile, "データベースのファイルではありません");
    if (size < header.size())
        return Fault(dffDamaged, "ファイルが途中で切れています（" + std::to_string(size) + " バイト）");
    uint32_t pageSize = BigEndian(&header[16], 2);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return Fault(dffNotDataFile, "データベースのファイルではありません（ページの大きさが不正です）");
    // The page count in the header holds when the change counter agrees with the version it was written for.
    const uint32_t pages = BigEndian(&header[28], 4);
    const bool pagesValid = pages > 0 && BigEndian(&header[24], 4) == BigEndian(&header[92], 4);
    const uintmax_t expected = pagesValid ? uintmax_t(pages) * pageSize : size;
    if (size % pageSize != 0 || size < expected)
        return Fault(dffDamaged, "ファイルが途中で切れています（" + std::to_string(size) + " バイト、本来は " +
                                     std::to_string(expected) + " バイト以上）");
    return {};
}

TDataFileCheck FromSqliteError(const SQLite::Exception& e) {
    switch (e.getErrorCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Fault(dffLocked, e.what());
    case SQLITE_CORRUPT:
        return Fault(dffDamaged, std::string("ファイルの内容が壊れています（") + e.what() + "）");
    case SQLITE_NOTADB:
        return Fault(dffNotDataFile, "データベースのファイルではありません");
    default:
        return Fault(dffNotDataFile, std::string("データベースとして読めません（") + e.what() + "）");
    }
}

// The program's tables, and the company table read to its end.
TDataFileCheck CheckTables(const fs::path& path) {
    try {
        SQLite::Database db(path.string(), SQLite::OPEN_READONLY);
        std::string missing;
        int missingCount = 0;
        SQLite::Statement q(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
        for (const char* table : BaseTables) {
            q.bind(1, table);
            q.executeStep();
            if (q.getColumn(0).getInt() == 0 && missingCount++ == 0) missing = table;
            q.reset();
        }
        if (missingCount > 0)
            return Fault(dffNotDataFile,
                         "このプログラムの表がありません（" + missing +
                             (missingCount > 1 ? " ほか " + std::to_string(missingCount - 1) + " 個" : std::string()) +
                             "）");
        db.execAndGet("SELECT COUNT(*), MAX(name) FROM companies");
        return {};
    } catch (const SQLite::Exception& e) {
        return FromSqliteError(e);
    }
}

TDataFileCheck CheckWritable(const fs::path& path) {
    if (!Writable(path)) return Fault(dffReadOnly, "ファイルが読み取り専用です");
    std::error_code ec;
    const fs::path folder = fs::absolute(path, ec).parent_path();
    if (!Writable(folder)) return Fault(dffReadOnly, "フォルダに書き込めません（" + folder.string() + "）");
    return {};
}

// Plays a hot journal back as any connection would on its first read, so that the header and the tables are
// looked at as the last completed save left them.
TDataFileCheck PlayBackJournal(const fs::path& path) {
    try {
        SQLite::Database db(path.string(), SQLite::OPEN_READWRITE);
        db.execAndGet("SELECT COUNT(*) FROM sqlite_master");
        return {};
    } catch (const SQLite::Exception& e) {
        return FromSqliteError(e);
    }
}

// A file name as the path of an SQLite URI.
std::string UriPath(const std::string& path) {
    std::string uri;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(unsigned char)c >> 4];
            uri += hex[(unsigned char)c & 15];
        } else {
            uri += c;
        }
    }
    return uri;
}

} // namespace

TDataFileCheck CheckDataFile(const std::string& fileName) {
    const fs::path path(fileName);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fileName.empty() || !fs::exists(status)) return Fault(dffMissing, "ファイルがありません");
    if (fs::is_directory(status)) return Fault(dffNotDataFile, "ファイルではなくフォルダです");
    if (!fs::is_regular_file(status)) return Fault(dffNotDataFile, "通常のファイルではありません");
    if (HasHotJournal(path)) {
        if (TDataFileCheck writable = CheckWritable(path); writable.Fault != dffNone) return writable;
        if (TDataFileCheck played = PlayBackJournal(path); played.Fault != dffNone) return played;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return Fault(dffNotDataFile, "ファイルを読めません（" + ec.message() + "）");
    if (TDataFileCheck header = CheckHeader(path, size); header.Fault != dffNone) return header;
    if (TDataFileCheck tables = CheckTables(path); tables.Fault != dffNone) return tables;
    return CheckWritable(path);
}

std::string QuickCheckFindings(SQLite::Database& db) {
    SQLite::Statement q(db, "PRAGMA quick_check(20)");
    std::string findings;
    while (q.executeStep()) {
        const std::string line = q.getColumn(0).getString();
        if (line != "ok") findings += (findings.empty() ? "" : "\n") + line;
    }
    return findings;
}

std::string QuickCheckDataFile(const std::string& path) {
    try {
        // nolock: the data module keeps the file locked for as long as the program runs.
        SQLite::Database db("file:" + UriPath(path) + "?mode=ro&nolock=1", SQLite::OPEN_READONLY | SQLite::OPEN_URI);
        return QuickCheckFindings(db);
    } catch (const SQLite::Exception& e) {
        return e.what();
    }
}

std::string DataErrorText(const std::exception& error) {
    const auto* e = dynamic_cast<const SQLite::Exception*>(&error);
    if (!e) return error.what();
    std::string text;
    switch (e->getErrorCode() & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        text = "データファイルが壊れているため、読み書きできませんでした。\r\n"
               "環境設定の「データの復元」でバックアップから復元してください。";
        break;
    case SQLITE_FULL:
        text = "ディスクの空き容量が足りないため、データファイルに書き込めませんでした。\r\n"
               "空き容量を増やしてから、もう一度行ってください。";
        break;
    case SQLITE_IOERR:
        text = "データファイルの読み書きに失敗しました。\r\nファイルの場所（ドライブやネットワーク）を確認してください。";
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = "データファイルは他のプログラムで使用中です。";
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        text = "データファイルに書き込めません。ファイルとフォルダーの書き込み権限を確認してください。";
        break;
    case SQLITE_CANTOPEN:
        text = "データファイルを開けませんでした。ファイルの場所を確認してください。";
        break;
    default:
        return error.what();
    }
    return text + "\r\n(" + e->what() + ")";
}
