#pragma once
// Connects the company screen, with the editors of the company and of its rules, to the navigation.

class QWidget;
struct TNavigation;

void ConnectRuleScreens(TNavigation& navigation, QWidget* workArea);
