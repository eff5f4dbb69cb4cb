/*
 * Shows edit records in a read-only grid in two places. One place is a modal window with the
 * changes of one record, opened from the button that AddHistoryButton puts into an editor. The
 * other is TFormEditHistory, the list of changes made within a salary month. Both fill their grid
 * through FillHistoryGrid; the window hides the kind and employee columns, and the monthly list
 * shows them. Picking a month in the list's toolbar selector stores the year and month, then
 * reloads the rows for that month's period.
 */
#include "screens/compliance/historyview.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "app/appglobals.h"
#include "app/customeditor.h"
#include "app/qtext.h"
#include "controls/exgrid.h"
#include "controls/toolbar.h"
#include "store/appdata.h"

// ShowRecordHistory hands the finished dialog to this hook and returns without exec; the dialog is
// a local there, so it is destroyed as soon as the hook returns and the hook must do all its work
// before returning.
std::function<void(QDialog*)> HistoryWindowHook;

namespace {

// A salary record is shown as the month it belongs to; any other kind is shown as its day.
QString RecordText(const TEditRecord& r) {
    return Q(r.Kind == hkSalary ? FormatDateTime("yyyy年M月分", r.Date) : FormatDateTime("yyyy/MM/dd", r.Date));
}

} // namespace

// Rewrites the whole grid, header included: ClearRows(0) empties every row before row 0 gets the
// captions and rows 1 onward get one record each.
void FillHistoryGrid(TExGrid* g, const std::vector<TEditRecord>& records, bool withRecord) {
    g->SetColCount(TFormEditHistory::ColCount);
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    // With no records the grid still has header plus one blank body row, so a list with zero
    // records has row count 2.
    g->SetRowCount(1 + std::max<int>(1, int(records.size())));
    g->Model()->ClearRows(0);
    g->SetDefaultRowHeight(26);
    // Both this array and the captions below are indexed in TCol order, so a new column needs an
    // entry in each.
    const int widths[] = {140, 90, 80, 120, 110, 64, 300, 300};
    for (int c = 0; c < TFormEditHistory::ColCount; ++c)
        g->SetColWidths(c, widths[c]);
    // The columns are hidden by zero width rather than removed, so every column index stays the
    // same for both callers.
    if (!withRecord) {
        g->SetColWidths(TFormEditHistory::colKind, 0);
        g->SetColWidths(TFormEditHistory::colEmployee, 0);
    }
    const char* heads[] = {"変更日時", "変更者", "区分", "従業員", "対象", "変更元", "変更前", "変更後"};
    for (int c = 0; c < TFormEditHistory::ColCount; ++c)
        g->SetCells(c, 0, heads[c]);
    // Employee names are loaded once per fill, and only when the employee column is visible;
    // operator[] on an ID missing from the list inserts an empty name, so such a row shows a blank
    // employee.
    std::map<int, QString> names;
    if (TAppData* data = AppData(); data && withRecord) {
        TEmployeeList employees;
        data->LoadEmployees(employees, {}, false);
        for (const auto& e : employees)
            names[e->ID] = Q(e->Name);
    }
    int row = 1;
    for (const TEditRecord& r : records) {
        g->SetCells(TFormEditHistory::colChanged, row, Q(FormatDateTime("yyyy/MM/dd HH:nn:ss", r.ChangedAt)));
        g->SetCells(TFormEditHistory::colUser, row, Q(r.User));
        g->SetCells(TFormEditHistory::colKind, row, Q(HistoryKindText(r.Kind)));
        g->SetCells(TFormEditHistory::colEmployee, row, r.EmployeeID > 0 ? names[r.EmployeeID] : QString());
        g->SetCells(TFormEditHistory::colRecord, row, RecordText(r));
        g->SetCells(TFormEditHistory::colOrigin, row, Q(EditOriginText(r.Origin)));
        // An empty old value marks a newly created record; the hints keep the raw values so the
        // full text can be read where the column cuts it off.
        g->SetCells(TFormEditHistory::colOld, row, r.Old.empty() ? QString("（新規）") : Q(r.Old));
        g->SetCells(TFormEditHistory::colNew, row, Q(r.New));
        g->Model()->SetHint(TFormEditHistory::colOld, row, Q(r.Old));
        g->Model()->SetHint(TFormEditHistory::colNew, row, Q(r.New));
        ++row;
    }
}

