#pragma once
// Connects the settings screen to the navigation: "環境設定" shows it in the work area; a change of the base
// rules restarts the program through the main window.

class QWidget;
struct TNavigation;

void ConnectSettingScreens(TNavigation& navigation, QWidget* workArea);
