/*
 * Builds the monthly check of one row per enrolled employee, with drivers first. LoadRows gathers
 * each driver's rule check and everyone's five-day paid-leave check into FRows. Each grid row
 * stores its index into FRows on the icon column, and RowData maps a grid row back to that entry.
 * The cell colours, the CSV fields and the double-click target all read through RowData. Row 0
 * holds the captions and row 1 the limits taken from the active calculation setting. A month
 * picked in the toolbar is stored first and then the rows are reloaded.
 */
#include "screens/compliance/workhourscheck.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>

#include "app/appglobals.h"
#include "app/navigation.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "controls/toolbar.h"
#include "domain/numfmt.h"
#include "screens/compliance/compliancelook.h"
#include "store/appdata.h"

// The result indexes Check.Levels and Check.FirstDays; the icon, name, paid-leave and notes
// columns map to -1 because they have no driver rule.
int DriverRuleOfColumn(int ACol) {
    switch (ACol) {
    case TFormWorkHoursCheck::colMonthRestraint:
        return drMonthRestraint;
    case TFormWorkHoursCheck::colYearRestraint:
        return drYearRestraint;
    case TFormWorkHoursCheck::colLongest:
        return drDayRestraint;
    case TFormWorkHoursCheck::colShortestRest:
        return drRest;
    case TFormWorkHoursCheck::colLongDays:
        return drLongDays;
    case TFormWorkHoursCheck::colHolidayWork:
        return drHolidayWork;
    case TFormWorkHoursCheck::colYearOvertime:
        return drYearOvertime;
    default:
        return -1;
    }
}

TFormWorkHoursCheck::TFormWorkHoursCheck(QWidget* parent) : TFormGridList(parent) {
    SalaryMonthOf(Today(), FYear, FMonth);
    // The hook is set in the constructor, so colours and alignment apply from the first paint.
    FGrid->OnGetCellParam = [this](TExGrid*, int c, int r, TCellParam& p) { GetCellParam(c, r, p); };
}

void TFormWorkHoursCheck::InitChild() {
    SetTitleWithImage("労働時間のチェック", "SUB_CHECK");
    FEnabledPrint = true;
    FEnabledExport = true;
    AddListAction("ActionTimeCards", "勤怠一覧", "選択した従業員の基準を超えた日の勤怠一覧を表示します", iiList,
                  [this] { OpenSelectedRow(); });
    AddListAction("ActionPaidLeaveRegister", "有給休暇管理簿", "年次有給休暇管理簿を表示します", iiCalendar, [this] {
        // With no employee row selected this passes 0, which the register takes as every enrolled
        // employee.
        if (const TRow* row = RowData(FGrid->Row()); Navigation().OnShowPaidLeaveRegister)
            Navigation().OnShowPaidLeaveRegister(row ? row->EmployeeID : 0);
    });
    AddListAction("ActionEditHistory", "変更履歴", "勤怠・給与・カレンダーの変更履歴を表示します", iiClock, [this] {
        if (Navigation().OnShowEditHistory) Navigation().OnShowEditHistory();
    });
    FGrid->OnSaveToCSVFields = [this](const TExGrid*, int c, int r, QStringList& fields) {
        return CsvFields(c, r, fields);
    };
}

bool TFormWorkHoursCheck::CsvFields(int ACol, int ARow, QStringList& AFields) const {
    const QString text = FGrid->Cells(ACol, ARow);
    // Header rows: the name column splits into a code header and the caption (empty over the
    // limits row). The day-count captions get "(日)". The paid-leave column splits into a days
    // column and a due-date column. Other header cells use the default.
    if (ARow < HeaderRows) {
        if (ACol == colName) AFields = {ARow == 0 ? "コード" : "", text};
        else if ((ACol == colLongDays || ACol == colHolidayWork) && ARow == 0) AFields = {text + "(日)"};
        else if (ACol == colPaidLeave) AFields = {ARow == 0 ? "有給休暇の取得日数" : text, ARow == 0 ? "取得期限" : ""};
        else return false;
        return true;
    }
    const TRow* row = RowData(ARow);
    if (!row) return false;
    switch (ACol) {
    case colName:
        AFields = {row->Code, text};
        return true;
    case colMonthRestraint:
        // A non-driver's "－" is exported as an empty field.
        AFields = {row->Driver ? text : QString()}; // "－": no driver
        return true;
    case colLongDays:
    case colHolidayWork: {
        // A count for a non-driver, or a count of zero, exports as an empty field; otherwise it
        // exports as a plain number without 日.
        const int days = !row->Driver ? 0 : ACol == colLongDays ? row->Check.LongDays : row->Check.HolidayWorks;
        AFields = {days > 0 ? QString::number(days) : QString()};
        return true;
    }
    case colPaidLeave:
        // The due date is exported only while days are still to be taken, matching the text
        // FillRow shows.
        if (!row->Leave.Applies) AFields = {"", ""};
        else
            AFields = {Q(FormatFloat("0.#", row->Leave.Taken)),
                       row->Leave.ToTake > 0 ? Q(FormatDateTime("yyyy/MM/dd", row->Leave.YearEnd)) : QString()};
        return true;
    default:
        return false;
    }
}

