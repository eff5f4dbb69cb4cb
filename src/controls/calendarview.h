#pragma once
// TVTCalendarView: a month calendar on the extended grid, a header row of weekday names above one row per
// week. It shows a calendar month, or a pay period that ends on a closing day (the engine's period function,
// so that every date lies in exactly one period), starts its weeks on any weekday, colours the weekdays, greys
// or blanks the days outside the period, and lets its owner decorate each day (OnDrawDate).
// TVTCalendar puts such a view under a caption bar that names the month.

#include <QColor>
#include <QString>
#include <array>
#include <functional>

#include "controls/exgrid.h"
#include "domain/calcsetting.h"
#include "domain/datetime.h"

class TVTImageButton;
class TImageList;

class TVTCalendarView : public TExGrid {
    Q_OBJECT
public:
    // A weekday colour meaning "the grid's own text colour".
    static QColor NoColor() { return QColor(); }

    explicit TVTCalendarView(QWidget* parent = nullptr);

    // Raised after the shown period was rebuilt for another month.
    std::function<void(TVTCalendarView*)> OnMonthChanged;
    // Lets the owner change a day cell's description (after the view's own).
    std::function<void(TVTCalendarView*, int ACol, int ARow, TCellParam& AParam, TDateTime ADate)> OnDrawDate;

    // The selected date (inside the shown period unless a near day was chosen with ShowNear on).
    TDateTime Date() const { return FDate; }
    // Selects the date; when it lies outside the shown period, the period that contains it is shown.
    void SetDate(TDateTime ADate);
    // The month whose period is shown.
    int Year() const { return FYear; }
    int Month() const { return FMonth; }
    int Day() const { return DayOf(FDate); }
    // Shows the period of (year, month); the selected day keeps its day of the month where the period allows.
    void SetYearMonth(int AYear, int AMonth);
    void SetYear(int AYear) { SetYearMonth(AYear, FMonth > 0 ? FMonth : 1); }
    void SetMonth(int AMonth) { SetYearMonth(FYear, AMonth); }
    void SetDay(int ADay);
    void NextMonth();
    void PriorMonth();

    // 0: the calendar month; 1-30: periods ending on that day (values outside 1-30 become 0).
    int ClosingDay() const { return FClosingDay; }
    void SetClosingDay(int AValue);
    // The closing day with the earlier ones that still cut the periods before a change of the closing day.
    void SetPeriodRule(const TCalcSetting& ARule);
    // The weekday of the first column, 1 Sunday ... 7 Saturday.
    int StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(int AValue);
    QColor WeekColor(int AWeekday) const;
    void SetWeekColor(int AWeekday, const QColor& AColor);
    // Days outside the period shown greyed (on) or blanked (off).
    bool ShowNear() const { return FShowNear; }
    void SetShowNear(bool AValue);
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int AValue);
    QString MonthFormat() const { return FMonthFormat; }
    void SetMonthFormat(const QString& AFormat);
    // The month's caption ("2025年4月"); empty while no month is shown.
    QString MonthCaption() const;

    // The shown period and the first and last day of the whole weeks around it.
    TDateTime StartDate() const { return FStartDate; }
    TDateTime EndDate() const { return FEndDate; }
    TDateTime FirstShownDate() const { return FFirstShown; }
    TDateTime LastShownDate() const { return FLastShown; }
    bool InPeriod(TDateTime ADate) const;
    // The date of a day cell (none for the header row or outside the grid).
    bool DateAt(int ACol, int ARow, TDateTime& ADate) const;
    // The cell of a shown date; false when the date is not in the shown weeks.
    bool CellOf(TDateTime ADate, int& ACol, int& ARow) const;

    // Rebuilds the header and the day cells for the shown month.
    void UpdateCalendar();

    void GetCellParam(int ACol, int ARow, int ABaseTop, int ABaseLeft, TCellParam& AParam) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    int FStartOfWeek = 1;
    int FYear = 0;
    int FMonth = 0;
    TDateTime FDate;
    std::array<QColor, 7> FWeekColors;
    bool FShowNear = false;
    QString FMonthFormat = "yyyy年M月";
    int FClosingDay = 0;
    int FHeaderHeight = 24;
    TDateTime FStartDate, FEndDate, FFirstShown, FLastShown;
    TCalcSetting FPeriodRule; // the engine's period functions with this view's closing day

    // The period's date for a day of the month (the day of the month kept where the period allows).
    TDateTime DateInPeriod(int ADay) const;
    void SelectDateCell();
    void LayoutCells();
};

// A calendar view under a caption bar that shows its month; the bar's arrows (when not read-only) are for the
// owner's previous and next month.
class TVTCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TVTCalendar(QWidget* parent = nullptr);

    TVTImageButton* Bar() const { return FBar; }
    TVTCalendarView* View() const { return FView; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    // The pictures of the bar's arrows.
    void SetImages(const TImageList* AImages, int ALeftIndex, int ARightIndex);
    std::function<void(TVTCalendar*)> OnMonthChanged;

private:
    TVTImageButton* FBar;
    TVTCalendarView* FView;
    bool FReadOnly = true;
    int FLeftIndex = -1;
    int FRightIndex = -1;
};
