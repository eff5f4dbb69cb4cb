#pragma once
// Connects the master screens to the navigation: the department, employee and salary item lists, each shown
// in the work area. Every screen comes from the program's screen registry.

class QWidget;
struct TNavigation;

void ConnectMasterScreens(TNavigation& navigation, QWidget* workArea);