void TFormWorkHoursCheck::InitToolBar() {
    FMonthSelector = new TPeriodSelector(psMonth, FToolBar);
    FMonthSelector->setObjectName("FMonthSelector");
    FMonthSelector->SetMenuRange(6);
    FMonthSelector->SetYearMonth(FYear, FMonth);
    FMonthSelector->OnChange = [this](int year, int month) {
        SetYearMonth(year, month);
        RefreshData();
    };
    FMonthSelector->resize(180, TVTToolBar::kHeight);
    FToolBar->Insert(0, FMonthSelector);
    FToolBar->setVisible(true);
}

void TFormWorkHoursCheck::SetYearMonth(int AYear, int AMonth) {
    FYear = AYear;
    FMonth = AMonth;
    // The selector is null until InitToolBar runs, so the month can be set before it exists.
    if (FMonthSelector) FMonthSelector->SetYearMonth(AYear, AMonth);
}

QString TFormWorkHoursCheck::GetPrintTitle() const {
    return QString("%1年%2月度 労働時間のチェック").arg(FYear).arg(FMonth);
}

QString TFormWorkHoursCheck::GetPrintPeriod() const {
    const TPeriod p = ActiveCalcSetting().PeriodOfMonth(FYear, FMonth);
    return Q(FormatDateTime("yyyy年M月d日", p.Start) + "～" + FormatDateTime("yyyy年M月d日", p.End));
}

void TFormWorkHoursCheck::BuildColumns() {
    TExGrid* g = FGrid;
    const TCalcSetting& s = ActiveCalcSetting();
    const TDriverLimits& l = s.DriverLimits;
    g->SetColCount(ColCount);
    // ClearRows(0) also clears both header rows, which are written again below.
    g->SetRowCount(std::max(g->RowCount(), HeaderRows + 1));
    g->Model()->ClearRows(0);
    g->SetFixedRows(HeaderRows);
    g->SetFixedCols(2);
    g->SetDefaultRowHeight(28);
    g->SetDefaultColWidth(104);
    g->SetColWidths(colIcon, 28);
    g->SetColWidths(colName, 140);
    g->SetColWidths(colPaidLeave, 150);
    g->SetColWidths(colNotes, 420);
    // Limits are kept in minutes: 570 gives "9.5" and hours(570) gives "9.5時間".
    const auto number = [](int minutes) { return Q(FormatFloat(",0.##", minutes / 60.0)); };
    const auto hours = [&](int minutes) { return number(minutes) + "時間"; };
    // When the driver agreement is on, the month and year restraint headers show the agreement
    // limits marked "(協定)".
    const QString agreed = s.DriverAgreement ? "(協定)" : "";
    const struct {
        int Col;
        QString Caption, Limit;
    } heads[] = {
        {colName, "従業員名", ""},
        {colMonthRestraint, "月の拘束時間",
         hours(s.DriverAgreement ? l.MonthRestraintAgreement : l.MonthRestraint) + agreed},
        {colYearRestraint, "年の拘束時間",
         hours(s.DriverAgreement ? l.YearRestraintAgreement : l.YearRestraint) + agreed},
        {colLongest, "最長の拘束", hours(l.DayRestraint) + "(最大" + number(l.DayRestraintMax) + ")"},
        {colShortestRest, "最短の休息", hours(l.RestTarget) + "(最低" + number(l.RestMin) + ")"},
        {colLongDays, hours(l.LongDayRestraint) + "超の日", QString("週%1回まで").arg(l.LongDaysPerWeek)},
        {colHolidayWork, "休日労働", QString("%1日に1回").arg(l.HolidayWorkDays)},
        {colYearOvertime, "年の時間外労働", hours(l.YearOvertime)},
        {colPaidLeave, "有給休暇の取得", "年5日"},
        {colNotes, "注意事項", ""},
    };
    for (const auto& h : heads) {
        g->SetCells(h.Col, 0, h.Caption);
        g->SetCells(h.Col, 1, h.Limit);
    }
}

