/*
 * Implements what both wage ledgers share: the actions on the selected cell, CSV export and
 * printing. The selected cell is read through the subclasses' GetSelectedEmployeeID and
 * GetSelectedDate, and after an edit the subclass's ShowSalary refills only what changed. Editing
 * finds a loaded salary or creates one, scores it, opens the editor, and keeps a new salary only
 * when the editor reports a change. Printing runs the print dialog, then either the payslip
 * printer or the grid printer. FPrintLook is raised only while the grid printer prepares or prints
 * a page, so cells are painted in their paper colours only then.
 */
#include "screens/salary/salarylist.h"

#include <QAction>
#include <QPageLayout>
#include <QPrinter>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/navigation.h"
#include "app/printjob.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "app/screenregistry.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "printouts/ledgergrid.h"
#include "printouts/payslipprint.h"
#include "screens/salary/salaryeditactions.h"
#include "store/appdata.h"

TAppData& SalaryData() {
    // Every loading and action path goes through here, so a screen without an open data file fails
    // with this message instead of dereferencing a null pointer.
    if (!AppData()) throw std::runtime_error("データファイルが開かれていません");
    return *AppData();
}

TFormSalaryList::TFormSalaryList(QWidget* parent) : TFormGridList(parent) {
    setWindowTitle("賃金台帳");
    // The subclass's CsvText replaces the shown text first, and LedgerCsvField then works on that
    // result in place.
    FGrid->OnSaveToCSV = [this](TExGrid*, int c, int r, QString& s) {
        s = CsvText(c, r, s);
        LedgerCsvField(s);
    };
    // PopupToolPopup enables or disables these actions each time the selected cell changes.
    FActionSalaryEdit = AddListAction("ActionSalaryEdit", "給与データ編集", "給与明細編集画面を表示します", iiEdit,
                                      [this] { ActionSalaryEditExecute(); });
    FActionSalaryDel = AddListAction("ActionSalaryDel", "削除", "選択した給与データを削除します", iiDelete,
                                     [this] { ActionSalaryDelExecute(); });
    FActionTimeCardList = AddListAction("ActionTimeCardList", "勤怠一覧", "勤怠表を表示します", iiList,
                                        [this] { ActionTimeCardListExecute(); });
}

TFormSalaryList::~TFormSalaryList() = default;

void TFormSalaryList::InitChild() {
    SetTitleImage("SUB_SALARY");
    FEnabledPrint = true;
    FEnabledExport = true;
    AttachGridMenu(FGrid);
}

