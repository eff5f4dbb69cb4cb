#pragma once
// Connects the wage ledgers to the navigation: the ledger of an employee's business year and the ledger of a
// month, each shown in the work area. Every screen comes from the program's screen registry.

class QWidget;
struct TNavigation;

void ConnectSalaryScreens(TNavigation& navigation, QWidget* workArea);
