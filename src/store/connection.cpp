// The connection, statement helpers, identifiers and schema inspection of the data module.

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "store/appdata.h"
#include "store/datafilecheck.h"
#include "store/connectiontuning.h"
#include "store/sqlnames.h"

TAppData::TAppData() = default;

// Closes the connection, so the cached statements go before the database they belong to.
TAppData::~TAppData() {
    Disconnect();
}

// Giving the same name keeps an open connection, and any other name closes it.
void TAppData::SetFileName(const std::string& name) {
    if (name == FFileName) return;
    Disconnect();
    FFileName = name;
}

// On failure returns false with FLastFault and FLastError set, either from the file check or from
// the open and lock. On success FLastError is cleared and FLastFault holds the check's dffNone.
bool TAppData::Connect() {
    FHistoryTable = -1;
    Disconnect();
    // Nothing is written to a file that is not a healthy data file of this program.
    const TDataFileCheck check = CheckDataFile(FFileName);
    FLastFault = check.Fault;
    if (check.Fault != dffNone) {
        FLastError = check.Reason;
        return false;
    }
    try {
        // Read-write on an existing file only; the connection never creates one.
        auto db = std::make_unique<SQLite::Database>(FFileName, DataFileOpenFlags(true));
        // In exclusive locking mode, a lock once taken is not released until the connection
        // closes.
        db->exec("PRAGMA locking_mode=EXCLUSIVE");
        db->exec("PRAGMA journal_mode=DELETE");
        db->exec("PRAGMA synchronous=FULL");
        db->exec(PageCachePragma());
        // Reading the schema proves the file is a database. A read alone takes only a shared lock, which lets a
        // second copy of the program in; the write lock, once taken, is kept until the file is closed.
        db->execAndGet("SELECT COUNT(*) FROM sqlite_master");
        // The empty exclusive transaction takes the write lock now. A second copy of the program
        // therefore fails here with a busy or locked error rather than at its first save.
        db->exec("BEGIN EXCLUSIVE; COMMIT;");
        // The database is kept only after every step succeeded, so any failure leaves the object
        // disconnected.
        FDatabase = std::move(db);
        FLastError.clear();
        return true;
    } catch (const SQLite::Exception& e) {
        const int code = e.getErrorCode();
        // A busy or locked file maps to dffLocked, a read-only one to dffReadOnly, and every other
        // error to dffNotDataFile.
        FLastFault = code == SQLITE_BUSY || code == SQLITE_LOCKED ? dffLocked
                     : code == SQLITE_READONLY                    ? dffReadOnly
                                                                  : dffNotDataFile;
        FLastError = e.what();
        return false;
    }
}

std::string TAppData::QuickCheck() {
    return QuickCheckFindings(Db());
}

void TAppData::Disconnect() {
    // Statements are cleared before the database is reset. The stamp of -1 makes CalendarDays
    // reread after a reconnect.
    FStatements.clear();
    FDatabase.reset();
    FTransactionDepth = 0;
    FCalendarStamp = -1;
}

bool TAppData::GetConnected() const {
    return FDatabase != nullptr;
}

// Every statement helper goes through here, so any call without a connection throws runtime_error.
SQLite::Database& TAppData::Db() {
    if (!FDatabase) throw std::runtime_error("データファイルに接続していません");
    return *FDatabase;
}

namespace {
// Binds parameters in order from index 1. Doubles pass through RoundStored before binding, and any
// alternative that is not an integer, double or string binds NULL.
void BindAll(SQLite::Statement& st, const TSqlParams& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = int(i + 1);
        const auto& v = params[i].v;
        if (auto p = std::get_if<int64_t>(&v))
            st.bind(index, *p);
        else if (auto d = std::get_if<double>(&v))
            st.bind(index, RoundStored(*d));
        else if (auto s = std::get_if<std::string>(&v))
            st.bind(index, *s);
        else
            st.bind(index);
    }
}

// Converts by the column's stored type. Anything other than integer, float or null, text and blobs
// included, is read as a string.
TSqlValue ColumnValue(const SQLite::Column& c) {
    switch (c.getType()) {
    case SQLITE_INTEGER:
        return TSqlValue((long long)c.getInt64());
    case SQLITE_FLOAT:
        return TSqlValue(c.getDouble());
    case SQLITE_NULL:
        return TSqlValue();
    default:
        return TSqlValue(c.getString());
    }
}

// Leaves a cached statement ready for its next use, whatever happened.
struct TResetGuard {
    SQLite::Statement& st;
    // Errors from reset are swallowed because a destructor must not throw, possibly while another
    // exception is already propagating.
    ~TResetGuard() {
        try {
            st.reset();
            st.clearBindings();
        } catch (...) {
        }
    }
};

// Upper-cases at most n characters after the leading whitespace. Example: "  select *" with n=6
// gives "SELECT"; text that is all whitespace gives "".
std::string TrimUpper(const std::string& s, size_t n) {
    size_t b = s.find_first_not_of(" \t\r\n");
    std::string r = b == std::string::npos ? std::string() : s.substr(b, n);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return r;
}
} // namespace

