/*
 * Binds the navigation's company request to the company screen, shown in the given work area.
 */
#include "screens/rules/rulescreens.h"

#include <QPointer>

#include "app/navigation.h"
#include "app/screenregistry.h"
#include "screens/master/company.h"

void ConnectRuleScreens(TNavigation& navigation, QWidget* workArea) {
    // QPointer turns null if the work area is destroyed, so the lambda never keeps a dangling
    // pointer to it.
    QPointer<QWidget> area = workArea;
    navigation.OnShowCompany = [area] { Screens().Get<TFormCompany>()->ShowTo(area); };
}
