#pragma once
// TFormCalendar: the screen "営業カレンダー", in which the user marks, day by day, the working days, statutory
// and scheduled holidays, the public holidays with their names and the scheduled hours of a day. It shows one
// pay period (month view), the twelve of a business year (year view) or the entered days of that year as a
// list; a double click or Enter edits a day, the context menu sets its kind or public holiday, the bulk input
// sets a weekday for a whole month or year, and the year view fills in the national holidays. It prints the
// view on one portrait page. Every change is saved with the time cards that follow it.

#include <QPointer>
#include <array>
#include <vector>

#include "app/customchild.h"
#include "domain/records.h"
#include "screens/calendar/calendarlook.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QColorDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QScrollArea;
class TExGrid;
class TPeriodSelector;
class TVTCalendar;
class TVTCalendarView;
class TVTImageButton;

class TFormCalendar : public TFormCustomChild {
    Q_OBJECT
public:
    explicit TFormCalendar(QWidget* parent = nullptr);
    ~TFormCalendar() override;

    TCalendarViewMode ViewMode() const { return FViewMode; }
    void SetViewMode(TCalendarViewMode AValue);
    // The business year of the year view and the list, named by the year it starts in.
    int Year() const { return FYear; }
    void SetYear(int AYear);
    // The day the actions work on: the month calendar's, or the year view's chosen small calendar's.
    bool SelectedDate(TDateTime& ADate) const;
    const TCalendar& Calendar() const { return FCalendar; }
    TVTCalendarView* MonthCalendar() const { return FMonthCalendar; }
    const std::vector<TVTCalendar*>& YearCalendars() const { return FYearCalendars; }
    QMenu* PopupCalendar() const { return FPopupCalendar; }

    void RefreshData() override;
    // Loads the shown range's entries again and repaints every calendar.
    void Reload();

    // The actions (also run by the tool bar, the menus and the keyboard).
    void ActionEditExecute();
    void ActionInputExecute();
    void ActionHolidayExecute();
    void SetSelectedBusinessKind(TBusinessKind AKind);
    void SetSelectedHoliday(bool AHoliday);

    QAction* ActionEdit = nullptr;
    QAction* ActionViewMonth = nullptr;
    QAction* ActionViewYear = nullptr;
    QAction* ActionViewList = nullptr;
    QAction* ActionInput = nullptr;
    QAction* ActionHoliday = nullptr;
    QAction* popHolidayEnabled = nullptr;
    std::array<QAction*, 3> popBusinessKinds{}; // 通常営業, 法定休日, 所定休日 by kind
    QCheckBox* CBoxDetail = nullptr;
    QFrame* ShapeLegalHoliday = nullptr;
    QFrame* ShapeScheduledHoliday = nullptr;
    QColorDialog* ColorDialog1 = nullptr;

protected:
    void InitChild() override;
    bool SetupPrinter() override;
    bool PrintPage(QPainter& canvas, int pageIndex) override;
    int PrintTitle(QPainter& canvas) override;
    void PreparePage(QPicture& picture) override;

private:
    TVTCalendarView* FMonthCalendar = nullptr;
    TPeriodSelector* FMonthSelector = nullptr;
    TPeriodSelector* FYearSelector = nullptr;
    TCalendar FCalendar;
    std::array<QWidget*, 3> FViews{};
    TCalendarViewMode FViewMode = vmMonth;
    int FYear = 0;
    std::vector<TVTCalendar*> FYearCalendars;
    QPointer<TVTCalendarView> FYearFocus; // the small calendar chosen last
    QWidget* PanelLegend = nullptr;
    std::array<QWidget*, 3> FToolRows{};
    QScrollArea* SCBoxCalendars = nullptr;
    QWidget* PanelCalendars = nullptr;
    QGridLayout* FCalendarsLayout = nullptr;
    TExGrid* FListGrid = nullptr;
    QMenu* FPopupCalendar = nullptr;
    QLabel* FListCaption = nullptr;
    QObject* FEvents = nullptr; // watches the calendars, the list, the legend and the year view's size
    QSize FMetaSize;            // the page picture's size while printing

    TCalendarLook Look() const;
    void BuildMonthView();
    void BuildYearView();
    void BuildListView();
    void BuildLegend();
    void BuildPopup();
    void ApplyView();
    // Takes the rule set's week start, closing day and first month of the business year when they changed.
    void ApplyRules();
    void RebuildYearCalendars();
    void LayoutYearCalendars();
    void LoadList();
    void Repaint();
    void DrawDate(TVTCalendarView* AView, TCellParam& AParam, TDateTime ADate, bool AShortForm) const;
    void WatchCalendar(TVTCalendarView* AView);
    void PopupCalendarPopup();
    void ChooseLegendColor(int ATag);
    bool OnEvent(QObject* watched, QEvent* event);
    // Runs an action, showing its failure in the program's error report; reloads after a change.
    void RunChange(const std::function<bool()>& AChange);
};
