#pragma once
// TCooperationDialog: the one dialog of the attendance service, with two uses. Driver selection lists the
// service's drivers for the employee editor to tie one to an employee. Import fetches the linked employees'
// days of a chosen period from the service, shows the run with its log, and saves them as time cards.

#include <memory>
#include <string>
#include <vector>

#include "app/customeditor.h"
#include "screens/link/linkimport.h"
#include "store/appdata.h"

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TTaldorClient;
class TVTImageButton;

enum TCooperationType { ctTaldor };
enum TCooperationDialogType { cdtSelectDriver, cdtImport };

// The result of a run.
class TCooperationItem {
public:
    virtual ~TCooperationItem() = default;
    TCooperationType CooperationType = ctTaldor;
    int ID = 0;
    std::string Name;
    std::string Memo;
    int Status = 0;
    virtual void Init();
};

class TCooperationDriver : public TCooperationItem {
public:
    int BranchID = 0;
    void Init() override;
};

class TCooperationImport : public TCooperationItem {
public:
    TDateTime StartDate;
    TDateTime EndDate;
    std::vector<const TEmployee*> Employees; // not owned
    void Init() override;
};

// The import button's state.
enum TImportState { isReady = 0, isConfirming = 1, isImporting = 2, isFinished = 3 };

class TCooperationDialog : public TCustomEditor {
    Q_OBJECT
public:
    explicit TCooperationDialog(QWidget* parent = nullptr);
    ~TCooperationDialog() override;

    // Driver selection; true when closed with OK, the chosen driver then in Selected() (ID 0 without a row).
    bool SelectDriver();
    bool Execute() override { return SelectDriver(); }
    bool ImportData(TCooperationImportTermType ATermType, int AEmployeeID, TDateTime ADate);

    TCooperationDialogType DialogType() const { return FDialogType; }
    const TCooperationItem* Selected() const { return FSelected.get(); }
    TCooperationImportTermType TermType() const { return FTermType; }
    int ImportState() const { return FImportState; }
    // The period the import button would import.
    TPeriod ImportPeriod() const;
    // Requests the driver list and fills the list (the refresh button).
    void RefreshDrivers();
    // Ends the running import after the request or day it is on.
    void StopImport();
    // The close box and Esc: nothing while an import runs; after an import it closes as "完了" does (the caller
    // reloads).
    void reject() override;

    QLabel* LabelCooperationURL = nullptr;
    QStackedWidget* PageMain = nullptr;
    QWidget* SheetSelectDriver = nullptr;
    QWidget* SheetImport = nullptr;
    QWidget* SheetImportProgress = nullptr;
    TVTImageButton* ButtonRefresh = nullptr;
    QTreeWidget* ListVDrivers = nullptr;
    QRadioButton* RadioTermDay = nullptr;
    QRadioButton* RadioTermMonth = nullptr;
    QRadioButton* RadioTermDirect = nullptr;
    QDateEdit* DatePickerStart = nullptr;
    QDateEdit* DatePickerEnd = nullptr;
    QLabel* LabelTilde = nullptr;
    TVTImageButton* ButtonPrior = nullptr;
    TVTImageButton* ButtonNext = nullptr;
    QLabel* LabelTerm = nullptr;
    QTreeWidget* ListVImportEmployees = nullptr;
    QPushButton* ButtonSelectAll = nullptr;
    QPushButton* ButtonClearAll = nullptr;
    QLabel* LabelSelectedState = nullptr;
    QLabel* LabelImportState = nullptr;
    QLabel* LabelImportTarget = nullptr;
    QProgressBar* ProgressImport = nullptr;
    QPlainTextEdit* MemoLog = nullptr;
    QPushButton* ButtonStop = nullptr;

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;
    void showEvent(QShowEvent* event) override;

private:
    TCooperationDialogType FDialogType = cdtSelectDriver;
    TCooperationType FCooperationType = ctTaldor;
    std::unique_ptr<TCooperationItem> FSelected;
    TEmployeeList FEmployees;
    QString FCooperationUrl;
    TCooperationImportTermType FTermType = cittDay;
    TImportState FImportState = isReady;
    TTaldorClient* FRunningClient = nullptr;
    bool FStopRequested = false;
    // The clerk's choice for days whose cards hold hand-entered work: keep them (the default) or replace them.
    bool FReplaceHandEntered = false;
    // Asks what becomes of the hand-entered days of the import; false when the clerk cancels.
    bool ChooseHandEnteredDays(const TCooperationImport& AImport);
    bool FRefreshing = false;
    QTreeWidgetItem* FPressedItem = nullptr;
    Qt::CheckState FPressedState = Qt::Unchecked;

    QWidget* BuildDriverPage();
    QWidget* BuildImportPage();
    QWidget* BuildProgressPage();
    void SetDialogType(TCooperationDialogType AType);
    // Period controls.
    void SetTermType(TCooperationImportTermType AType);
    void StepStartDate(int ADirection);
    void UpdateTermLabel();
    // Employee choice.
    void LoadImportEmployees(int AEmployeeID);
    void SetAllChecked(bool AChecked);
    void UpdateSelectedState();
    QString ConfirmationText(const TCooperationImport& AImport) const;
    // The run (cooperationimport.cpp).
    void RunImport(const TCooperationImport& AImport);
    bool ImportEmployee(TTaldorClient& AClient, const TEmployee& AEmployee, const TCooperationImport& AImport,
                        int AIndex, int& ARefused);
    void FinishImport(const QString& AState);
    void Log(const QString& ALine);
};
