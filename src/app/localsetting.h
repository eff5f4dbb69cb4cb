#pragma once
// The settings file beside the program: user preferences and per-installation values, read where they are
// used and written through at once. Every section and key the program knows is listed in LocalKeys below.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/color.h"
#include "workflows/inifile.h"
#include "domain/datetime.h"
#include "domain/timerange.h"

struct TTextKey {
    std::string_view Section, Ident, Default;
};
// What a number outside its key's range reads as: the default (a choice from a list, an identifier) or the
// nearest end of the range (a size or a count).
enum TOutOfRange { orDefault, orNearest };
// Every number has the range of what it means, so that a number typed into the file by hand can neither crash
// nor blind the program.
struct TIntKey {
    std::string_view Section, Ident;
    int Default;
    int Min, Max;
    TOutOfRange OutOfRange;
    // The value as the program takes it.
    constexpr int Sane(int value) const {
        if (value >= Min && value <= Max) return value;
        if (OutOfRange == orDefault) return Default;
        return value < Min ? Min : Max;
    }
};
struct TBoolKey {
    std::string_view Section, Ident;
    bool Default;
};
// A clock time kept as hours × 100 + minutes (900 is 9:00; 975 is 10:15), from 0 to 4759; any other number reads
// as the default.
struct TClockKey {
    std::string_view Section, Ident;
    int Default;
    static constexpr bool IsClock(int value) { return value >= 0 && value <= 4759; }
};
// Written only (as the local date and time).
struct TDateTimeKey {
    std::string_view Section, Ident;
};

