/*
 * Wires the navigation's show-callbacks to the wage-ledger and insurance-grade screens. Each
 * callback takes its screen from the registry, sets what it needs and shows it in the work area.
 */
#include "screens/salary/salaryscreens.h"

#include <QPointer>

#include "app/navigation.h"
#include "app/screenregistry.h"
#include "screens/salary/insurancegrades.h"
#include "screens/salary/salarylistbyemployee.h"
#include "screens/salary/salarylistbymonth.h"

void ConnectSalaryScreens(TNavigation& navigation, QWidget* workArea) {
    // A QPointer becomes null if the work area is destroyed, so the stored callbacks never hold a
    // dangling address.
    QPointer<QWidget> area = workArea;
    navigation.OnShowSalaryListByEmployee = [area](int employeeID) {
        auto* list = Screens().Get<TFormSalaryListByEmployee>();
        list->SetEmployeeID(employeeID);
        list->ShowTo(area);
    };
    navigation.OnShowSalaryListByMonth = [area](TDateTime monthDate) {
        auto* list = Screens().Get<TFormSalaryListByMonth>();
        // The month is set before ShowTo, so the screen's title and month are already in place
        // when it is shown.
        list->SetMonthDate(monthDate);
        list->ShowTo(area);
    };
    navigation.OnShowInsuranceGrades = [area] { Screens().Get<TFormInsuranceGrades>()->ShowTo(area); };
}
