#include "screens/timecards/timecardlistbymonth.h"

#include <QAction>
#include <QPalette>
#include <unordered_map>

#include "app/appglobals.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TFormTimeCardListByMonth::TFormTimeCardListByMonth(QWidget* parent) : TFormTimeCardList(parent) {
    FNameColumn = true;
    FKindColoured = false;
}

void TFormTimeCardListByMonth::InitChild() {
    TFormTimeCardList::InitChild();
    FActionEdit->setVisible(false);
    FActionDel->setVisible(false);
    FActionShowList->setVisible(true);
    // The screen's own picture; a new month changes only the title's text.
    SetTitleImage("SUB_MONTH");
}

void TFormTimeCardListByMonth::SetMonthDate(TDateTime AValue) {
    FMonthDate = AValue;
    SetTitle(Q(FormatDateTime("yyyy年M月", FMonthDate)));
}

QString TFormTimeCardListByMonth::GetPrintTitle() const {
    return Q(FormatDateTime("yyyy年M月度", FMonthDate)) + " 勤怠集計表";
}

void TFormTimeCardListByMonth::BuildColumns() {
    TFormTimeCardList::BuildColumns();
    BuildNameColumns();
    FGrid->SetCells(3, 2, QString());
    FGrid->SetCells(4, 2, "出勤欠勤");
    FGrid->SetCells(5, 2, "休暇");
    FGrid->SetColWidths(3, 0);
    FGrid->SetColWidths(4, 100);
    FGrid->SetColWidths(5, 100);
    FGrid->SetFixedCols(4);
}

void TFormTimeCardListByMonth::GetCellParam(int ACol, int ARow, TCellParam& p) {
    TFormTimeCardList::GetCellParam(ACol, ARow, p);
    if (ARow < HeaderRows) return;
    // Rows hold totals, not cards: the normal text colour.
    if (ACol >= 3 && !SelectionPainted(p)) p.TextColor = FGrid->palette().color(QPalette::Text);
}

void TFormTimeCardListByMonth::LoadRows() {
    TAppData* data = AppData();
    if (!data) return;
    const TEmployeeList employees = LoadEnrolledRows();
    FPeriod = data->Setting().PeriodOfMonth(YearOf(FMonthDate), MonthOf(FMonthDate));
    FTimeCards.clear();
    TQuery totals =
        data->Select("SELECT employeeId,TOTAL(break_normal) AS break_normal,TOTAL(break_afterMidnight) AS "
                     "break_afterMidnight,TOTAL(break_Midnight1) AS break_midnight1,TOTAL(break_Midnight2) AS "
                     "break_midnight2,TOTAL(activeMinutes) AS activeMinutes,TOTAL(regularMinutes) AS "
                     "regularMinutes,TOTAL(lateComingMinutes) AS lateComingMinutes, TOTAL(leaveEarlyMinutes) AS "
                     "leaveEarlyMinutes,TOTAL(work_normal) AS work_normal,TOTAL(work_overInLegal) AS "
                     "work_overInLegal,TOTAL(work_overDay) AS work_overDay,TOTAL(work_overWeek) AS "
                     "work_overWeek,TOTAL(work_overMonth) AS work_overMonth,TOTAL(work_legalHoliday) AS "
                     "work_legalHoliday,TOTAL(work_midnight) AS work_midnight,TOTAL(work_holidayMidnight) AS "
                     "work_holidayMidnight,TOTAL(CASE WHEN businessKind=3 THEN DayRate ELSE 0 END) AS "
                     "paidHoliday,TOTAL(CASE WHEN businessKind=4 THEN DayRate ELSE 0 END) AS "
                     "specialHoliday,TOTAL(CASE WHEN businessKind=5 THEN DayRate ELSE 0 END) AS "
                     "substituteHoliday,TOTAL(CASE WHEN businessKind=6 THEN DayRate ELSE 0 END) AS "
                     "absence,TOTAL(CASE WHEN businessKind IN (0,1,2) THEN DayRate ELSE 0 END) + TOTAL(CASE WHEN "
                     "businessKind in (3,4,5) AND DayRate<1 THEN DayRate ELSE 0 END) AS workDays\r\n"
                     "FROM timecards\r\n"
                     "WHERE companyId=? AND date BETWEEN ? AND ? AND deleted=0\r\n"
                     "GROUP BY employeeId",
                     {data->CompanyID(), SqlDate(FPeriod.Start), SqlDate(FPeriod.End)});
    std::unordered_map<int, size_t> rowOf;
    size_t index = 0;
    for (totals.First(); !totals.Eof(); totals.Next(), ++index)
        rowOf[totals.AsInteger("employeeId")] = index;

    int row = HeaderRows;
    for (const auto& employee : employees) {
        StartEmployeeRow(row, *employee, "2");
        auto found = rowOf.find(employee->ID);
        if (found != rowOf.end()) {
            totals.First();
            for (size_t i = 0; i < found->second; ++i)
                totals.Next();
            QString attendance = Q(FormatFloat("出0.#", totals.AsFloat("workDays")));
            if (totals.AsFloat("absence") > 0) attendance += " " + Q(FormatFloat("欠0.#", totals.AsFloat("absence")));
            FGrid->SetCells(4, row, attendance);
            QStringList leave;
            for (auto [field, pattern] : {std::pair{"paidHoliday", "有0.#"}, std::pair{"specialHoliday", "特0.#"},
                                          std::pair{"substituteHoliday", "代0.#"}})
                if (totals.AsFloat(field) > 0) leave << Q(FormatFloat(pattern, totals.AsFloat(field)));
            FGrid->SetCells(5, row, leave.join(" "));
            ShowTotalColumns(row, totals);
        }
        ++row;
    }
    RestoreSelection(row - 1);
}
