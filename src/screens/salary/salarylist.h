#pragma once
// TFormSalaryList: the common base of the two wage ledgers (by employee: a business year, one column per month;
// by month: one row per employee). It lays out the ledger items, opens the salary editor on the selected cell,
// deletes salaries, jumps to the time card list, exports CSV, and prints the ledger (through the grid printer)
// or the payslips of a month (two to a landscape page). A salary still being edited is rebuilt from its
// period's time cards when it is shown; a confirmed one is shown as it was saved.

#include <QString>
#include <memory>
#include <vector>

#include "app/gridlist.h"
#include "domain/salary.h"
#include "printouts/ledgeritems.h"
#include "screens/salary/salaryprint.h"

class QAction;
class QPrinter;
class TAppData;

using TSalaryList = std::vector<std::unique_ptr<TSalary>>;

class TFormSalaryList : public TFormGridList {
    Q_OBJECT
public:
    explicit TFormSalaryList(QWidget* parent = nullptr);
    ~TFormSalaryList() override;

    const TSalaryList& Salaries() const { return FSalaries; }
    const TLedgerItems& Items() const { return FItems; }
    // The loaded salary of the employee and month, or nullptr.
    TSalary* FindSalary(int AEmployeeID, int AYear, int AMonth) const;

    // The selected cell's employee and month (the month's first day; 0 outside the salaries' cells).
    virtual int GetSelectedEmployeeID() const = 0;
    virtual TDateTime GetSelectedDate() const = 0;
    virtual QString GetSelectedEmployeeName() const = 0;
    // The dialog's starting point: the last choice, with the selected employee and month.
    virtual TSalaryPrintParam GetPrintParam() const;

    void ActionSalaryEditExecute();
    void ActionSalaryDelExecute();
    void ActionTimeCardListExecute();
    void OpenSelectedRow() override;
    void PopupToolPopup() override;
    // Reloads, and leaves the keyboard in the grid.
    void RefreshData() override;

    // The print dialog, the printer's set-up, then the ledger or the payslips.
    void Print() override;
    // Prints what the parameters ask for on the printer as it is set up, without asking.
    void PrintSalaries(QPrinter& APrinter, const TSalaryPrintParam& AParam);
    // The payslips of the month for the employees of the parameters, in their order; employees without a salary
    // are skipped. With the company copy each slip fills a page with its copy below, else two slips share a page.
    void PrintPayslips(QPrinter& APrinter, const TSalaryPrintParam& AParam);

    QAction* ActionSalaryEdit() const { return FActionSalaryEdit; }
    QAction* ActionSalaryDel() const { return FActionSalaryDel; }
    QAction* ActionTimeCardList() const { return FActionTimeCardList; }

protected:
    void InitChild() override;
    bool SetupPrinter() override;
    // A printed ledger stays readable: 7 points at least, its items over further pages.
    double MinPrintPoints() const override { return 7.0; }
    void PreparePage(QPicture& picture) override;
    bool PrintPage(QPainter& canvas, int pageIndex) override;

    // Shows a saved salary again: keeps it as its cell's object and refills its column or row and the totals.
    virtual void ShowSalary(TSalary* ASalary) = 0;
    // The items for the salaries loaded (after the company's items were read).
    void BuildItems(bool AMonthOrder);
    // The company's salary items with the commission premium lines.
    void LoadSalaryItems();
    // Whether any loaded salary has a fixed overtime allowance.
    bool AnyOverMinimum() const;
    // The sex after a name, " [男]", when the setting ShowSexuality is on.
    static QString SexSuffix(const TEmployee& AEmployee);
    static bool ShowSex();
    // What a cell exports as: the shown text unless the ledger gives plain numbers and captions with units.
    virtual QString CsvText(int ACol, int ARow, const QString& AShown) const {
        (void)ACol;
        (void)ARow;
        return AShown;
    }
    // The colours of the style (their defaults without one); the print look has no dark fills.
    QColor DarkColor() const;
    QColor LightColor() const;
    // Lightens a header colour for the selected column.
    static QColor Lighten(const QColor& AColor);

    TSalaryList FSalaries;
    TSalaryItemList FSalaryItems;
    TSalaryPrintParam FPrintParam;
    TLedgerItems FItems;
    // Set while the grid printer asks for cells: the cells take their paper colours.
    bool FPrintLook = false;
    QAction* FActionSalaryEdit = nullptr;
    QAction* FActionSalaryDel = nullptr;
    QAction* FActionTimeCardList = nullptr;
};

// The data module, or a failure with a message when no data file is open.
TAppData& SalaryData();
