/*
 * Binds the navigation's three compliance callbacks to showing the matching registered screen in
 * the work area.
 */
#include "screens/compliance/compliancescreens.h"

#include <QPointer>

#include "app/navigation.h"
#include "app/screenregistry.h"
#include "screens/compliance/historyview.h"
#include "screens/compliance/paidleaveregister.h"
#include "screens/compliance/workhourscheck.h"

void ConnectComplianceScreens(TNavigation& navigation, QWidget* workArea) {
    // The lambdas hold a guarded pointer, so after the work area is deleted they pass null rather
    // than a dangling pointer.
    QPointer<QWidget> area = workArea;
    navigation.OnShowWorkHoursCheck = [area] { Screens().Get<TFormWorkHoursCheck>()->ShowTo(area); };
    navigation.OnShowPaidLeaveRegister = [area](int employeeID) {
        auto* list = Screens().Get<TFormPaidLeaveRegister>();
        // The employee is set before showing, so the register opens on that employee.
        list->SetEmployeeID(employeeID);
        list->ShowTo(area);
    };
    navigation.OnShowEditHistory = [area] { Screens().Get<TFormEditHistory>()->ShowTo(area); };
}
