#pragma once
// What a child screen needs from the main window: the busy panel around a screen switch, the current screen,
// the print, export and import buttons of the main menu, the notice that master records changed, and the restart
// of the program. The main window implements it and registers itself with SetMainWindowLink.

#include <functional>

class TFormCustomChild;

enum TMainButton { mbPrint, mbExport, mbImport };

class TMainWindowLink {
public:
    virtual ~TMainWindowLink() = default;

    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void SetActiveChildForm(TFormCustomChild* child) = 0;
    virtual TFormCustomChild* ActiveChildForm() const = 0;

    // Show or hide the button and place it (the main menu's placement rules).
    virtual void UpdatePrintButton(bool visible) = 0;
    virtual void UpdateExportButton(bool visible) = 0;
    virtual void UpdateImportButton(bool visible) = 0;
    // Enables the button as enabled says and makes its click run onClick.
    virtual void SetMainButtonAction(TMainButton button, bool enabled, std::function<void()> onClick) = 0;

    // Closes the main window and starts the program again (after the base rules changed); a link without a
    // program to start again does nothing.
    virtual void RestartApplication() {}

    // A screen changed master records (employees, departments, salary items): what the main window lists from
    // them (the employee sub-menu) shows the change at once. Screens call NotifyMastersChanged after a save.
    virtual void MastersChanged() {}
};