// Statements are cached by their exact SQL text for the life of the connection. Each use resets
// the statement and drops the old bindings first, so reusing the same text while an earlier use is
// still stepping restarts that earlier use. References stay valid until FStatements is cleared.
SQLite::Statement& TAppData::Prepared(const std::string& sql, const TSqlParams& params) {
    auto it = FStatements.find(sql);
    if (it == FStatements.end()) it = FStatements.emplace(sql, std::make_unique<SQLite::Statement>(Db(), sql)).first;
    SQLite::Statement& st = *it->second;
    st.reset();
    st.clearBindings();
    BindAll(st, params);
    return st;
}

int TAppData::ExecSQL(const std::string& sql, const TSqlParams& params) {
    SQLite::Statement& st = Prepared(sql, params);
    TResetGuard guard{st};
    // Steps to the end, so any rows the statement returns are discarded.
    while (st.executeStep()) {
    }
    // Counts the rows changed by the last INSERT, UPDATE or DELETE.
    return Db().getChanges();
}

int TAppData::ExecSQL(const std::string& sql) {
    SQLite::Database& db = Db();
    int before = db.getTotalChanges();
    // The difference of the total change counts covers every statement in the text.
    FStatements.clear(); // a text of fixed statements may change the schema the cached ones were made for
    db.exec(sql);
    return db.getTotalChanges() - before;
}

TQuery TAppData::Select(const std::string& sql, const TSqlParams& params) {
    if (TrimUpper(sql, 6) != "SELECT" && TrimUpper(sql, 4) != "SHOW") {
        ExecSQL(sql, params);
        return TQuery();
    }
    SQLite::Statement& st = Prepared(sql, params);
    TResetGuard guard{st};
    std::vector<std::string> columns;
    // Reads the column names before stepping, then copies every row into one flat list of n values
    // per row.
    const int n = st.getColumnCount();
    for (int i = 0; i < n; ++i)
        columns.emplace_back(st.getColumnName(i));
    TSqlValues values;
    while (st.executeStep())
        for (int i = 0; i < n; ++i)
            values.push_back(ColumnValue(st.getColumn(i)));
    return TQuery(std::move(columns), std::move(values));
}

// A TSqlRow reads the current row of its statement, so it is meaningful only inside an EachRow
// callback.
bool TSqlRow::IsNull(int column) const {
    return FStatement.getColumn(column).isNull();
}

// Numbers are read as TSqlValue reads them (only a text column takes memory for its value).
int64_t TSqlRow::AsInt64(int column) const {
    return ColumnValue(FStatement.getColumn(column)).AsInt64();
}

double TSqlRow::AsFloat(int column) const {
    return ColumnValue(FStatement.getColumn(column)).AsFloat();
}

std::string_view TSqlRow::AsText(int column) const {
    const SQLite::Column c = FStatement.getColumn(column);
    const char* text = c.getText();
    // The view points into the statement's buffer and lasts only until the next step or reset.
    return std::string_view(text, size_t(c.getBytes()));
}

void TAppData::EachRow(const std::string& sql, const TSqlParams& params,
                       const std::function<void(const TSqlRow&)>& row) {
    SQLite::Statement& st = Prepared(sql, params);
    TResetGuard guard{st};
    // One row object serves every step of the statement.
    const TSqlRow current(st);
    while (st.executeStep())
        row(current);
}

void TAppData::EachRowOfEmployees(const std::string& sql, const TSqlParams& params,
                                  const std::vector<int>& AEmployeeIDs,
                                  const std::function<void(const TSqlRow&)>& row) {
    // Groups stay below every engine's limit on bound values.
    constexpr size_t IdsPerQuery = 500;
    // Sorts the IDs and removes duplicates, then runs one query per group of up to 500. Example:
    // 1203 distinct IDs run as groups of 500, 500 and 203. Rows arrive group by group in ascending
    // ID order, and an empty list runs no query at all.
    std::vector<int> ids = AEmployeeIDs;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const size_t at = sql.find("{ids}");
    if (at == std::string::npos) throw std::logic_error("a query of employees without {ids}");
    for (size_t first = 0; first < ids.size(); first += IdsPerQuery) {
        const size_t count = std::min(IdsPerQuery, ids.size() - first);
        TSqlParams values(params.size() + count);
        std::copy(params.begin(), params.end(), values.begin());
        std::string marks;
        for (size_t i = 0; i < count; ++i) {
            marks += i == 0 ? "?" : ",?";
            values[params.size() + i].v = int64_t(ids[first + i]);
        }
        // Replaces the five characters of "{ids}" with the group's placeholders, which are bound
        // after the caller's parameters.
        EachRow(std::string(sql).replace(at, 5, marks), values, row);
    }
}

TSqlValue TAppData::GetValue(const std::string& sql, const TSqlParams& params) {
    SQLite::Statement& st = Prepared(sql, params);
    TResetGuard guard{st};
    // Returns the first column of the first row, or a null value when there is no row.
    if (!st.executeStep() || st.getColumnCount() == 0) return TSqlValue();
    return ColumnValue(st.getColumn(0));
}

