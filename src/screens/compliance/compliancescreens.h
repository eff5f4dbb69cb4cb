#pragma once
// The labour-law screens: the check of working hours and paid leave, the paid-leave register and the edit
// history, connected to the navigation.

class QWidget;
struct TNavigation;

void ConnectComplianceScreens(TNavigation& navigation, QWidget* workArea);
