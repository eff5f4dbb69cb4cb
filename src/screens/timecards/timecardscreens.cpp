/*
 * Wires the navigation's time card requests to their screens. Each handler fetches its screen from
 * the registry, hands it the employee, month, date or day it was asked for, and then shows it in
 * the work area. The list requests capture the work area as a guarded pointer rather than a raw
 * one. The data-entry request opens the general editor and does not use the area.
 */
#include "screens/timecards/timecardscreens.h"

#include <QPointer>

#include "app/navigation.h"
#include "app/periodselector.h"
#include "app/screenregistry.h"
#include "screens/timecards/generaltimecardeditor.h"
#include "screens/timecards/timecardlistbydate.h"
#include "screens/timecards/timecardlistbyemployee.h"
#include "screens/timecards/timecardlistbymonth.h"

void ConnectTimeCardScreens(TNavigation& navigation, QWidget* workArea) {
    // The QPointer turns null if the work area is destroyed, so the handlers never hold a dangling
    // widget pointer.
    QPointer<QWidget> area = workArea;
    navigation.OnShowTimeCardsByEmployee = [area](int employeeID, int year, int month) {
        auto* list = Screens().Get<TFormTimeCardListByEmployee>();
        list->SetEmployeeID(employeeID);
        list->SetYearMonth(year, month);
        list->ShowTo(area);
    };
    navigation.OnShowTimeCardsByDate = [area](TDateTime day) {
        auto* list = Screens().Get<TFormTimeCardListByDate>();
        list->SetDate(day);
        list->ShowTo(area);
    };
    navigation.OnShowTimeCardsByMonth = [area](TDateTime monthDate) {
        auto* list = Screens().Get<TFormTimeCardListByMonth>();
        list->SetMonthDate(monthDate);
        list->ShowTo(area);
    };
    // The day is turned into the salary month that contains it, and the list by employee is shown
    // for that month.
    navigation.OnShowTimeCardsOfDay = [area](int employeeID, TDateTime day) {
        auto* list = Screens().Get<TFormTimeCardListByEmployee>();
        int year = 0, month = 0;
        SalaryMonthOf(day, year, month);
        list->SetEmployeeID(employeeID);
        list->SetYearMonth(year, month);
        list->ShowTo(area);
        // The day is selected only after the list has been given the employee and the month and
        // has been shown.
        list->SelectDay(day);
    };
    navigation.OnDataEntry = [] { Screens().Get<TGeneralTimeCardEditor>()->Execute(); };
}
