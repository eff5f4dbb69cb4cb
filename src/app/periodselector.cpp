/*
 * Keeps a year and month and shows them as the caption of an image button whose left and right
 * ends step the period. Arrows and menu items go through Choose, which stores the period, then
 * calls OnChange and shows any exception as an error message; SetYearMonth changes the period
 * without reporting it. ShowPeriod redraws the caption and rebuilds the menu after each change, so
 * the menu is centred on the shown period.
 */
#include "app/periodselector.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <exception>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/resourcemodule.h"
#include "app/styles.h"

namespace {

TDateTime FirstOf(int year, int month) {
    return EncodeDate(year, month, 1);
}

} // namespace

TPeriodSelector::TPeriodSelector(TPeriodStep step, QWidget* parent) : TVTImageButton(parent), FStep(step) {
    setObjectName("PeriodSelector");
    const TDateTime today = Today();
    if (FStep == psYear) {
        FYear = BusinessYearOf(today);
        // With year steps FMonth holds the rule set's BeginningOfPeriod, here and in SetYearMonth,
        // so FirstOf(FYear, FMonth) lies in the business year.
        FMonth = ActiveCalcSetting().BeginningOfPeriod;
    } else {
        SalaryMonthOf(today, FYear, FMonth);
    }
    SetAlignment(Qt::AlignHCenter);
    if (const TResourceModule* module = ResourceModule()) {
        SetImages(&module->ImageListAppMenuLight);
        SetByIndex(isLeft, iiLeft);
        SetByIndex(isRight, iiRight);
    }
    // The arrows sit in the middle of their square ends, so that the caption reads centred between them.
    for (TVTImageSide side : {isLeft, isRight})
        if (QLabel* label = ImageLabel(side)) label->setAlignment(Qt::AlignCenter);
    if (const TKestDriverStyle* st = KestDriverStyle()) SetFocusColor(ToQColor(st->FSubMenuFocusColor));
    OnLeftClick = [this] { StepBy(-1); };
    OnRightClick = [this] { StepBy(1); };
    ShowPeriod();
}

void TPeriodSelector::SetYearMonth(int year, int month) {
    if (FStep == psYear) month = ActiveCalcSetting().BeginningOfPeriod;
    // An unchanged period returns without redrawing the caption or the menu.
    if (year == FYear && month == FMonth) return;
    FYear = year;
    FMonth = month;
    ShowPeriod();
}

TPeriod TPeriodSelector::Period() const {
    const TCalcSetting& s = ActiveCalcSetting();
    if (FStep == psMonth) return s.PeriodOfMonth(FYear, FMonth);
    TDateTime start, lastMonth;
    // The business year holding the first of the shown month gives its first and last months; the
    // result runs from the first month's pay period start to the last month's pay period end.
    GetBusinessYear(FirstOf(FYear, FMonth), start, lastMonth, &s);
    return {s.PeriodOfMonth(YearOf(start), MonthOf(start)).Start,
            s.PeriodOfMonth(YearOf(lastMonth), MonthOf(lastMonth)).End};
}

void TPeriodSelector::SetCaptionFormat(std::function<QString(int, int)> format) {
    FCaptionFormat = std::move(format);
    ShowPeriod();
}

QString TPeriodSelector::CaptionOf(int year, int month) const {
    if (FCaptionFormat) return FCaptionFormat(year, month);
    return FStep == psYear ? QString("%1年度").arg(year) : QString("%1年%2月").arg(year).arg(month);
}

void TPeriodSelector::SetMenuRange(int count) {
    // Negative counts count as 0.
    FMenuRange = std::max(0, count);
    if (FMenuRange > 0 && !FMenu) {
        FMenu = new QMenu(this);
        FMenu->setObjectName("PopupTerm");
        SetDropdownMenu(FMenu);
        SetDropdownPos(dpFull);
    }
    ShowPeriod();
}

void TPeriodSelector::StepBy(int periods) {
    // Year steps move twelve months a period, so StepBy(-1) from 2025 month 4 gives 2024 month 4.
    const TDateTime moved = IncMonth(FirstOf(FYear, FMonth), FStep == psYear ? 12 * periods : periods);
    Choose(YearOf(moved), MonthOf(moved));
}

void TPeriodSelector::Choose(int year, int month) {
    try {
        SetYearMonth(year, month);
        // OnChange gets the stored values, so with year steps the month is already
        // BeginningOfPeriod.
        if (OnChange) OnChange(FYear, FMonth);
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
    }
}

void TPeriodSelector::ShowPeriod() {
    SetCaption(CaptionOf(FYear, FMonth));
    if (!FMenu) return;
    FMenu->clear();
    const TResourceModule* module = ResourceModule();
    const TDateTime shown = FirstOf(FYear, FMonth);
    // With a range of 2 the menu lists five periods, the shown one set off by separators above and
    // below; each action captures its own year and month.
    for (int offset = -FMenuRange; offset <= FMenuRange; ++offset) {
        const TDateTime date = IncMonth(shown, FStep == psYear ? 12 * offset : offset);
        const int y = YearOf(date), m = MonthOf(date);
        if (offset == 0) FMenu->addSeparator();
        QAction* item = FMenu->addAction(CaptionOf(y, m));
        if (module) item->setIcon(module->ImageListAppMenuLight.Icon(FStep == psYear ? iiCalendar : iiMonth));
        connect(item, &QAction::triggered, this, [this, y, m] { Choose(y, m); });
        if (offset == 0) FMenu->addSeparator();
    }
}

void SalaryMonthOf(TDateTime day, int& year, int& month) {
    // Both helpers use the active rule set, the same one Period uses.
    GetSalaryMonth(day, year, month, &ActiveCalcSetting());
}

int BusinessYearOf(TDateTime day) {
    TDateTime start, lastMonth;
    GetBusinessYear(day, start, lastMonth, &ActiveCalcSetting());
    return YearOf(start);
}
