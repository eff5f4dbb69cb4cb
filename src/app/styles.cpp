/*
 * Loads and saves the style's colours through one table that pairs each member pointer with its
 * file key, its default and whether it is written. LoadFromFile and SaveToFile walk the same table
 * in the same order. The last entry has no member and stands for TitleUnderLineWidth, which is
 * read and written as an integer rather than as a colour. The constructor loads at once, and
 * SetFileName reloads only when the name changes.
 */
#include "app/styles.h"

#include <array>

#include "app/localsetting.h"

namespace {

struct TColorEntry {
    // Field is a pointer to the TColor member the entry fills; nullptr marks the integer entry.
    TColor TKestDriverStyle::*Field;
    const char* Key;
    TColor Default;
    // Saved false keeps an entry out of SaveToFile while LoadFromFile still reads it, so a key
    // added to the file by hand still takes effect.
    bool Saved;
};

// Every colour of the style with its key in the file, in the order of the fields. The calendar title's key
// carries one trailing blank in the file; readers drop it, so a hand-written key without it reads the same.
const std::array<TColorEntry, 33> ColorEntries{{
    {&TKestDriverStyle::FMainMenuTextColor, "MainMenuTextColor", 0x00FFFFFF, true},
    {&TKestDriverStyle::FMainMenuBackgroundColor, "MainMenuBackgroundColor", 0x00884411, true},
    {&TKestDriverStyle::FMainMenuFocusColor, "MainMenuFocusColor", 0x00FACE87, true},
    {&TKestDriverStyle::FMainMenuSelectedColor, "MainMenuSelectedColor", 0x00FFBB66, true},
    {&TKestDriverStyle::FSubMenuFocusColor, "SubMenuFocusColor", 0x00FACE87, true},
    {&TKestDriverStyle::FSubMenuSelectedColor, "SubMenuSelectedColor", 0x00FFBF00, true},
    {&TKestDriverStyle::FSubMenuTextColor, "SubMenuTextColor", 0x00111111, true},
    {&TKestDriverStyle::FSubBackgroundColor, "SubMenuBackgroundColor", 0x00FFBB66, true},
    {&TKestDriverStyle::FCalendarScheduledHolidayBackColor, "CalendarScheduledHolidayBackColor", 0x00AACD66, true},
    {&TKestDriverStyle::FCalendarLegalHolidayBackColor, "CalendarLegalHolidayBackColor", 0x00507FFF, true},
    {&TKestDriverStyle::FCalendarPublicHolidayTextColor, "CalendarPublicHolidayTextColor", 0x003C14DC, true},
    {&TKestDriverStyle::FGridFixedColTextColor, "GridFixedColTextColor", 0x00111111, true},
    {&TKestDriverStyle::FGridFixedColBackColor, "GridFixedColBackColor", 0x00EEEEEE, true},
    {&TKestDriverStyle::FGridFixedRowTextColor, "GridFixedRowTextColor", 0x00111111, true},
    {&TKestDriverStyle::FGridFixedRowBackColor, "GridFixedRowBackColor", 0x00F0AC00, true},
    {&TKestDriverStyle::FCalendarHeaderBackColor, "CalendarHeaderBackColor", 0x00E6D8AD, true},
    {&TKestDriverStyle::FCalendarTitleBackColor, "CalendarTitleBackColor ", 0x00FFBB66, true},
    {&TKestDriverStyle::FSalaryCaptionBackColor, "SalaryCaptionBackColor", 0x00FFBB66, true},
    {&TKestDriverStyle::FPaidHolidayBackColor, "PaidHolidayBackColor", 0x008CE5F8, true},
    {&TKestDriverStyle::FSalaryDarkColor, "SalaryDarkColor", 0x00387200, true},
    {&TKestDriverStyle::FSalaryLightColor, "SalaryLightColor", 0x00A3D3A0, true},
    {&TKestDriverStyle::FStoredDataTextColor, "StoredDataTextColor", 0x00FF8000, true},
    {&TKestDriverStyle::FSpecialHolidayBackColor, "SpecialHolidayBackColor", 0x008ACAFD, true},
    {&TKestDriverStyle::FSubstituteHolidayBackColor, "SubstituteHolidayBackColor", 0x009CDFD1, true},
    {&TKestDriverStyle::FAbsenceBackColor, "AbsenceBackColor", 0x00B99DED, true},
    {&TKestDriverStyle::FLateEarlyTextColor, "LateEarlyTextColor", 0x001111FF, true},
    {&TKestDriverStyle::FSavedTimeCardTextColor, "SavedTimeCardTextColor", 0x00FFFFFF, true},
    {&TKestDriverStyle::FSavedTimeCardBackColor, "SavedTimeCardBackColor", 0x00387200, true},
    {&TKestDriverStyle::FNewTimeCardTextColor, "NewTimeCardTextColor", 0x00FFFFFF, true},
    {&TKestDriverStyle::FNewTimeCardBackColor, "NewTimeCardBackColor", 0x00CC9600, true},
    {&TKestDriverStyle::FDisabledTextColor, "DisabledTextColor", 0x00888888, false},
    {&TKestDriverStyle::FDisabledBackColor, "DisabledBackColor", 0x00EEEEEE, false},
    {nullptr, "TitleUnderLineWidth", 0, true},
}};

} // namespace

TKestDriverStyle::TKestDriverStyle(const std::string& fileName) : FFileName(fileName) {
    LoadFromFile();
}

void TKestDriverStyle::SetFileName(const std::string& fileName) {
    // The same name returns before loading, so colours changed in memory survive; to re-read the
    // same file, call LoadFromFile.
    if (fileName == FFileName) return;
    FFileName = fileName;
    LoadFromFile();
}

void TKestDriverStyle::LoadFromFile(const std::string& fileName) {
    // A name given here is only read from; FFileName stays as it was.
    TLocalSetting ini(fileName.empty() ? FFileName : fileName);
    for (const auto& e : ColorEntries) {
        // this->*e.Field writes the member the entry points to, through ReadColor with the table's
        // default.
        if (e.Field)
            this->*e.Field = ini.ReadColor(FSectionName, e.Key, e.Default);
        else
            FTitleUnderLineWidth = LocalKeys::Style::TitleUnderLineWidth.Sane(ini.ReadInteger(FSectionName, e.Key, 0));
    }
}

// Colours are written as text by ColorToString and read back by ReadColor, in the table's order.
void TKestDriverStyle::SaveToFile(const std::string& fileName) const {
    TLocalSetting ini(fileName.empty() ? FFileName : fileName);
    for (const auto& e : ColorEntries) {
        if (!e.Saved) continue;
        if (e.Field)
            ini.WriteString(FSectionName, e.Key, ColorToString(this->*e.Field));
        else
            ini.WriteInteger(FSectionName, e.Key, FTitleUnderLineWidth);
    }
}
