/*
 * Builds the paid-leave register for one employee, or for every enrolled employee when the ID is
 * 0. LoadRows rebuilds the employee combo, sets the window to the 36 months before today, and
 * calls AddEmployeeRows once per employee. Each call writes that employee's block of lines from
 * the ledger, starting at the row it is given, and returns the next free row. Inside a block,
 * lines are sorted by date, and on one day grants come before days taken and days taken before
 * expiries. Every row of a block carries the employee's code and name as its object, which the CSV
 * hook reads.
 */
#include "screens/compliance/paidleaveregister.h"

#include <QApplication>
#include <QComboBox>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "controls/exgrid.h"
#include "controls/toolbar.h"
#include "domain/numfmt.h"
#include "store/appdata.h"

namespace {

// For example 1.5 gives "1.5日" and 10 gives "10日".
QString Days(double days) {
    return Q(FormatFloat("0.#日", days));
}

QString DateText(TDateTime d) {
    return Q(FormatDateTime("yyyy/MM/dd", d));
}

// One line of an employee's register.
struct TLine {
    TDateTime Date;
    int Order; // grants first on a day, then days taken, then expiries
    QString Event, Granted, Taken, Note;
};

} // namespace

TFormPaidLeaveRegister::TFormPaidLeaveRegister(QWidget* parent) : TFormGridList(parent) {}

void TFormPaidLeaveRegister::InitChild() {
    SetTitleWithImage("年次有給休暇管理簿", "SUB_CALENDAR");
    FEnabledPrint = true;
    FEnabledExport = true;
    // For a spreadsheet: the code and name on every line of the employee, the days as numbers with the unit in
    // the caption.
    FGrid->OnSaveToCSVFields = [](const TExGrid* g, int c, int r, QStringList& fields) {
        // The name column is exported as two fields, code and name. A header row gets "コード" before
        // the caption, a body row reads the stored code and name list, and anything that is not
        // exactly two entries exports an empty code. The three day columns drop a trailing 日 so
        // they export as numbers, with "(日)" added to the caption; returning false leaves every
        // other column to the default export.
        const QString text = g->Cells(c, r);
        if (c == colName) {
            fields = r == 0 ? QStringList{"コード", text} : g->Objects(colName, r).toStringList();
            if (fields.size() != 2) fields = QStringList{"", text};
            return true;
        }
        if (c != colGranted && c != colTaken && c != colBalance) return false;
        // For example "1.5日" becomes "1.5" and the caption "付与日数" becomes "付与日数(日)".
        fields = {r == 0 ? text + "(日)" : text.endsWith("日") ? text.chopped(1) : text};
        return true;
    };
}

void TFormPaidLeaveRegister::InitToolBar() {
    FComboEmployee = new QComboBox(FToolBar);
    FComboEmployee->setObjectName("ComboEmployee");
    FComboEmployee->setMinimumWidth(220);
    FComboEmployee->resize(220, 32);
    FToolBar->Insert(0, FComboEmployee);
    FToolBar->setVisible(true);
    // activated is emitted only on a user's choice, so setting the current index in FillEmployees
    // does not trigger a reload.
    connect(FComboEmployee, &QComboBox::activated, this, [this] {
        FEmployeeID = FComboEmployee->currentData().toInt();
        RefreshData();
    });
}

void TFormPaidLeaveRegister::SetEmployeeID(int AEmployeeID) {
    // Only stores the ID; it takes effect at the next load.
    FEmployeeID = AEmployeeID;
}

QString TFormPaidLeaveRegister::GetPrintTitle() const {
    return "年次有給休暇管理簿";
}

QString TFormPaidLeaveRegister::GetPrintPeriod() const {
    return DateText(FFrom) + "～" + DateText(FTo);
}

// Rebuilt on every load. The first item "全員" carries 0; when FEmployeeID is not in the list,
// findData returns -1 and the max falls back to that first item while FEmployeeID itself is left
// unchanged.
void TFormPaidLeaveRegister::FillEmployees() {
    if (!FComboEmployee) return;
    FComboEmployee->clear();
    FComboEmployee->addItem("全員", 0);
    TEmployeeList employees;
    if (TAppData* data = AppData()) data->LoadEmployees(employees, TEmployeeFilter::Enrolled, false);
    for (const auto& e : employees)
        FComboEmployee->addItem(Q(e->Name), e->ID);
    FComboEmployee->setCurrentIndex(std::max(0, FComboEmployee->findData(FEmployeeID)));
}

void TFormPaidLeaveRegister::BuildColumns() {
    TExGrid* g = FGrid;
    g->SetColCount(ColCount);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    // Keeps at least the header plus one body row.
    g->SetRowCount(std::max(g->RowCount(), 2));
    g->Model()->ClearRows(0);
    g->SetDefaultRowHeight(26);
    const int widths[] = {140, 100, 90, 80, 80, 80, 600};
    const char* heads[] = {"従業員名", "日付", "内容", "付与日数", "取得日数", "残日数", "備考"};
    for (int c = 0; c < ColCount; ++c) {
        g->SetColWidths(c, widths[c]);
        g->SetCells(c, 0, heads[c]);
    }
}