// Returns null for a header row, an out-of-range row, a row with no stored index (the blank row
// when nobody is listed), or an index outside FRows.
const TFormWorkHoursCheck::TRow* TFormWorkHoursCheck::RowData(int ARow) const {
    if (ARow < HeaderRows || ARow >= FGrid->RowCount()) return nullptr;
    const QVariant index = FGrid->Objects(colIcon, ARow);
    if (!index.isValid()) return nullptr;
    const int i = index.toInt();
    return i >= 0 && i < int(FRows.size()) ? &FRows[size_t(i)] : nullptr;
}

// A linear scan over the body rows; -1 when the employee has no row.
int TFormWorkHoursCheck::RowOfEmployee(int AEmployeeID) const {
    for (int r = HeaderRows; r < FGrid->RowCount(); ++r)
        if (const TRow* row = RowData(r); row && row->EmployeeID == AEmployeeID) return r;
    return -1;
}

void TFormWorkHoursCheck::LoadRows() {
    TAppData* data = AppData();
    FRows.clear();
    FGrid->Model()->ClearRows(HeaderRows);
    if (!data) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TEmployeeList employees;
    data->LoadEmployees(employees, TEmployeeFilter::Enrolled, false);
    const TPeriod month = data->Setting().PeriodOfMonth(FYear, FMonth);
    // The 5-day rule as of today in the running month, as of the month's last day in one gone by.
    const TDateTime leaveDay = std::min(Today(), month.End);
    // Drivers first, in list order.
    std::stable_partition(employees.begin(), employees.end(), [](const auto& e) { return e->IsDriver; });
    std::vector<int> drivers;
    for (const auto& e : employees)
        if (e->IsDriver) drivers.push_back(e->ID);
    // checks follows the order of drivers; because drivers come first in employees, checks[i] is
    // the entry for employees[i] for every driver.
    std::vector<TDriverCheck> checks = data->CheckDrivers(drivers, FYear, FMonth);
    std::vector<const TEmployee*> all;
    for (const auto& e : employees)
        all.push_back(e.get());
    // leave follows employees one to one, so leave[i] belongs to employees[i] for everyone.
    std::vector<TFiveDayCheck> leave = data->CheckFiveDayRules(all, leaveDay);
    for (size_t i = 0; i < employees.size(); ++i) {
        const auto& e = employees[i];
        TRow row;
        row.EmployeeID = e->ID;
        row.Code = Q(e->Code);
        row.Driver = e->IsDriver;
        if (e->IsDriver) row.Check = std::move(checks[i]); // the drivers come first
        row.Leave = std::move(leave[i]);
        FRows.push_back(std::move(row));
    }
    // Keeps one blank body row when nobody is listed.
    FGrid->SetRowCount(HeaderRows + std::max<int>(1, int(FRows.size())));
    FGrid->Model()->ClearRows(HeaderRows);
    for (size_t i = 0; i < FRows.size(); ++i)
        FillRow(HeaderRows + int(i), FRows[i], Q(employees[i]->Name));
    int broken = 0, near = 0;
    for (const TRow& r : FRows) {
        // Each employee is counted once, at their worst level across driver rules and the five-day
        // rule.
        const TRuleLevel level = std::max(r.Driver ? r.Check.Worst() : rlOK, r.Leave.Level);
        broken += level == rlBroken;
        near += level == rlNear;
    }
    // An empty text clears the warning.
    SetWarning(broken + near > 0 ? QString("基準を超えた従業員: %1人、基準に近い従業員: %2人").arg(broken).arg(near)
                                 : QString());
    QApplication::restoreOverrideCursor();
    RestoreSelection(HeaderRows + int(FRows.size()) - 1);
}

