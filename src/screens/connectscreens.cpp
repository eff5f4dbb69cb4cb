#include "screens/connectscreens.h"

#include "screens/calendar/calendarscreens.h"
#include "screens/settings/settingscreens.h"
#include "screens/timecards/timecardscreens.h"

void ConnectScreens(TNavigation& navigation, QWidget* workArea) {
    ConnectTimeCardScreens(navigation, workArea);
    ConnectCalendarScreens(navigation, workArea);
    ConnectSettingScreens(navigation, workArea);
}