// Precondition: AppData() is non-null, which LoadRows checks before calling. The ledger is loaded
// as of FTo.
int TFormPaidLeaveRegister::AddEmployeeRows(int ARow, const TEmployee& e) {
    TAppData& data = *AppData();
    TExGrid* g = FGrid;
    const TPaidLeaveLedger ledger = data.LoadPaidLeaveLedger(e, FTo);
    std::vector<TLine> lines;
    for (size_t i = 0; i < ledger.Grants.size(); ++i) {
        const TLeaveGrant& grant = ledger.Grants[i];
        // A grant that expired before the window opens gives no lines at all.
        if (grant.Expiry < FFrom) continue;
        const QString attendance = Q(FormatFloat("出勤率0.0％", grant.Attendance.Rate() * 100));
        // Step 0 reads "6か月" and step 2 reads "2年6か月". A rate of 0.875 is written as "出勤率87.5％". A
        // grant of no days is listed as "付与なし" with its attendance marked as under 80 %.
        if (grant.Days > 0)
            lines.push_back({grant.Date, 0, "付与", Days(grant.Days), {},
                             QString("勤続%1　%2　有効期限 %3")
                                 .arg(grant.Step == 0 ? QString("6か月") : QString("%1年6か月").arg(grant.Step), attendance,
                                      DateText(grant.Expiry))});
        else
            lines.push_back({grant.Date, 0, "付与なし", Days(0), {}, attendance + "（8割未満）"});
        // Sums every day taken from the grant date through one day before the same date a year
        // later, counting days taken before FFrom too, and appends that sum and the year's end to
        // the grant's note.
        if (grant.Days >= 10) {
            // The 5-day rule of the grant year.
            const TDateTime yearEnd = IncMonth(grant.Date, 12).AddDays(-1);
            double taken = 0;
            for (const TLeaveTaken& t : ledger.Taken)
                if (t.Date >= grant.Date && t.Date <= yearEnd) taken += t.Days;
            lines.back().Note += QString("　年5日の取得: %1（%2まで）").arg(Days(taken), DateText(yearEnd));
        }
        // An expiry gets a line only when it falls inside [FFrom, FTo). The line is dated the day
        // after expiry and has order 2, so on that day it sorts after grants and days taken.
        if (grant.Expired > 0 && grant.Expiry >= FFrom && grant.Expiry < FTo)
            lines.push_back({grant.Expiry.AddDays(1), 2, "時効", {}, {},
                             Days(grant.Expired) + "が消滅（" + DateText(grant.Date) + "付与分）"});
    }
    for (const TLeaveTaken& t : ledger.Taken) {
        // Each draw's Grant indexes the full ledger.Grants, including grants skipped above, so the
        // note can name a grant that has no line of its own.
        if (t.Date < FFrom) continue;
        QStringList from;
        for (const TLeaveTaken::TDraw& d : t.FromGrants)
            from << DateText(ledger.Grants[size_t(d.Grant)].Date) + "付与分";
        QString note = from.isEmpty() ? QString() : from.join("・") + "から";
        if (t.Unheld > 0) note += (note.isEmpty() ? "" : "　") + QString("付与を超えた取得 %1").arg(Days(t.Unheld));
        // Any amount under one day is labelled as a half day.
        lines.push_back({t.Date, 1, t.Days < 1 ? "取得(半日)" : "取得", {}, Days(t.Days), note});
    }
    // stable_sort keeps insertion order among lines with the same date and order.
    std::stable_sort(lines.begin(), lines.end(), [](const TLine& a, const TLine& b) {
        return a.Date != b.Date ? a.Date < b.Date : a.Order < b.Order;
    });
    const int first = ARow;
    // An employee with no lines still takes one row; the name is written only on the block's first
    // row.
    g->SetRowCount(ARow + std::max<int>(1, int(lines.size())));
    g->SetCells(colName, ARow, Q(e.Name));
    // An unset enter date is told apart from an employee who has no grant yet.
    if (lines.empty()) g->SetCells(colNote, ARow, e.EnterDate == TDateTime() ? "入社日が未入力です" : "付与はまだありません");
    for (const TLine& l : lines) {
        g->SetCells(colDate, ARow, DateText(l.Date));
        g->SetCells(colEvent, ARow, l.Event);
        g->SetCells(colGranted, ARow, l.Granted);
        g->SetCells(colTaken, ARow, l.Taken);
        // Lines on the same date show the same balance, the ledger's balance at that date.
        g->SetCells(colBalance, ARow, Days(ledger.Balance(l.Date)));
        g->SetCells(colNote, ARow, l.Note);
        ++ARow;
    }
    // end is at least first + 1, so an empty block's single row also gets the code and name.
    const int end = std::max(ARow, first + 1);
    // Every line carries the employee's code and name for the export.
    for (int r = first; r < end; ++r)
        g->SetObjects(colName, r, QStringList{Q(e.Code), Q(e.Name)});
    return end;
}

void TFormPaidLeaveRegister::LoadRows() {
    FillEmployees();
    TAppData* data = AppData();
    FGrid->SetRowCount(2);
    FGrid->Model()->ClearRows(1);
    if (!data) return;
    // The wait cursor stays set until the end of LoadRows; the early return above comes before it
    // is set.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FTo = Today();
    // The grants of the last three years, as long as the register is kept.
    FFrom = IncMonth(FTo, -36);
    TEmployeeList employees;
    if (FEmployeeID > 0) {
        auto e = data->LoadEmployee(FEmployeeID);
        // An employee whose loaded ID is not positive is left out, and the grid keeps only its
        // blank row.
        if (e->ID > 0) employees.push_back(std::move(e));
    } else {
        data->LoadEmployees(employees, TEmployeeFilter::Enrolled, false);
    }
    int row = 1;
    for (const auto& e : employees)
        row = AddEmployeeRows(row, *e);
    // Each block returns its next free row, so row ends one past the last block; the max keeps a
    // blank row when there are no employees.
    FGrid->SetRowCount(std::max(row, 2));
    QApplication::restoreOverrideCursor();
    RestoreSelection(row - 1);
}
