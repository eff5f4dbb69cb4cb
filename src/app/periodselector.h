#pragma once
// TPeriodSelector: the month or business year a screen shows, as a caption between two arrows that step
// back and forward, with an optional menu of the periods around it. A month is a salary month (its pay period
// follows from the rule set); a year is a business year, named by the year it starts in. Every period comes
// from the engine's period functions of the active rule set.

#include <QString>
#include <functional>

#include "controls/imagebutton.h"
#include "domain/calcsetting.h"

class QMenu;

enum TPeriodStep { psMonth, psYear };

class TPeriodSelector : public TVTImageButton {
    Q_OBJECT
public:
    explicit TPeriodSelector(TPeriodStep step, QWidget* parent = nullptr);

    TPeriodStep Step() const { return FStep; }
    int Year() const { return FYear; }
    // The salary month; with year steps the business year's first month.
    int Month() const { return FMonth; }
    // Shows the period (the month is ignored with year steps) without reporting a change.
    void SetYearMonth(int year, int month);
    // The days of the shown period: the pay period of the month, or the pay periods of the business year.
    TPeriod Period() const;

    // The caption of a period; the default is "2025年4月", or "2025年度" with year steps.
    void SetCaptionFormat(std::function<QString(int year, int month)> format);
    QString CaptionOf(int year, int month) const;
    // A menu of the periods from -count to +count around the shown one (0: no menu).
    void SetMenuRange(int count);
    QMenu* Menu() const { return FMenu; }

    // Moves by whole periods (the arrows step by one) and reports the change.
    void StepBy(int periods);
    // Runs after an arrow or a menu choice changed the period.
    std::function<void(int year, int month)> OnChange;

private:
    TPeriodStep FStep;
    int FYear;
    int FMonth;
    int FMenuRange = 0;
    QMenu* FMenu = nullptr;
    std::function<QString(int, int)> FCaptionFormat;

    void Choose(int year, int month);
    void ShowPeriod();
};

// The salary month and business year of a day under the active rule set.
void SalaryMonthOf(TDateTime day, int& year, int& month);
int BusinessYearOf(TDateTime day);
