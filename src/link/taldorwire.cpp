/*
 * Reads the attendance service's JSON replies into plain records and builds the service's request
 * addresses. Each public parser parses the whole body once and requires an object or an array at
 * the top level. It then copies only the named members through the overloaded Read helpers. A
 * missing or null member keeps the record's default; a member of any other wrong type throws
 * TTaldorReplyError naming that member or record. The address builders only join text, and the
 * link code is the only part they percent-encode.
 */
#include "link/taldorwire.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// Every shape failure comes through here, so callers see one exception type whose message names
// the member or record at fault.
[[noreturn]] void WrongShape(const std::string& what) {
    throw TTaldorReplyError("応答の形式が正しくありません（" + what + "）");
}

// Any parse error from the library, including one for an empty body, becomes TTaldorReplyError, so
// callers need to catch only that type.
json ParseBody(std::string_view body) {
    try {
        return json::parse(body.begin(), body.end());
    } catch (const json::exception&) {
        throw TTaldorReplyError("応答をJSONとして読めません");
    }
}

// The member, or nullptr when it is missing or null.
const json* Member(const json& object, const char* name) {
    auto it = object.find(name);
    // A JSON null is treated like an absent member, so the Read overloads leave the default in
    // place in both cases.
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

void Read(const json& object, const char* name, int& value) {
    const json* m = Member(object, name);
    if (!m) return;
    // The library stores non-negative integers as unsigned and negative ones as signed; both are
    // range-checked against int, so 3000000000 fails. Floating numbers such as 1.0, booleans and
    // strings fail as well.
    if (m->is_number_unsigned()) {
        const uint64_t u = m->get<uint64_t>();
        if (u > uint64_t(INT_MAX)) WrongShape(name);
        value = int(u);
    } else if (m->is_number_integer()) {
        const int64_t i = m->get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) WrongShape(name);
        value = int(i);
    } else {
        WrongShape(name);
    }
}

void Read(const json& object, const char* name, std::string& value) {
    const json* m = Member(object, name);
    if (!m) return;
    // A number where text is expected fails the reply; no conversion is attempted.
    if (!m->is_string()) WrongShape(name);
    value = m->get<std::string>();
}

const json& RequireObject(const json& value, const char* what) {
    if (!value.is_object()) WrongShape(what);
    return value;
}

const json& RequireArray(const json& value, const char* what) {
    if (!value.is_array()) WrongShape(what);
    return value;
}

void Read(const json& object, const char* name, TTaldorAttendance& a) {
    const json* m = Member(object, name);
    if (!m) return;
    // A punch, when present, must be an object; fields missing inside it keep the record's
    // defaults.
    RequireObject(*m, name);
    Read(*m, "time", a.time);
    Read(*m, "action", a.action);
    Read(*m, "status", a.status);
    Read(*m, "place", a.place);
}

TTaldorBreak ReadBreak(const json& value) {
    RequireObject(value, "breaks");
    TTaldorBreak b;
    Read(value, "start", b.start);
    Read(value, "end", b.end);
    Read(value, "place", b.place);
    return b;
}

TTaldorTimecard ReadTimecard(const json& value) {
    RequireObject(value, "勤怠");
    TTaldorTimecard t;
    Read(value, "date", t.date);
    Read(value, "in", t.in);
    Read(value, "out", t.out);
    // An absent or null breaks member leaves the vector empty; a present one must be an array
    // whose every element is an object.
    if (const json* breaks = Member(value, "breaks"))
        for (const json& b : RequireArray(*breaks, "breaks"))
            t.breaks.push_back(ReadBreak(b));
    return t;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

TTaldorAccount ParseTaldorAccount(std::string_view body) {
    const json reply = ParseBody(body);
    // An array or scalar at the top level fails before any member is read.
    RequireObject(reply, "アカウント");
    TTaldorAccount a;
    Read(reply, "id", a.id);
    Read(reply, "name", a.name);
    Read(reply, "status", a.status);
    Read(reply, "token", a.token);
    Read(reply, "memo", a.memo);
    return a;
}

std::vector<TTaldorDriver> ParseTaldorDrivers(std::string_view body) {
    const json reply = ParseBody(body);
    std::vector<TTaldorDriver> drivers;
    // An empty array gives an empty list; any element that is not an object fails the whole reply.
    for (const json& value : RequireArray(reply, "ドライバー一覧")) {
        RequireObject(value, "ドライバー");
        TTaldorDriver d;
        Read(value, "driver_id", d.driver_id);
        Read(value, "name", d.name);
        Read(value, "status", d.status);
        Read(value, "branch_id", d.branch_id);
        Read(value, "memo", d.memo);
        drivers.push_back(std::move(d));
    }
    return drivers;
}

std::vector<TTaldorTimecard> ParseTaldorTimecards(std::string_view body) {
    const json reply = ParseBody(body);
    std::vector<TTaldorTimecard> cards;
    for (const json& value : RequireArray(reply, "勤怠一覧"))
        cards.push_back(ReadTimecard(value));
    return cards;
}

TDateTime ReadTaldorDateTime(std::string_view text) {
    std::string slashed(text);
    std::replace(slashed.begin(), slashed.end(), '-', '/');
    TDateTime t;
    // Dashes become slashes first, so the text reaches TryStrToDateTime in year/month/day form;
    // empty or unreadable text gives the default value.
    if (slashed.empty() || !TryStrToDateTime(slashed, t)) return TDateTime();
    // Whole minutes: the seconds and their fractions are dropped.
    t = TDateTime(t.ms - (t.ms - t.DateOnly().ms) % TDateTime::MsPerMinute);
    // A value that falls in the missing range after reading is returned as the default too, so
    // callers need to test for only one value.
    return IsMissingTime(t) ? TDateTime() : t;
}

bool IsPlainAccountName(std::string_view name) {
    // An empty name is refused. Unlike the percent-encoding set, "." and "~" are refused too, so
    // "." or ".." can never become a segment.
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::string PercentEncode(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Each byte is judged alone, so a multi-byte UTF-8 character becomes one %XX per byte, and
        // a space becomes %20.
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // The high nibble comes first and then the low one, so byte 0x2F gives "%2F".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string TaldorCheckAddress(std::string_view baseUrl, std::string_view code) {
    // Only the code is encoded; the base must already end in "/".
    return std::string(baseUrl) + "accounts.php?token=" + PercentEncode(code);
}

std::string TaldorAccountAddress(std::string_view baseUrl, std::string_view account) {
    // The account is appended without encoding; IsPlainAccountName is the check that keeps it to
    // one path segment.
    return std::string(baseUrl) + std::string(account);
}

std::string TaldorDriversAddress(std::string_view accountAddress) {
    return std::string(accountAddress) + "/api/drivers";
}

std::string TaldorTimecardsAddress(std::string_view accountAddress, int driverID, TDateTime start, TDateTime end) {
    // Only the date parts of start and end go into the query; their times of day are not sent.
    return std::string(accountAddress) + "/api/driver/" + std::to_string(driverID) +
           "/attendances?start=" + FormatDateTime("yyyy-MM-dd", start) + "&end=" + FormatDateTime("yyyy-MM-dd", end);
}
