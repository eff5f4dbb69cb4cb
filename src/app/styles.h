#pragma once
// The colour style: the program's colours, kept in section "Style" of the settings file.

#include <string>

#include "app/color.h"

class TKestDriverStyle {
public:
    // The colours, 0x00BBGGRR; their keys and defaults are listed in styles.cpp.
    TColor FMainMenuTextColor{};
    TColor FMainMenuBackgroundColor{};
    std::string FFileName;
    std::string FSectionName = "Style";
    TColor FMainMenuFocusColor{};
    TColor FMainMenuSelectedColor{};
    TColor FSubMenuFocusColor{};
    TColor FSubMenuSelectedColor{};
    TColor FSubMenuTextColor{};
    TColor FSubBackgroundColor{};
    TColor FCalendarScheduledHolidayBackColor{};
    TColor FCalendarLegalHolidayBackColor{};
    TColor FCalendarPublicHolidayTextColor{};
    TColor FGridFixedColTextColor{};
    TColor FGridFixedColBackColor{};
    TColor FGridFixedRowTextColor{};
    TColor FGridFixedRowBackColor{};
    int FTitleUnderLineWidth = 0;
    TColor FCalendarHeaderBackColor{};
    TColor FCalendarTitleBackColor{};
    TColor FSalaryCaptionBackColor{};
    TColor FPaidHolidayBackColor{};
    TColor FSalaryDarkColor{};
    TColor FSalaryLightColor{};
    TColor FStoredDataTextColor{};
    TColor FSpecialHolidayBackColor{};
    TColor FSubstituteHolidayBackColor{};
    TColor FAbsenceBackColor{};
    TColor FLateEarlyTextColor{};
    TColor FSavedTimeCardTextColor{};
    TColor FSavedTimeCardBackColor{};
    TColor FNewTimeCardTextColor{};
    TColor FNewTimeCardBackColor{};
    TColor FDisabledTextColor{};
    TColor FDisabledBackColor{};

    // Takes the file name and loads the colours (all defaults when the file or a key is missing).
    explicit TKestDriverStyle(const std::string& fileName);

    const std::string& FileName() const { return FFileName; }
    // A name different from the current one is stored and loaded.
    void SetFileName(const std::string& fileName);

    // An empty name means the stored file name. A colour that is missing or unreadable keeps its default.
    void LoadFromFile(const std::string& fileName = "");
    // Writes every colour but the two disabled colours, then TitleUnderLineWidth.
    void SaveToFile(const std::string& fileName = "") const;
};