void ShowRecordHistory(QWidget* parent, THistoryKind kind, int employeeID, TDateTime date, const QString& title) {
    TAppData* data = AppData();
    if (!data) return;
    TAppData::THistoryFilter filter;
    filter.Kind = kind;
    filter.EmployeeID = employeeID;
    // DateOnly drops the time part, so the filter matches the record's day whatever time it was
    // saved with.
    filter.RecordDate = date.DateOnly();
    const std::vector<TEditRecord> records = data->LoadEditHistory(filter);
    QDialog dialog(parent);
    dialog.setObjectName("HistoryWindow");
    dialog.setWindowTitle("変更履歴  " + title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new TExGrid(&dialog);
    grid->setObjectName("HistoryGrid");
    grid->SetReadOnly(true);
    grid->SetRowSelect(true);
    FillHistoryGrid(grid, records, false);
    layout->addWidget(grid);
    auto* close = new QPushButton("閉じる", &dialog);
    close->setObjectName("ButtonClose");
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    dialog.resize(1000, 420);
    if (HistoryWindowHook) {
        HistoryWindowHook(&dialog);
        return;
    }
    dialog.exec();
}

// Puts the button at index 0 of the layout that holds the OK button, left of the buttons already
// there; if that layout is not a box layout, the button keeps its parent but is placed in no
// layout.
QPushButton* AddHistoryButton(TCustomEditor* editor, std::function<void()> show) {
    auto* button = new QPushButton("変更履歴", editor->ButtonOK()->parentWidget());
    button->setObjectName("ButtonHistory");
    button->setToolTip("この記録の変更履歴を表示します");
    button->setMinimumSize(110, 32);
    // Without auto-default a focused history button does not take the Enter key from the dialog's
    // default button.
    button->setAutoDefault(false);
    if (auto* bottom = qobject_cast<QBoxLayout*>(editor->ButtonOK()->parentWidget()->layout()))
        bottom->insertWidget(0, button);
    // The editor is the connection's context, so the slot is disconnected when the editor is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, editor, std::move(show));
    return button;
}

TFormEditHistory::TFormEditHistory(QWidget* parent) : TFormGridList(parent) {
    // The list opens on the salary month that contains today.
    SalaryMonthOf(Today(), FYear, FMonth);
}

void TFormEditHistory::InitChild() {
    SetTitleWithImage("変更履歴", "SUB_CHECK");
    FEnabledPrint = true;
    FEnabledExport = true;
}

void TFormEditHistory::InitToolBar() {
    FMonthSelector = new TPeriodSelector(psMonth, FToolBar);
    FMonthSelector->setObjectName("FMonthSelector");
    FMonthSelector->SetMenuRange(6);
    FMonthSelector->SetYearMonth(FYear, FMonth);
    // The new month is stored first because RefreshData loads the rows from FYear and FMonth.
    FMonthSelector->OnChange = [this](int year, int month) {
        SetYearMonth(year, month);
        RefreshData();
    };
    FMonthSelector->resize(180, TVTToolBar::kHeight);
    FToolBar->Insert(0, FMonthSelector);
    FToolBar->setVisible(true);
}

void TFormEditHistory::SetYearMonth(int AYear, int AMonth) {
    FYear = AYear;
    FMonth = AMonth;
    // The selector is null until InitToolBar runs, so the month can be set before the toolbar
    // exists.
    if (FMonthSelector) FMonthSelector->SetYearMonth(AYear, AMonth);
}

QString TFormEditHistory::GetPrintTitle() const {
    return QString("%1年%2月度 変更履歴").arg(FYear).arg(FMonth);
}

QString TFormEditHistory::GetPrintPeriod() const {
    const TPeriod p = ActiveCalcSetting().PeriodOfMonth(FYear, FMonth);
    return Q(FormatDateTime("yyyy年M月d日", p.Start) + "～" + FormatDateTime("yyyy年M月d日", p.End) + "に行われた変更");
}

// Loads the changes whose time falls in the salary period of the chosen month; without app data
// the grid still gets its header and one blank row.
void TFormEditHistory::LoadRows() {
    FRecords.clear();
    if (TAppData* data = AppData()) {
        const TPeriod p = data->Setting().PeriodOfMonth(FYear, FMonth);
        TAppData::THistoryFilter filter;
        filter.ChangedFrom = p.Start;
        filter.ChangedTo = p.End;
        FRecords = data->LoadEditHistory(filter);
    }
    FillHistoryGrid(FGrid, FRecords, true);
    // RowCount()-1 is the last body row, or the blank row when there are no records.
    RestoreSelection(FGrid->RowCount() - 1);
}
