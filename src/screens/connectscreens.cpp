#include "screens/connectscreens.h"

#include "screens/salary/salaryscreens.h"
#include "screens/timecards/timecardscreens.h"

void ConnectScreens(TNavigation& navigation, QWidget* workArea) {
    ConnectTimeCardScreens(navigation, workArea);
    ConnectSalaryScreens(navigation, workArea);
}
