#pragma once
// Connects the settings screen to the navigation: "環境設定" shows it in the work area.

class QWidget;
struct TNavigation;

void ConnectSettingScreens(TNavigation& navigation, QWidget* workArea);
