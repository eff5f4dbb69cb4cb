#include "screens/connectscreens.h"

#include "screens/master/masterscreens.h"
#include "screens/timecards/timecardscreens.h"

void ConnectScreens(TNavigation& navigation, QWidget* workArea) {
    ConnectTimeCardScreens(navigation, workArea);
    ConnectMasterScreens(navigation, workArea);
}
