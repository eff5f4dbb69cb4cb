/*
 * Sets the navigation's home handler to show the registered home screen in the work area.
 */
#include "screens/home/homescreens.h"

#include <QPointer>

#include "app/navigation.h"
#include "app/screenregistry.h"
#include "screens/home/formhome.h"

void ConnectHomeScreens(TNavigation& navigation, QWidget* workArea) {
    // The QPointer lets the handler see null if the work area widget is destroyed after
    // connecting.
    QPointer<QWidget> area = workArea;
    navigation.OnShowHome = [area] { Screens().Get<TFormHome>()->ShowTo(area); };
}
