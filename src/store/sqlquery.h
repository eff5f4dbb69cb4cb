#pragma once
// Values bound to statements, the rows a query returns, and the text forms of the data file.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "domain/datetime.h"

// One value bound to a statement or read from a column. Every double is rounded to six decimals when it
// is bound, so fractional values are stored as the data file keeps them.
struct TSqlValue {
    std::variant<std::monostate, int64_t, double, std::string> v;

    TSqlValue() = default;
    TSqlValue(std::nullptr_t) {}
    TSqlValue(int x) : v(int64_t(x)) {}
    TSqlValue(long x) : v(int64_t(x)) {}
    TSqlValue(long long x) : v(int64_t(x)) {}
    TSqlValue(unsigned x) : v(int64_t(x)) {}
    TSqlValue(bool x) : v(int64_t(x ? 1 : 0)) {}
    TSqlValue(double x) : v(x) {}
    TSqlValue(std::string x) : v(std::move(x)) {}
    TSqlValue(const char* x) : v(std::string(x)) {}
    TSqlValue(std::string_view x) : v(std::string(x)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v); }
    int64_t AsInt64() const;
    int AsInteger() const { return int(AsInt64()); }
    double AsFloat() const;
    std::string AsString() const;
};
using TSqlParams = std::vector<TSqlValue>;

// Stored forms: dates "yyyy-MM-dd", date-times "yyyy-MM-dd HH:nn:ss", fractions with at most six decimals.
std::string SqlDate(TDateTime t);
std::string SqlDateTime(TDateTime t);
double RoundStored(double value);

// Reads a stored date or date-time ("-" or "/" between the parts); an empty or unreadable text gives the default.
TDateTime get_datetime(std::string_view text, TDateTime def = TDateTime());
// Doubles every single quote: the SQL literal of a fixed text.
std::string sqlite_real_escape_string(std::string_view text);

// The values of a result, row after row, kept in chunks of a fixed size: a large result neither moves its values
// as it grows nor takes fresh memory from the system for each query (a chunk is small enough for the heap).
class TSqlValues {
public:
    void push_back(TSqlValue value) {
        if (FChunks.empty() || FChunks.back().size() == ChunkSize) {
            FChunks.emplace_back();
            FChunks.back().reserve(ChunkSize);
        }
        FChunks.back().push_back(std::move(value));
        ++FSize;
    }
    size_t size() const { return FSize; }
    const TSqlValue& operator[](size_t index) const { return FChunks[index / ChunkSize][index % ChunkSize]; }

private:
    static constexpr size_t ChunkSize = 1024;
    std::vector<std::vector<TSqlValue>> FChunks;
    size_t FSize = 0;
};

namespace SQLite {
class Statement;
}

// The row a statement stands on while it is stepped: its columns by position, read in place, nothing copied. It
// reads numbers as TSqlValue does.
class TSqlRow {
public:
    explicit TSqlRow(SQLite::Statement& statement) : FStatement(statement) {}
    bool IsNull(int column) const;
    int64_t AsInt64(int column) const;
    int AsInteger(int column) const { return int(AsInt64(column)); }
    double AsFloat(int column) const;
    // Valid until the statement steps on.
    std::string_view AsText(int column) const;
    TDateTime AsDateTime(int column) const { return get_datetime(AsText(column)); }

private:
    SQLite::Statement& FStatement;
};

// A fetched result: every row is read when the query runs. Column names are matched without regard to case; of
// two columns with one name the first is found.
class TQuery {
public:
    TQuery() = default;
    // The rows' values one row after another, columns.size() to a row.
    TQuery(std::vector<std::string> columns, TSqlValues values);

    // False for a statement that was executed as a command.
    bool Active() const { return FActive; }
    bool Eof() const { return FRow >= FRowCount; }
    void First() { FRow = 0; }
    void Next() { ++FRow; }
    // Moves to a row by its number (RecordCount(): past the last, where every field reads as null).
    void Seek(size_t row) { FRow = row; }
    size_t RecordCount() const { return FRowCount; }
    bool HasField(std::string_view name) const;

    const TSqlValue& Field(std::string_view name) const;
    const TSqlValue& Field(size_t index) const;
    bool IsNull(std::string_view name) const { return Field(name).IsNull(); }
    int AsInteger(std::string_view name) const { return Field(name).AsInteger(); }
    int64_t AsInt64(std::string_view name) const { return Field(name).AsInt64(); }
    double AsFloat(std::string_view name) const { return Field(name).AsFloat(); }
    bool AsBool(std::string_view name) const { return Field(name).AsInt64() != 0; }
    std::string AsString(std::string_view name) const { return Field(name).AsString(); }
    TDateTime AsDateTime(std::string_view name) const { return get_datetime(AsString(name)); }

private:
    bool FActive = false;
    // Column names are ASCII: A-Z fold to a-z.
    struct TCaseHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const;
    };
    struct TCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::unordered_map<std::string, size_t, TCaseHash, TCaseEqual> FIndex; // column name -> index
    size_t FColCount = 0;
    size_t FRowCount = 0;
    TSqlValues FValues;
    size_t FRow = 0;
};