void TFormWorkHoursCheck::FillRow(int ARow, const TRow& r, const QString& AName) {
    TExGrid* g = FGrid;
    g->SetCells(colIcon, ARow, QString::number(iiEmployee));
    // The index is r's position in FRows, so r must refer to an element of FRows; the icon cell's
    // text is the image number drawn by cdsImage.
    g->SetObjects(colIcon, ARow, int(&r - FRows.data()));
    g->SetCells(colName, ARow, AName);
    QStringList notes;
    if (r.Driver) {
        const TDriverCheck& c = r.Check;
        // The longest restraint is taken over all days; the cell is left blank when there are no
        // days.
        int longest = 0;
        for (const TDriverDay& d : c.Days)
            longest = std::max(longest, d.Restraint);
        g->SetCells(colMonthRestraint, ARow, Q(DriverHoursText(c.MonthRestraint)));
        g->SetCells(colYearRestraint, ARow, Q(DriverHoursText(c.YearRestraint)));
        g->SetCells(colLongest, ARow, c.Days.empty() ? QString() : Q(DriverHoursText(longest)));
        g->SetCells(colShortestRest, ARow, Q(DriverHoursText(c.ShortestRest)));
        g->SetCells(colLongDays, ARow, c.LongDays > 0 ? QString("%1日").arg(c.LongDays) : QString());
        g->SetCells(colHolidayWork, ARow, c.HolidayWorks > 0 ? QString("%1日").arg(c.HolidayWorks) : QString());
        g->SetCells(colYearOvertime, ARow, Q(DriverHoursText(c.YearOvertime)));
        for (const TDriverFinding& f : c.Findings)
            notes << Q(FormatDateTime("M/d ", f.Date) + f.Text);
    } else {
        // A non-driver gets "－" only in the month restraint column; the other driver columns stay
        // empty.
        g->SetCells(colMonthRestraint, ARow, "－");
    }
    if (r.Leave.Applies) {
        const QString taken = Q(FormatFloat("0.#", r.Leave.Taken));
        // A ToTake of zero or less reads as taken in full; otherwise the row shows the days taken
        // and the date they are due by.
        g->SetCells(colPaidLeave, ARow,
                    r.Leave.ToTake <= 0
                        ? QString("%1日取得済").arg(taken)
                        : QString("%1日取得 %2まで").arg(taken, Q(FormatDateTime("M/d", r.Leave.YearEnd))));
        if (!r.Leave.Text.empty()) notes << Q(r.Leave.Text);
    }
    // With three notes the cell shows the first note followed by "ほか2件"; the hint always holds
    // every note, one per line.
    g->SetCells(colNotes, ARow,
                notes.isEmpty()     ? QString()
                : notes.size() == 1 ? notes[0]
                                    : QString("%1 ほか%2件").arg(notes[0]).arg(notes.size() - 1));
    g->Model()->SetHint(colNotes, ARow, notes.join("\n"));
}

// The paid-leave column takes the leave level, and the notes column takes the worst level in the
// row. A driver column takes its rule's level; it is OK for a non-driver or a column with no rule.
TRuleLevel TFormWorkHoursCheck::CellLevel(int ACol, int ARow) const {
    const TRow* r = RowData(ARow);
    if (!r) return rlOK;
    if (ACol == colPaidLeave) return r->Leave.Level;
    if (ACol == colNotes) return std::max(r->Driver ? r->Check.Worst() : rlOK, r->Leave.Level);
    const int rule = DriverRuleOfColumn(ACol);
    return rule >= 0 && r->Driver ? r->Check.Levels[size_t(rule)] : rlOK;
}

void TFormWorkHoursCheck::GetCellParam(int ACol, int ARow, TCellParam& p) const {
    // Header rows are only centred and are never coloured.
    if (ARow < HeaderRows) {
        p.Alignment = Qt::AlignHCenter;
        return;
    }
    if (ACol == colIcon) {
        p.DrawStyle = cdsImage;
        return;
    }
    // Figures are right-aligned and the paid-leave text centred; the name and notes keep their
    // default alignment.
    if (ACol > colName && ACol != colNotes) p.Alignment = ACol == colPaidLeave ? Qt::AlignHCenter : Qt::AlignRight;
    ApplyLevelColors(p, CellLevel(ACol, ARow));
}

// A non-driver has no day to open. A column with a rule uses that rule's first day when it is set.
// Anything else falls back to the first broken finding and then the first near one, each in
// Findings order; an empty date means none.
TDateTime TFormWorkHoursCheck::DayToOpen(int ACol, int ARow) const {
    const TRow* r = RowData(ARow);
    if (!r || !r->Driver) return {};
    const int rule = DriverRuleOfColumn(ACol);
    if (rule >= 0 && r->Check.FirstDays[size_t(rule)] != TDateTime()) return r->Check.FirstDays[size_t(rule)];
    // Elsewhere: the first day that broke a rule, else the first that came near.
    for (TRuleLevel level : {rlBroken, rlNear})
        for (const TDriverFinding& f : r->Check.Findings)
            if (f.Level == level) return f.Date;
    return {};
}

void TFormWorkHoursCheck::OpenSelectedRow() {
    const TRow* r = RowData(FGrid->Row());
    if (!r) return;
    TNavigation& nav = Navigation();
    // The paid-leave column, or any non-driver's row, opens the paid-leave register instead of the
    // time cards.
    if (FGrid->Col() == colPaidLeave || !r->Driver) {
        if (nav.OnShowPaidLeaveRegister) nav.OnShowPaidLeaveRegister(r->EmployeeID);
        return;
    }
    TDateTime day = DayToOpen(FGrid->Col(), FGrid->Row());
    // With no day to open, the time cards open at the start of the salary month.
    if (day == TDateTime()) day = ActiveCalcSetting().PeriodOfMonth(FYear, FMonth).Start;
    if (nav.OnShowTimeCardsOfDay) nav.OnShowTimeCardsOfDay(r->EmployeeID, day);
}
