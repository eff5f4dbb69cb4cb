/*
 * Wires every screen subsystem to the shared navigation by calling each subsystem's Connect
 * function in turn. Each call gets the same navigation object and work area widget.
 */
#include "screens/connectscreens.h"

#include "screens/calendar/calendarscreens.h"
#include "screens/compliance/compliancescreens.h"
#include "screens/home/homescreens.h"
#include "screens/master/masterscreens.h"
#include "screens/rules/rulescreens.h"
#include "screens/salary/salaryscreens.h"
#include "screens/settings/settingscreens.h"
#include "screens/timecards/timecardscreens.h"

// The calls run in a fixed sequence. Each gets the navigation by reference, so whatever a Connect
// function sets on it stays on the caller's object.
void ConnectScreens(TNavigation& navigation, QWidget* workArea) {
    ConnectTimeCardScreens(navigation, workArea);
    ConnectCalendarScreens(navigation, workArea);
    ConnectRuleScreens(navigation, workArea);
    ConnectSalaryScreens(navigation, workArea);
    ConnectMasterScreens(navigation, workArea);
    ConnectSettingScreens(navigation, workArea);
    ConnectHomeScreens(navigation, workArea);
    ConnectComplianceScreens(navigation, workArea);
}
