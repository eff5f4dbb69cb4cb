#pragma once
// Connects the time card screens to the navigation: the lists by employee, by date and by month and the
// data-entry command, each shown in the work area. Every screen comes from the program's screen registry.

class QWidget;
struct TNavigation;

void ConnectTimeCardScreens(TNavigation& navigation, QWidget* workArea);
