/*
 * Connects the three master-list entries of the navigation to their screens, each fetched from the
 * screen registry when the entry fires and shown in the given work area.
 */
#include "screens/master/masterscreens.h"

#include <QPointer>

#include "app/navigation.h"
#include "app/screenregistry.h"
#include "screens/master/departmentlist.h"
#include "screens/master/employeelist.h"
#include "screens/master/salaryitemlist.h"

void ConnectMasterScreens(TNavigation& navigation, QWidget* workArea) {
    // The QPointer becomes null if the work area is destroyed before a navigation callback runs,
    // so the lambdas never hold a dangling widget pointer.
    QPointer<QWidget> area = workArea;
    navigation.OnShowDepartments = [area] { Screens().Get<TFormDepartmentList>()->ShowTo(area); };
    navigation.OnShowEmployees = [area] { Screens().Get<TFormEmployeeList>()->ShowTo(area); };
    navigation.OnShowSalaryItems = [area] { Screens().Get<TFormSalaryItemList>()->ShowTo(area); };
}
