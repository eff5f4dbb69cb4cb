#pragma once
// The import of one employee's service days into time cards. Each day of the reply is checked before anything
// is saved; a day that passes fills a new card, replaces a card an earlier import made, and replaces a card whose
// times were entered by hand only when the import is told to (otherwise that day is kept and logged). The cards are saved in date order together with every later card of the employee whose week or month
// running totals include them, in one transaction. Plain C++ over the data module (no Qt).

#include <functional>
#include <string>
#include <vector>

#include "domain/calcsetting.h"
#include "domain/timecard.h"
#include "link/taldorwire.h"

class TAppData;

// The outcome texts of the import's log.
namespace ImportOutcome {
inline constexpr const char* Imported = "[〇]インポートしました";
inline constexpr const char* Updated = "[〇]インポートしました(前回インポートしたデータを更新)";
inline constexpr const char* Replaced = "[〇]手入力のデータを置き換えました";
inline constexpr const char* Kept = "[－]手入力のデータがあるため変更しませんでした";
inline constexpr const char* InvalidDate = "[×]日付が不正です";
inline constexpr const char* Protected = "[×]データが保護されています";
inline constexpr const char* NotFinal = "[×]データが未確定です";
inline constexpr const char* OutsidePeriod = "[×]インポートする期間の外の日付です";
inline constexpr const char* Duplicate = "[×]同じ日のデータが重複しています";
inline constexpr const char* BadWorkTime = "[×]出勤/退勤時刻が不正です";
inline constexpr const char* TooLong = "[×]勤務時間が入力できる範囲を超えています";
inline constexpr const char* BadBreak = "[×]休憩時間が不正です";
} // namespace ImportOutcome

// A service day read and checked: the day, the work span with full dates, the breaks with their full dates.
struct TAttendanceDay {
    TDateTime Date;
    TTimeRange Work;
    std::vector<TTimeRange> Breaks;
};

// Reads the day and checks what can be checked without the data file: a present date inside the period, both
// punches present, an end after the start, a span inside the days the time card editor offers (the day before
// the date to dateRange days after it), breaks that lie inside the work and do not overlap. Returns the refusal
// text of the log, or an empty text when the day is good.
std::string ReadAttendanceDay(const TTaldorTimecard& record, TPeriod period, int dateRange, TAttendanceDay& day);

// Puts a checked day onto a card: day rate 1, the work span, the breaks (their place as the remark), no
// adjustments, late coming or leaving early, and the memo naming the driver.
void ApplyAttendanceDay(const TAttendanceDay& day, const std::string& driverName, TTimeCard& card);

struct TImportLine {
    std::string Date;    // the record's day as "M月d日(ddd)", or its text as received when it cannot be read
    std::string Outcome; // one of ImportOutcome, or the kept day off
    bool Refused = false;
};

struct TEmployeeImport {
    std::vector<TImportLine> Lines; // in reply order
    int Imported = 0;
    int Refused = 0; // the days the closing line of the log counts
    int Kept = 0;    // hand-entered days left as they were
};

struct TImportParams {
    TPeriod Period;
    int DateRange = 5;
    // Whether a stored card with work entered by hand (or changed by hand after an import) is replaced.
    bool ReplaceHandEntered = false;
    // A new card of the employee's day with the program's defaults (its kinds and scheduled minutes).
    std::function<TTimeCard(int employeeID, TDateTime day)> MakeCard;
};

// Imports the employee's service days. A stored card that is confirmed, or whose kind is a day off (paid leave,
// half a day of it, special or substitute holiday, absence), stays as it is and is logged; so does a card with
// hand-entered work unless ReplaceHandEntered. Every day's line names what became of it. Fails (nothing of
// this employee saved) when the data file refuses a save.
TEmployeeImport ImportAttendance(TAppData& data, const TEmployee& employee, const std::vector<TTaldorTimecard>& records,
                                 const TImportParams& params);