namespace LocalKeys {
namespace General {
inline constexpr TBoolKey ConfirmExit{"General", "ConfirmExit", true};
inline constexpr TBoolKey CloseEmployeeList{"General", "CloseEmployeeList", true};
inline constexpr TBoolKey CloseDateList{"General", "CloseDateList", false};
inline constexpr TBoolKey CloseMasterMenu{"General", "CloseMasterMenu", false};
// 0 home, 1 today's time cards, 2 yesterday's, 3 this month's totals, 4 last month's, 5 calendar,
// 6 year calendar, 7 company.
inline constexpr TIntKey HomeType{"General", "HomeType", 0, 0, 7, orDefault};
} // namespace General
namespace TimeCard {
inline constexpr TIntKey DateRange{"TimeCard", "DateRange", 5, 0, 31, orNearest};
inline constexpr TClockKey DefaultStartTime{"TimeCard", "DefaultStartTime", 900};
inline constexpr TClockKey DefaultEndTime{"TimeCard", "DefaultEndTime", 1800};
inline constexpr TBoolKey UseDefaultBreak{"TimeCard", "UseDefaultBreak", true};
inline constexpr TClockKey DefaultBreakStartTime{"TimeCard", "DefaultBreakStartTime", 1200};
inline constexpr TClockKey DefaultBreakEndTime{"TimeCard", "DefaultBreakEndTime", 1300};
} // namespace TimeCard
// Keys "0", "1", ... hold the proposed breaks as "hhmm-hhmm"; see TLocalSetting::ReadDefaultBreaks.
inline constexpr std::string_view DefaultBreaksSection = "DefaultBreaks";
namespace TimeCardList {
inline constexpr TBoolKey ShowZero{"TimeCardList", "ShowZero", false};
}
namespace Calendar {
inline constexpr TBoolKey ShowDetail{"Calendar", "ShowDetail", false};
}
namespace Home {
inline constexpr TIntKey TimeCardDays{"Home", "TimeCardDays", 7, 1, 31, orNearest};
inline constexpr TIntKey SalaryMonths{"Home", "SalaryMonths", 7, 1, 24, orNearest};
} // namespace Home
namespace Salary {
// Payslip printing and the settings dialog read the title with different defaults.
inline constexpr TTextKey Title{"Salary", "Title", "支 給 明 細 書"};
inline constexpr TTextKey TitleInDialog{"Salary", "Title", "支給明細書"};
inline constexpr TBoolKey PrintCopy{"Salary", "PrintCopy", true};
inline constexpr TTextKey CopyTitleAdd{"Salary", "CopyTitleAdd", "(控)"};
// 0 none, 1 solid, 2 dotted, 3 marks only.
inline constexpr TIntKey CutLineType{"Salary", "CutLineType", 3, 0, 3, orDefault};
inline constexpr TBoolKey PrintEmploymentInsuranceRate{"Salary", "PrintEmploymentInsuranceRate", false};
inline constexpr TBoolKey OverTimeAndMinusPrintLast{"Salary", "OverTimeAndMinusPrintLast", true};
inline constexpr TBoolKey PrintPenaltyMinus{"Salary", "PrintPenaltyMinus", false};
inline constexpr TBoolKey ShowSexuality{"Salary", "ShowSexuality", true};
inline constexpr TTextKey OverMinimumName{"Salary", "OverMinimumName", "固定残業"};
inline constexpr TTextKey DefaultCommissionOverSuffix{"Salary", "DefaultCommissionOverSuffix", "残業手当"};
inline constexpr TBoolKey PrintSelectedSupplyOnly{"Salary", "PrintSelectedSupplyOnly", false};
inline constexpr TBoolKey PrintSelectedDeductionOnly{"Salary", "PrintSelectedDeductionOnly", false};
inline constexpr TIntKey PrintMarginLeft{"Salary", "PrintMarginLeft", 15, 0, 50, orNearest};
inline constexpr TIntKey PrintMarginTop{"Salary", "PrintMarginTop", 0, 0, 50, orNearest};
} // namespace Salary
namespace Print {
// Margins of screen prints in millimetres; printing takes 10 when unset, the settings dialog shows 0.
inline constexpr TIntKey MarginLeft{"Print", "MarginLeft", 10, 0, 50, orNearest};
inline constexpr TIntKey MarginTop{"Print", "MarginTop", 10, 0, 50, orNearest};
inline constexpr TIntKey MarginRight{"Print", "MarginRight", 10, 0, 50, orNearest};
inline constexpr TIntKey MarginBottom{"Print", "MarginBottom", 10, 0, 50, orNearest};
inline constexpr TIntKey MarginLeftInDialog{"Print", "MarginLeft", 0, 0, 50, orNearest};
inline constexpr TIntKey MarginTopInDialog{"Print", "MarginTop", 0, 0, 50, orNearest};
inline constexpr TIntKey MarginRightInDialog{"Print", "MarginRight", 0, 0, 50, orNearest};
inline constexpr TIntKey MarginBottomInDialog{"Print", "MarginBottom", 0, 0, 50, orNearest};
} // namespace Print
namespace Export {
// The encoding of CSV files: 0 Shift_JIS (code page 932, what older spreadsheet programs read), 1 UTF-8 with a
// byte order mark (current spreadsheet programs open it directly; no character is lost).
inline constexpr TIntKey CsvEncoding{"Export", "CsvEncoding", 0, 0, 1, orDefault};
} // namespace Export
namespace PaidHoliday {
inline constexpr TIntKey AllowFutureDays{"PaidHoliday", "AllowFutureDays", 7, 0, 3660, orNearest};
}
namespace InputData {
// 0 today, 1 yesterday, 2 two days ago, 3 three days ago.
inline constexpr TIntKey InitDate{"InputData", "InitDate", 0, 0, 3, orDefault};
} // namespace InputData
namespace Taldor {
inline constexpr TTextKey CooperationCode{"Taldor", "CooperationCode", ""};
// Not empty once the link is set up; import is offered only then.
inline constexpr TTextKey Account{"Taldor", "Account", ""};
// The service's base address: HTTPS only, ending in "/".
inline constexpr TTextKey BaseURL{"Taldor", "BaseURL", ""};
// A certificate authority (PEM file) trusted beside the system's for the service; empty for none.
inline constexpr TTextKey CAFile{"Taldor", "CAFile", ""};
} // namespace Taldor
namespace Import {
inline constexpr TBoolKey HomeLast{"Import", "HomeLast", false};
inline constexpr TIntKey HomeTerm{"Import", "HomeTerm", 0, 0, 3, orDefault};
inline constexpr TIntKey HomeDriver{"Import", "HomeDriver", 0, 0, 1, orDefault};
inline constexpr TBoolKey MainLast{"Import", "MainLast", false};
inline constexpr TIntKey MainTerm{"Import", "MainTerm", 0, 0, 1, orDefault};
inline constexpr TIntKey MainDriver{"Import", "MainDriver", 0, 0, 1, orDefault};
} // namespace Import
namespace Database {
// The default is the program's path with the extension ".sqlite3": see TLocalSetting::DataFileName.
inline constexpr TTextKey FileName{"Database", "FileName", ""};
} // namespace Database
namespace Backup {
inline constexpr TTextKey LastDir{"Backup", "LastDir", ""};
inline constexpr TDateTimeKey LastTime{"Backup", "LastTime"};
} // namespace Backup
namespace Install {
// The company ID given at first-run registration; the section survives a restore.
inline constexpr TIntKey Id{"Install", "id", 99, 1, 999999999, orDefault};
} // namespace Install
namespace Style {
// Pixels of the line under a child screen's title; 0 hides it.
inline constexpr TIntKey TitleUnderLineWidth{"Style", "TitleUnderLineWidth", 0, 0, 20, orNearest};
} // namespace Style
namespace Blank {
inline constexpr TTextKey BackgroundImage{"Blank", "BackgroundImage", ""};
}
} // namespace LocalKeys

