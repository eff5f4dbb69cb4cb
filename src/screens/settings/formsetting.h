#pragma once
// TFormSetting: the screen "環境設定". It shows the active calculation rules read-only with the editors that
// change them, opens the environment settings dialog, and makes and restores backups. A change of the base
// rules restarts the program once the rules are saved; a restore ends it.

#include <QString>
#include <functional>

#include "app/customchild.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TCalcSetting;
class TExGrid;
class TVTImageButton;

// What a rules edit button opens the rules editor for.
enum TRulesEditMode { remCompany = 1, remLegal = 2, remTax = 3 };

class TFormSetting : public TFormCustomChild {
    Q_OBJECT
public:
    explicit TFormSetting(QWidget* parent = nullptr);

    // Opens the rules editor on a working copy in a mode; true when it closed with OK (the copy then holds the
    // edited rules). Unset while the rules editor is not part of the program: its buttons stay disabled.
    std::function<bool(TCalcSetting& setting, TRulesEditMode mode)> EditRules;
    // The file dialogs of backup and restore: the chosen file, or an empty text when cancelled. Tests replace
    // them.
    std::function<QString(const QString& proposedFile)> ChooseBackupFile;
    std::function<QString(const QString& folder, const QString& filter)> ChooseRestoreFile;
    // Restarts the program (after the base rules changed) and ends it (after a restore).
    std::function<void()> OnRestart;
    std::function<void()> OnQuit;

    void RefreshData() override;
    void UpdateMainButtons() override;

    // The buttons' actions.
    void EditRulesExecute(TRulesEditMode mode);
    void LocalSettingExecute();
    void BackupExecute();
    void RestoreExecute();

    TExGrid* FCalcSettingGrid = nullptr;
    TExGrid* FLegalSettingGrid = nullptr;
    TVTImageButton* FLocalSettingButton = nullptr;
    TVTImageButton* FDataBackupButton = nullptr;
    TVTImageButton* FDataRestoreButton = nullptr;
    TVTImageButton* FCalcSettingButton = nullptr;
    TVTImageButton* FLegalSettingButton = nullptr;
    TVTImageButton* FTaxSettingButton = nullptr;
    QScrollArea* SCBoxMain = nullptr;

protected:
    void InitChild() override;
    bool PrintPage(QPainter& canvas, int pageIndex) override;

private:
    struct TSection {
        QWidget* Panel = nullptr;
        QVBoxLayout* Column = nullptr; // heading, body, buttons
        QHBoxLayout* Buttons = nullptr;
    };
    QVBoxLayout* FSections = nullptr;

    TSection AddSection(const char* name, int icon, const QString& heading);
    TVTImageButton* AddButton(TSection& section, const char* name, const QString& caption, int icon,
                              std::function<void()> onClick);
    TExGrid* AddRulesGrid(TSection& section, const char* name);
    void FillRulesGrids();
    // The program's name: the start of a proposed backup's file name.
    static QString ProgramName();
    // Restores from a chosen archive (formsettingbackup.cpp); false when nothing was changed.
    bool RestoreFrom(const QString& archive);
};
