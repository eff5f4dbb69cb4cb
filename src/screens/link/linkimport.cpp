/*
 * Chooses the period and the employee that each screen's import starts with, from the import
 * choices in the local settings. It then opens the cooperation dialog through ImportFromLink. An
 * employee ID of 0 means every linked employee.
 */
#include "screens/link/linkimport.h"

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/screenregistry.h"
#include "screens/link/cooperationdialog.h"

namespace {

// Works for any key type with Read and Default; without a local settings object, the key's default
// is used.
template <class K> auto Setting(const K& key) {
    return LocalSetting() ? LocalSetting()->Read(key) : key.Default;
}

} // namespace

bool ImportFromLink(TCooperationImportTermType termType, int employeeID, TDateTime date) {
    return Screens().Get<TCooperationDialog>()->ImportData(termType, employeeID, date);
}

bool ImportForEmployeeList(int employeeID, TDateTime monthFirstDay, TDateTime selectedDay) {
    // When MainLast is set, the import is a day import for every employee (0), whatever the term
    // setting says.
    if (Setting(LocalKeys::Import::MainLast)) return ImportFromLink(cittDay, 0, selectedDay);
    // MainTerm 0 imports the list's whole month for its employee; any other value imports the
    // selected day only.
    if (Setting(LocalKeys::Import::MainTerm) == 0) return ImportFromLink(cittMonth, employeeID, monthFirstDay);
    return ImportFromLink(cittDay, employeeID, selectedDay);
}

bool ImportForDateList(TDateTime day, int selectedEmployeeID) {
    if (Setting(LocalKeys::Import::MainLast)) return ImportFromLink(cittDay, 0, day);
    // MainDriver 1 limits the day import to the selected row's employee; any other value imports
    // for everyone.
    return ImportFromLink(cittDay, Setting(LocalKeys::Import::MainDriver) == 1 ? selectedEmployeeID : 0, day);
}

bool ImportForHome(int selectedEmployeeID) {
    if (Setting(LocalKeys::Import::HomeLast)) return ImportFromLink(cittDay, 0, Today());
    const int employee = Setting(LocalKeys::Import::HomeDriver) == 1 ? selectedEmployeeID : 0;
    const TDateTime today = Today();
    // thisMonth is the 1st of the current month, and IncMonth(thisMonth, -1) is the 1st of the
    // month before.
    const TDateTime thisMonth = EncodeDate(YearOf(today), MonthOf(today), 1);
    // HomeTerm 1 imports yesterday, 2 this month and 3 last month. Any other value, 0 included,
    // imports today.
    switch (Setting(LocalKeys::Import::HomeTerm)) {
    case 1:
        return ImportFromLink(cittDay, employee, today.AddDays(-1));
    case 2:
        return ImportFromLink(cittMonth, employee, thisMonth);
    case 3:
        return ImportFromLink(cittMonth, employee, IncMonth(thisMonth, -1));
    default:
        return ImportFromLink(cittDay, employee, today);
    }
}
