#pragma once
// Connects the business calendar screen to the navigation: the month view or the year view shown in the work
// area. The screen comes from the program's screen registry.

class QWidget;
struct TNavigation;

void ConnectCalendarScreens(TNavigation& navigation, QWidget* workArea);