class TLocalSetting : public TIniFile {
public:
    using TIniFile::TIniFile;

    // The settings file of a program: its path with the extension ".ini".
    static std::filesystem::path SettingFileNameFor(const std::filesystem::path& programPath);

    std::string Read(const TTextKey& key) const { return ReadString(key.Section, key.Ident, key.Default); }
    int Read(const TIntKey& key) const { return key.Sane(ReadInteger(key.Section, key.Ident, key.Default)); }
    bool Read(const TBoolKey& key) const { return ReadBool(key.Section, key.Ident, key.Default); }
    THMTime Read(const TClockKey& key) const {
        const int value = ReadInteger(key.Section, key.Ident, key.Default);
        return THMTime::FromInt(TClockKey::IsClock(value) ? value : key.Default);
    }
    void Write(const TTextKey& key, std::string_view value) { WriteString(key.Section, key.Ident, value); }
    void Write(const TIntKey& key, int value) { WriteInteger(key.Section, key.Ident, value); }
    void Write(const TBoolKey& key, bool value) { WriteBool(key.Section, key.Ident, value); }
    void Write(const TClockKey& key, THMTime value) { WriteInteger(key.Section, key.Ident, value.ToInt()); }
    void Write(const TDateTimeKey& key, TDateTime value) { WriteDateTime(key.Section, key.Ident, value); }

    // The date and time in the local form, "2025/05/27 14:03:09".
    void WriteDateTime(std::string_view section, std::string_view ident, TDateTime value);
    // A colour name or number; empty or unreadable text gives def.
    TColor ReadColor(std::string_view section, std::string_view ident, TColor def) const;

    // `Database`/`FileName`, by default the program's path with the extension ".sqlite3".
    std::string DataFileName(const std::filesystem::path& programPath) const;

    // The breaks proposed for a new time card: the lines of section DefaultBreaks in file order (the first
    // kMaxDefaultBreaks); without any, the single fallback break of section TimeCard when UseDefaultBreak is on,
    // else none.
    static constexpr size_t kMaxDefaultBreaks = 10;
    std::vector<THMTimeRange> ReadDefaultBreaks() const;
    // Replaces section DefaultBreaks by one line per break: 0=1200-1300, 1=...
    void WriteDefaultBreaks(const std::vector<THMTimeRange>& breaks);
};
