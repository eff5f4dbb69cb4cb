#pragma once
// How the business calendar shows a day, on screen and on paper: the background of statutory and scheduled
// holidays, the text colour of public holidays, the holiday's name and, with details, the business kind, the
// scheduled hours and the remark. Days without an entry follow the rule set.

#include <QColor>

#include "controls/cellparam.h"
#include "domain/calcsetting.h"
#include "domain/records.h"

class TKestDriverStyle;

struct TCalendarLook {
    const TCalendar* Calendar = nullptr;
    const TCalcSetting* Setting = nullptr;
    const TKestDriverStyle* Style = nullptr; // the program's colours; the defaults without one
    bool Details = false;

    QColor LegalHolidayBackColor() const;
    QColor ScheduledHolidayBackColor() const;
    QColor PublicHolidayTextColor() const;
    QColor HeaderBackColor() const;
    QColor TitleBackColor() const;

    // Adds the day's look to a day cell that shows a date (an empty cell stays as it is). The short form (the
    // year view's small calendars) uses the short kind texts and a font two points smaller.
    void DecorateDay(TCellParam& AParam, TDateTime ADate, bool AShortForm) const;
    // The business kind of a day: its entry's, or the rule set's default.
    TBusinessKind KindOf(TDateTime ADate) const;
};

// The frame of the chosen day in the calendar that has the focus.
inline const QColor CalendarSelectionColor(65, 106, 225);
