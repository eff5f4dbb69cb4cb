#include "screens/timecards/timecardlistbymonth.h"

#include <QAction>
#include <QPalette>
#include <unordered_map>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"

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
    TQuery totals = data->SelectTimeCardTotalsByEmployee(FPeriod.Start, FPeriod.End);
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