// A linear search that returns the first match and skips deleted salaries, so a month whose salary
// was deleted counts as having none.
TSalary* TFormSalaryList::FindSalary(int AEmployeeID, int AYear, int AMonth) const {
    for (const auto& s : FSalaries)
        if (s->EmployeeID == AEmployeeID && s->Year == AYear && s->Month == AMonth && !s->Deleted) return s.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Items and looks

void TFormSalaryList::LoadSalaryItems() {
    SalaryData().LoadSalaryItems(FSalaryItems, true);
}

void TFormSalaryList::BuildItems(bool AMonthOrder) {
    // Every loaded salary goes in, deleted ones too, and the items are built from them and the
    // active calculation setting.
    std::vector<const TSalary*> shown;
    for (const auto& s : FSalaries)
        shown.push_back(s.get());
    FItems = BuildLedgerItems(ActiveCalcSetting(), FSalaryItems, shown, AMonthOrder);
}

bool TFormSalaryList::AnyOverMinimum() const {
    for (const auto& s : FSalaries)
        if (!s->Deleted && s->OverMinimum.Price > 0) return true;
    return false;
}

bool TFormSalaryList::ShowSex() {
    return LedgerShowSex();
}

QString TFormSalaryList::SexSuffix(const TEmployee& AEmployee) {
    return LedgerSexSuffix(AEmployee);
}

QColor TFormSalaryList::DarkColor() const {
    return TPayslipColors::FromStyle().Dark;
}

QColor TFormSalaryList::LightColor() const {
    return TPayslipColors::FromStyle().Light;
}

QColor TFormSalaryList::Lighten(const QColor& AColor) {
    // Each channel is ORed with 0x33. For example, (0x20, 0x40, 0x80) becomes (0x33, 0x73, 0xB3).
    // A channel that already has those bits set stays as it is, so white stays white.
    return QColor(AColor.red() | 0x33, AColor.green() | 0x33, AColor.blue() | 0x33);
}

// ---------------------------------------------------------------------------------------------
// Actions

void TFormSalaryList::ActionSalaryEditExecute() {
    const int employeeID = GetSelectedEmployeeID();
    const TDateTime month = GetSelectedDate();
    // Outside a salary cell the employee is 0 or the month is a null date, and nothing opens.
    if (employeeID <= 0 || month.DayNumber() <= 0) return;
    TAppData& data = SalaryData();
    const int year = YearOf(month), monthNo = MonthOf(month);
    // Owns a salary made for a month that has none loaded. It is not in FSalaries until the edit
    // is saved.
    std::unique_ptr<TSalary> created;
    TSalary* salary = FindSalary(employeeID, year, monthNo);
    if (!salary) {
        created = CreateSalary(data, employeeID, year, monthNo);
        salary = created.get();
    }
    ScoreSalary(data, *salary);
    if (EditSalary(data, *salary) == TSalaryChange::None) return; // a new salary is dropped with `created`
    // The pointer is moved into FSalaries before ShowSalary stores it in a cell, so the cell's
    // object is owned by the list, and FindSalary finds it next time.
    if (created) FSalaries.push_back(std::move(created));
    ShowSalary(salary);
    DoDataChange();
}

void TFormSalaryList::ActionSalaryDelExecute() {
    const TDateTime month = GetSelectedDate();
    if (month.DayNumber() <= 0) return;
    TSalary* salary = FindSalary(GetSelectedEmployeeID(), YearOf(month), MonthOf(month));
    // A deleted salary is taken off the screen by a full RefreshData rather than refilled through
    // ShowSalary.
    if (!salary || DeleteSalary(SalaryData(), *salary, this) == TSalaryChange::None) return;
    RefreshData();
    DoDataChange();
}

void TFormSalaryList::ActionTimeCardListExecute() {
    const int employeeID = GetSelectedEmployeeID();
    TDateTime month = GetSelectedDate();
    const auto& show = Navigation().OnShowTimeCardsByEmployee;
    if (employeeID <= 0 || month.DayNumber() <= 0 || !show) return;
    // The cards of a salary month lie in the month before when the salary is paid a month later.
    if (ActiveCalcSetting().AdjustSalaryMonth) month = IncMonth(month, -1);
    show(employeeID, YearOf(month), MonthOf(month));
}

void TFormSalaryList::RefreshData() {
    TFormGridList::RefreshData();
    // The focus is set only when the grid is visible, so a hidden grid is not given the keyboard.
    if (FGrid->isVisible()) FGrid->setFocus();
}

void TFormSalaryList::OpenSelectedRow() {
    Guarded([this] { ActionSalaryEditExecute(); });
}

void TFormSalaryList::PopupToolPopup() {
    const TDateTime month = GetSelectedDate();
    // Editing and the time cards need only a salary cell. Deleting also needs a loaded, undeleted
    // salary in that cell.
    const bool onSalary = month.DayNumber() > 0 && GetSelectedEmployeeID() > 0;
    FActionSalaryEdit->setEnabled(onSalary);
    FActionSalaryDel->setEnabled(onSalary && FindSalary(GetSelectedEmployeeID(), YearOf(month), MonthOf(month)));
    FActionTimeCardList->setEnabled(onSalary && bool(Navigation().OnShowTimeCardsByEmployee));
}

// ---------------------------------------------------------------------------------------------
// Printing

TSalaryPrintParam TFormSalaryList::GetPrintParam() const {
    TSalaryPrintParam param = FPrintParam;
    param.EmployeeID = GetSelectedEmployeeID();
    const TDateTime month = GetSelectedDate();
    param.Year = YearOf(month);
    param.Month = MonthOf(month);
    return param;
}

bool TFormSalaryList::SetupPrinter() {
    auto* dialog = Screens().Get<TSalaryPrintDialog>();
    dialog->SetParam(GetPrintParam());
    // On cancel, FPrintParam and the printer set-up are left as they were.
    if (!dialog->Execute()) return false;
    // The dialog's choice is kept, so the next GetPrintParam starts from it.
    FPrintParam.Assign(dialog->Param());
    return TFormGridList::SetupPrinter();
}

void TFormSalaryList::Print() {
    Guarded([this] {
        if (SetupPrinter()) PrintSalaries(Printer(), FPrintParam);
    });
}

void TFormSalaryList::PrintSalaries(QPrinter& APrinter, const TSalaryPrintParam& AParam) {
    // Kept here too, so a print made without the dialog also becomes the next starting point.
    FPrintParam.Assign(AParam);
    if (AParam.PrintType == sptSalaryDetail) {
        PrintPayslips(APrinter, AParam);
    } else {
        // The ledger is printed in landscape, and payslips are laid out by the payslip printer.
        APrinter.setPageOrientation(QPageLayout::Landscape);
        PrintTo(APrinter);
    }
}

namespace {

// Sets a flag for as long as it lives.
struct TFlagScope {
    // The flag is set to false on exit, whatever it held before.
    bool& Flag;
    explicit TFlagScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TFlagScope() { Flag = false; }
};

} // namespace

void TFormSalaryList::PreparePage(QPicture& picture) {
    // The destructor lowers FPrintLook even when the page call throws, so the screen never keeps
    // the paper colours.
    const TFlagScope look(FPrintLook);
    TFormGridList::PreparePage(picture);
}

bool TFormSalaryList::PrintPage(QPainter& canvas, int pageIndex) {
    const TFlagScope look(FPrintLook);
    return TFormGridList::PrintPage(canvas, pageIndex);
}

void TFormSalaryList::PrintPayslips(QPrinter& APrinter, const TSalaryPrintParam& AParam) {
    TAppData& data = SalaryData();
    // Returns the number of payslips printed, and only AParam.Employees are considered.
    const int printed = ::PrintPayslips(APrinter, data, AParam.Year, AParam.Month, AParam.Employees, GetTitle(),
                                        TPayslipSettings::Read(), TPayslipColors::FromStyle());
    // Nothing to print writes nothing: no empty page, no empty file.
    if (printed == 0)
        Inform(this, AParam.Year > 0 ? QString("%1年%2月度の給与データがある従業員が選ばれていないため、給与明細は"
                                               "印刷しませんでした。")
                                           .arg(AParam.Year)
                                           .arg(AParam.Month)
                                     : QString("印刷する月が選ばれていないため、給与明細は印刷しませんでした。"));
}
