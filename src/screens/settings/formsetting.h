#pragma once
// TFormSetting: the screen "環境設定". It shows the active calculation rules read-only with the editors that
// change them, opens the environment settings dialog, and makes and restores backups. A restore ends the
// program.

#include <QString>
#include <functional>

#include "app/customchild.h"
#include "screens/rules/calcsettingeditor.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TExGrid;
class TVTImageButton;

class TFormSetting : public TFormCustomChild {
    Q_OBJECT
public:
    explicit TFormSetting(QWidget* parent = nullptr);

    // The file dialogs of backup and restore: the chosen file, or an empty text when cancelled. Tests replace
    // them.
    std::function<QString(const QString& proposedFile)> ChooseBackupFile;
    std::function<QString(const QString& folder, const QString& filter)> ChooseRestoreFile;
    // Ends the program (after a restore).
    std::function<void()> OnQuit;

    void RefreshData() override;
    void UpdateMainButtons() override;

    // The buttons' actions.
    // Opens the rules editor in the mode; saved rules refresh the screen (a change of the base rules restarts
    // the program).
    void EditRulesExecute(TCalcSettingMode mode);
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
    TVTImageButton* FInsuranceSettingButton = nullptr;
    TVTImageButton* FDriverSettingButton = nullptr;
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
