/*
 * Hooks the navigation's settings action to showing TFormSetting in the work area.
 */
#include "screens/settings/settingscreens.h"

#include <QPointer>

#include "app/navigation.h"
#include "app/screenregistry.h"
#include "screens/settings/formsetting.h"

void ConnectSettingScreens(TNavigation& navigation, QWidget* workArea) {
    // A QPointer becomes null if the work area is destroyed.
    QPointer<QWidget> area = workArea;
    navigation.OnShowSetting = [area] { Screens().Get<TFormSetting>()->ShowTo(area); };
}
