#pragma once
// Connects every subsystem's screens to the navigation, each shown in the work area. The program entry runs it
// once the main window exists; each subsystem adds its own Connect function here.

class QWidget;
struct TNavigation;

void ConnectScreens(TNavigation& navigation, QWidget* workArea);
