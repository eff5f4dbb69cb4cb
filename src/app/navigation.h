#pragma once
// TNavigation: how one screen opens another without including it. Each hook opens a screen in the main
// window's work area; the screens' own folders set them when the program starts (ConnectTimeCardScreens and
// the like). The main menu enables an action or choice only while its hook is set; a screen that opens
// another checks the hook the same way (an unset hook means that screen is not in the program).

#include <functional>

#include "domain/datetime.h"

struct TNavigation {
    std::function<void(int employeeID, int year, int month)> OnShowTimeCardsByEmployee;
    std::function<void(TDateTime day)> OnShowTimeCardsByDate;
    std::function<void(TDateTime monthDate)> OnShowTimeCardsByMonth;
    std::function<void()> OnDataEntry;
    std::function<void()> OnShowHome;
    std::function<void(bool yearView)> OnShowCalendar;
    std::function<void()> OnShowSetting;
    std::function<void(int employeeID)> OnShowSalaryListByEmployee;
    std::function<void(TDateTime monthDate)> OnShowSalaryListByMonth;
    std::function<void()> OnShowCompany;
    std::function<void()> OnShowDepartments;
    std::function<void()> OnShowEmployees;
    std::function<void()> OnShowSalaryItems;
    // One employee's time card list at the pay period of the day, the day's row selected.
    std::function<void(int employeeID, TDateTime day)> OnShowTimeCardsOfDay;
    // The labour-law checks: drivers' working hours and paid leave, the paid-leave register (of the employee, 0
    // for all) and the edit history of the records.
    std::function<void()> OnShowWorkHoursCheck;
    std::function<void(int employeeID)> OnShowPaidLeaveRegister;
    std::function<void()> OnShowEditHistory;
    std::function<void()> OnShowInsuranceGrades;
};

// The program's navigation: the main window's while one is registered, else a process-wide one (tests that
// run screens without a main window set its hooks).
TNavigation& Navigation();
void SetNavigation(TNavigation* navigation);
