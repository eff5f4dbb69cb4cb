#include "screens/timecards/timecardscreens.h"

#include <QPointer>

#include "app/formmain.h"
#include "screens/timecards/generaltimecardeditor.h"
#include "screens/timecards/timecardlistbydate.h"
#include "screens/timecards/timecardlistbyemployee.h"
#include "screens/timecards/timecardlistbymonth.h"

namespace {

// A screen is made once, on first use, and owned by the main window.
template <class T> T* Screen(QPointer<T>& screen, TFormMain& form) {
    if (!screen) screen = CreateForm<T>(&form);
    return screen;
}

} // namespace

void ConnectTimeCardScreens(TFormMain& form) {
    form.OnShowTimeCardsByEmployee = [&form](int employeeID, int year, int month) {
        static QPointer<TFormTimeCardListByEmployee> own;
        TFormTimeCardListByEmployee* list = TimeCardListByEmployee();
        if (!list) list = Screen(own, form);
        list->SetEmployeeID(employeeID);
        list->SetYearMonth(year, month);
        list->ShowTo(form.PanelMain());
    };
    form.OnShowTimeCardsByDate = [&form](TDateTime day) {
        static QPointer<TFormTimeCardListByDate> list;
        Screen(list, form)->SetDate(day);
        list->ShowTo(form.PanelMain());
    };
    form.OnShowTimeCardsByMonth = [&form](TDateTime monthDate) {
        static QPointer<TFormTimeCardListByMonth> list;
        Screen(list, form)->SetMonthDate(monthDate);
        list->ShowTo(form.PanelMain());
    };
    form.OnDataEntry = [] { GeneralTimeCardEditor()->Execute(); };
    form.UpdateActions();
}
