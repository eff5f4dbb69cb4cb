#pragma once
// Connects the home screen to the navigation: "ホーム" (and the start screen of HomeType 0) shows it in the
// work area.

class QWidget;
struct TNavigation;

void ConnectHomeScreens(TNavigation& navigation, QWidget* workArea);