void TAppData::InTransaction(const std::function<void()>& work) {
    SQLite::Database& db = Db();
    // Each nesting level gets its own savepoint named by its depth, and only the outermost RELEASE
    // commits.
    const std::string name = "orvane_save_" + std::to_string(FTransactionDepth);
    db.exec("SAVEPOINT " + name);
    ++FTransactionDepth;
    try {
        work();
    } catch (...) {
        --FTransactionDepth;
        // The stamp of -1 makes CalendarDays reread the calendar.
        FCalendarStamp = -1; // what was read inside may be gone
        if (FTransactionDepth == 0) {
            // The whole transaction goes: releasing a rolled-back outermost savepoint would still commit an
            // empty write transaction, which rewrites the file's header.
            db.tryExec("ROLLBACK");
        } else {
            db.tryExec("ROLLBACK TO " + name);
            db.tryExec("RELEASE " + name);
        }
        // The exception goes on to the caller after the rollback.
        throw;
    }
    --FTransactionDepth;
    db.exec("RELEASE " + name);
}

// Any std::exception becomes false with its text in FLastError; other exceptions pass through.
bool TAppData::TrySave(const std::function<void()>& work) {
    try {
        InTransaction(work);
        return true;
    } catch (const std::exception& e) {
        FLastError = DataErrorText(e);
        return false;
    }
}

void TAppData::MarkSaved(TBaseObject& record, bool isNew) {
    TDateTime now = Now();
    // Drops the part below one second. Example: ms 1234567 becomes 1234000.
    now = TDateTime(now.ms - now.ms % 1000); // the file keeps whole seconds
    if (isNew) record.RegisterTime = now;
    record.UpdateTime = now;
    record.UpdateKey = FUpdateKey;
}

int TAppData::GetNewID(const std::string& table, const std::string& idColumn) {
    // The next ID is the company's highest ID plus one.
    return GetIntValue("SELECT MAX(" + SqlName(idColumn) + ") AS max_id FROM " + SqlName(table) + " WHERE companyId=?",
                       {CompanyID()}) +
           1;
}

int TAppData::GetRecordCount(const std::string& table, const std::string& condition, const TSqlParams& params) {
    std::string sql = "SELECT COUNT(*) FROM " + SqlName(table);
    // The condition goes in as SQL text, and its values are bound from params.
    if (!condition.empty()) sql += "\r\nWHERE " + condition;
    return GetIntValue(sql, params);
}

bool TAppData::ExistsTable(const std::string& name) {
    // Matches table and view names without regard to case.
    return GetIntValue("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table','view') AND name=? COLLATE NOCASE",
                       {name}) > 0;
}

bool TAppData::ExistsField(const std::string& table, const std::string& column) {
    return GetIntValue("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name=? COLLATE NOCASE", {table, column}) > 0;
}

namespace {
const char* DeclaredType(TFieldType t) {
    switch (t) {
    case ftBoolean:
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
        return "INTEGER";
    case ftFloat:
    case ftCurrency:
        return "REAL";
    case ftBlob:
        return "BLOB";
    default:
        // Any field type not listed above is declared TEXT.
        return "TEXT";
    }
}
} // namespace

bool TAppData::CheckAddField(const std::string& table, const std::string& column, TFieldType dataType,
                             const std::string& initialValue) {
    try {
        if (ExistsField(table, column)) return false;
        const std::string type = DeclaredType(dataType);
        ExecSQL("ALTER TABLE " + SqlName(table) + " ADD " + SqlName(column) + " " + type);
        if (!initialValue.empty()) {
            TSqlValue value(initialValue);
            if (type == "INTEGER" || type == "REAL") {
                const double d = TSqlValue(initialValue).AsFloat();
                // A whole number for an INTEGER column is stored as an integer, and anything else
                // as a real. Example: "5" gives 5, while "2.5" in an INTEGER column is stored as
                // 2.5.
                value = type == "INTEGER" && d == double(int64_t(d)) ? TSqlValue((long long)d) : TSqlValue(d);
            }
            ExecSQL("UPDATE " + SqlName(table) + " SET " + SqlName(column) + "=?", {value});
        }
        return true;
    } catch (const std::exception& e) {
        FLastError = DataErrorText(e);
        return false;
    }
}

int TAppData::ClearTable(const std::string& table, const std::string& condition, const TSqlParams& params) {
    // An empty condition throws instead of deleting every row.
    if (condition.empty()) throw std::invalid_argument("ClearTable needs a condition");
    return ExecSQL("DELETE FROM " + SqlName(table) + " WHERE " + condition, params);
}

int TAppData::UpdateSortIndex(const std::map<int, int>& sortList, const std::string& table, const std::string& column) {
    int rows = 0;
    const std::string sql = "UPDATE " + SqlName(table) + " SET " + SqlName(column) + "=? WHERE companyId=? AND id=?";
    // All updates run in one transaction. On failure, -1 is returned and every row is rolled back,
    // even though rows has counted some of them.
    bool ok = TrySave([&] {
        for (const auto& [id, value] : sortList)
            rows += ExecSQL(sql, {value, CompanyID(), id});
    });
    return ok ? rows : -1;
}
