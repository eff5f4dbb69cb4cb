#include "screens/connectscreens.h"

#include "screens/calendar/calendarscreens.h"
#include "screens/master/masterscreens.h"
#include "screens/rules/rulescreens.h"
#include "screens/salary/salaryscreens.h"
#include "screens/timecards/timecardscreens.h"

void ConnectScreens(TNavigation& navigation, QWidget* workArea) {
    ConnectTimeCardScreens(navigation, workArea);
    ConnectCalendarScreens(navigation, workArea);
    ConnectRuleScreens(navigation, workArea);
    ConnectSalaryScreens(navigation, workArea);
    ConnectMasterScreens(navigation, workArea);
}
