#pragma once
// Connects the time card screens to the main window: the employee, day and month lists of the sub-menu, the
// data-entry command and the start screens that show time cards.

class TFormMain;

void ConnectTimeCardScreens(TFormMain& form);
