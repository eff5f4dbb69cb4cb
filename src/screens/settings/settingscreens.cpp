#include "screens/settings/settingscreens.h"

#include <QPointer>

#include "app/formmain.h"
#include "app/navigation.h"
#include "app/screenregistry.h"
#include "screens/settings/formsetting.h"

void ConnectSettingScreens(TNavigation& navigation, QWidget* workArea) {
    QPointer<QWidget> area = workArea;
    navigation.OnShowSetting = [area] {
        auto* form = Screens().Get<TFormSetting>();
        form->OnRestart = [area] {
            if (!area) return;
            if (auto* main = qobject_cast<TFormMain*>(area->window())) main->RestartApplication();
        };
        form->ShowTo(area);
    };
}
