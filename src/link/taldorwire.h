#pragma once
// The wire format of the attendance service Taldor: the records its JSON replies are read into, the addresses
// of its three requests, and the reading of its date and time texts. Plain C++ (no Qt): the replies arrive here
// as text and leave as records, or as a failure carrying a Japanese message.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "domain/datetime.h"

// A reply that is not JSON of the expected shape (or too large): the message says which.
class TTaldorReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reply of the link code check.
struct TTaldorAccount {
    int id = 0;
    std::string name;
    int status = 0;
    std::string token;
    std::string memo;
};

struct TTaldorDriver {
    int driver_id = 0;
    std::string name;
    int status = 0;
    int branch_id = 0;
    std::string memo;
};

// One punch.
struct TTaldorAttendance {
    std::string time;
    int action = 0;
    int status = 0;
    std::string place;
};

struct TTaldorBreak {
    TTaldorAttendance start;
    TTaldorAttendance end;
    std::string place;
};

// One day of a driver.
struct TTaldorTimecard {
    std::string date;
    TTaldorAttendance in;
    TTaldorAttendance out;
    std::vector<TTaldorBreak> breaks;
};

// Each reader takes the reply body; members other than those above are not read, a missing member (or null)
// leaves the empty value, a member of another type fails the reply.
TTaldorAccount ParseTaldorAccount(std::string_view body);
std::vector<TTaldorDriver> ParseTaldorDrivers(std::string_view body);
std::vector<TTaldorTimecard> ParseTaldorTimecards(std::string_view body);

// A date or date-time text of the service ("2025-04-01 08:30:59"): "-" read as "/", year/month/day with an
// optional time of day, the seconds dropped. An unreadable or empty text gives the missing value (0).
TDateTime ReadTaldorDateTime(std::string_view text);
// Values up to the tenth day of the date scale count as missing.
inline bool IsMissingTime(TDateTime t) {
    return t.ms <= 10 * TDateTime::MsPerDay;
}

// The account name the service returned, accepted only as one plain path segment: letters, digits, "-" and "_"
// (so that it can never change the address it is put into).
bool IsPlainAccountName(std::string_view name);

// The addresses, below the service's base address (which ends in "/"). The link code is percent-encoded.
std::string TaldorCheckAddress(std::string_view baseUrl, std::string_view code);
std::string TaldorAccountAddress(std::string_view baseUrl, std::string_view account);
std::string TaldorDriversAddress(std::string_view accountAddress);
std::string TaldorTimecardsAddress(std::string_view accountAddress, int driverID, TDateTime start, TDateTime end);
// Every byte but the unreserved characters (letters, digits, "-", ".", "_", "~") as %XX.
std::string PercentEncode(std::string_view text);
