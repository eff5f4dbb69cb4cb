#include "store/sqlquery.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "domain/numfmt.h"

namespace {
std::string Lower(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return r;
}
const TSqlValue NullValue;
} // namespace

int64_t TSqlValue::AsInt64() const {
    if (auto p = std::get_if<int64_t>(&v)) return *p;
    if (auto p = std::get_if<double>(&v)) return int64_t(std::llround(*p));
    if (auto p = std::get_if<std::string>(&v)) {
        double d = 0;
        if (TryStrToFloat(*p, d)) return int64_t(std::llround(d));
    }
    return 0;
}

double TSqlValue::AsFloat() const {
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<int64_t>(&v)) return double(*p);
    if (auto p = std::get_if<std::string>(&v)) {
        double d = 0;
        if (TryStrToFloat(*p, d)) return d;
    }
    return 0;
}

std::string TSqlValue::AsString() const {
    if (auto p = std::get_if<std::string>(&v)) return *p;
    if (auto p = std::get_if<int64_t>(&v)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v)) return FloatToStr(*p);
    return {};
}

std::string SqlDate(TDateTime t) { return FormatDateTime("yyyy-MM-dd", t); }
std::string SqlDateTime(TDateTime t) { return FormatDateTime("yyyy-MM-dd HH:nn:ss", t); }

double RoundStored(double value) {
    // The text form of the data file ("0.00####") read back as a number.
    return std::strtod(FormatFloat("0.00####", value).c_str(), nullptr);
}

TDateTime get_datetime(std::string_view text, TDateTime def) {
    std::string s(text);
    std::replace(s.begin(), s.end(), '-', '/');
    TDateTime result;
    if (s.empty() || !TryStrToDateTime(s, result)) return def;
    return result;
}

std::string sqlite_real_escape_string(std::string_view text) {
    std::string r;
    r.reserve(text.size() + 2);
    for (char c : text) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r;
}

TQuery::TQuery(std::vector<std::string> columns, std::vector<std::vector<TSqlValue>> rows)
    : FActive(true), FRows(std::move(rows)) {
    for (size_t i = 0; i < columns.size(); ++i) FIndex.emplace(Lower(columns[i]), i);
}

bool TQuery::HasField(std::string_view name) const { return FIndex.count(Lower(name)) > 0; }

const TSqlValue& TQuery::Field(std::string_view name) const {
    auto it = FIndex.find(Lower(name));
    if (it == FIndex.end()) throw std::runtime_error("列 " + std::string(name) + " がありません");
    if (Eof()) return NullValue;
    return FRows[FRow][it->second];
}
