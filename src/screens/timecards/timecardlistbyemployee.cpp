#include "screens/timecards/timecardlistbyemployee.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "controls/toolbar.h"
#include "domain/numfmt.h"

namespace {

QPointer<TFormTimeCardListByEmployee> GByEmployee;

} // namespace

TFormTimeCardListByEmployee* TimeCardListByEmployee() {
    return GByEmployee.data();
}

TFormTimeCardListByEmployee::TFormTimeCardListByEmployee(QWidget* parent) : TFormTimeCardList(parent) {
    const TDateTime today = Today();
    FYear = YearOf(today);
    FMonth = MonthOf(today);
    FPopupTerm = new QMenu(this);
    FPopupTerm->setObjectName("PopupTerm");
    FPopupTerm->addAction("月を選択");
    GByEmployee = this;
}

TFormTimeCardListByEmployee::~TFormTimeCardListByEmployee() = default;

void TFormTimeCardListByEmployee::InitChild() {
    TFormTimeCardList::InitChild();
    SetTitleImage("SUB_EMPLOYEE");
}

void TFormTimeCardListByEmployee::InitToolBar() {
    FMonthSelector = new TVTImageButton(FToolBar);
    FMonthSelector->setObjectName("FMonthSelector");
    FMonthSelector->SetAlignment(Qt::AlignHCenter);
    if (const TResourceModule* module = ResourceModule()) {
        FMonthSelector->SetImages(&module->ImageListAppMenuLight);
        FMonthSelector->SetByIndex(isLeft, iiLeft);
        FMonthSelector->SetByIndex(isRight, iiRight);
    }
    // The arrows sit in the middle of their square ends, so that the month reads centred between them.
    for (TVTImageSide side : {isLeft, isRight})
        if (QLabel* label = FMonthSelector->ImageLabel(side)) label->setAlignment(Qt::AlignCenter);
    if (const TKestDriverStyle* st = KestDriverStyle()) FMonthSelector->SetFocusColor(ToQColor(st->FSubMenuFocusColor));
    FMonthSelector->SetDropdownMenu(FPopupTerm);
    FMonthSelector->SetDropdownPos(dpFull);
    FMonthSelector->OnLeftClick = [this] {
        const TDateTime previous = IncMonth(EncodeDate(FYear, FMonth, 1), -1);
        ChangeMonth(YearOf(previous), MonthOf(previous));
    };
    FMonthSelector->OnRightClick = [this] {
        const TDateTime next = IncMonth(EncodeDate(FYear, FMonth, 1), 1);
        ChangeMonth(YearOf(next), MonthOf(next));
    };
    FMonthSelector->resize(180, TVTToolBar::kHeight);
    FToolBar->Insert(0, FMonthSelector);
    FToolBar->setVisible(true);
    FillMonthSelector();
}

void TFormTimeCardListByEmployee::FillMonthSelector() {
    if (!FMonthSelector) return;
    FMonthSelector->SetCaption(QString("%1年%2月").arg(FYear).arg(FMonth));
    FPopupTerm->clear();
    const TDateTime shown = EncodeDate(FYear, FMonth, 1);
    const TResourceModule* module = ResourceModule();
    for (int offset = -6; offset <= 6; ++offset) {
        const TDateTime month = IncMonth(shown, offset);
        if (offset == 0) FPopupTerm->addSeparator();
        QAction* item = FPopupTerm->addAction(Q(FormatDateTime("yyyy年M月", month)));
        if (module) item->setIcon(module->ImageListAppMenuLight.Icon(iiMonth));
        const int y = YearOf(month), m = MonthOf(month);
        connect(item, &QAction::triggered, this, [this, y, m] { Guarded([this, y, m] { ChangeMonth(y, m); }); });
        if (offset == 0) FPopupTerm->addSeparator();
    }
}

void TFormTimeCardListByEmployee::SetYearMonth(int AYear, int AMonth) {
    if (AYear * 100 + AMonth == FYear * 100 + FMonth) return;
    FYear = AYear;
    FMonth = AMonth;
    FillMonthSelector();
}

void TFormTimeCardListByEmployee::ChangeMonth(int AYear, int AMonth) {
    SetYearMonth(AYear, AMonth);
    RefreshData();
}

int TFormTimeCardListByEmployee::GetSelectedEmployeeID() const {
    return FEmployeeID;
}

TDateTime TFormTimeCardListByEmployee::GetSelectedDate() const {
    const int row = FGrid->Row();
    if (row < HeaderRows) return TDateTime();
    return TDateTime::FromDays(FGrid->Objects(FDateCol, row).toInt());
}

QString TFormTimeCardListByEmployee::GetPrintTitle() const {
    return QString("%1年%2月度勤怠表  %3").arg(FYear).arg(FMonth).arg(GetTitle());
}

void TFormTimeCardListByEmployee::BuildColumns() {
    TFormTimeCardList::BuildColumns();
    FGrid->SetCells(1, 2, "日");
    FGrid->SetCells(2, 2, "曜");
    FGrid->SetCells(3, 2, "種別");
    const int widths[] = {28, 40, 28, 64, 88, 88};
    for (int c = 0; c < 6; ++c)
        FGrid->SetColWidths(c, widths[c]);
    FGrid->SetFixedCols(3);
}

void TFormTimeCardListByEmployee::GetCellParam(int ACol, int ARow, TCellParam& p) {
    TFormTimeCardList::GetCellParam(ACol, ARow, p);
    if (ARow < HeaderRows) return;
    if (ACol <= 2 && !SelectionPainted(p)) {
        const int weekday = FGrid->Objects(FWeekCol, ARow).toInt();
        if (weekday == 1) p.TextColor = Qt::red;
        if (weekday == 7) p.TextColor = Qt::blue;
    }
}

void TFormTimeCardListByEmployee::LoadRows() {
    TAppData* data = AppData();
    if (!data) return;
    const TCalcSetting& s = data->Setting();
    TEmployee employee;
    data->LoadEmployee(FEmployeeID, employee);
    SetTitleWithImage(Q(employee.Name), "SUB_EMPLOYEE");

    FPeriod = s.PeriodOfMonth(FYear, FMonth);
    data->LoadCalendarItems(FPeriod.Start, FPeriod.End, FCalendar);
    data->LoadTimeCards(FEmployeeID, FPeriod.Start, FPeriod.End, FTimeCards);
    std::map<int, TTimeCard*> cards;
    for (const auto& card : FTimeCards)
        cards[card->Date.DayNumber()] = card.get();

    const int first = FPeriod.Start.DayNumber(), last = FPeriod.End.DayNumber();
    const int totalRow = HeaderRows + (last - first + 1);
    FGrid->SetRowCount(std::max(totalRow + 1, HeaderRows + 1));
    FGrid->Model()->ClearRows(HeaderRows);
    int row = HeaderRows;
    for (int day = first; day <= last; ++day, ++row) {
        const TDateTime date = TDateTime::FromDays(day);
        const bool monthStart = day == first || DayOf(date) == 1;
        FGrid->SetCells(1, row, Q(FormatDateTime(monthStart ? "M/d" : "d", date)));
        FGrid->SetObjects(FDateCol, row, day);
        auto found = cards.find(day);
        TTimeCard* card = found != cards.end() ? found->second : nullptr;
        SetRowTimeCard(row, card);
        FGrid->SetCells(0, row, card && card->Status != dsEditing ? "29" : "3");
        FGrid->SetCells(2, row, Q(FormatDateTime("ddd", date)));
        FGrid->SetObjects(FWeekCol, row, DayOfWeek(date));

        auto entry = FCalendar.find(day);
        const TCalendarItem* item = entry != FCalendar.end() ? entry->second.get() : nullptr;
        TBusinessKind kind = DayOfWeek(date) == s.LegalHoliday ? bkLegalHoliday : bkNormal;
        int scheduled = employee.RegularMinutes > 0 ? employee.RegularMinutes : s.RegularMinutes;
        if (card) {
            kind = card->BusinessKind;
            scheduled = card->RegularMinutes;
        } else if (item) {
            kind = item->BusinessKind;
            scheduled = item->RegularMinutes;
        }
        SetKindCell(row, kind);
        FGrid->SetCells(13, row, kind == bkNormal ? ScheduledText(scheduled) : QString());
        ShowTimeCardRow(row);
    }
    FGrid->SetCells(1, totalRow, "合計");
    RestoreSelection(totalRow - 1);
    ShowTotals();
}

void TFormTimeCardListByEmployee::ShowTotals() {
    TAppData* data = AppData();
    if (!data) return;
    const int row = FGrid->RowCount() - 1;
    const TQuery totals = data->SelectTimeCardTotals(FEmployeeID, FPeriod.Start, FPeriod.End);
    if (totals.Eof()) return;
    auto days = [&](const char* field) { return Q(FormatFloat("0.#", totals.AsFloat(field))); };
    FGrid->SetCells(3, row, Q(FormatFloat("出0.#", totals.AsFloat("workDays"))));
    FGrid->SetCells(4, row, QString("欠%1 有%2").arg(days("absence"), days("paidHoliday")));
    FGrid->SetCells(5, row, QString("特%1 代%2").arg(days("specialHoliday"), days("substituteHoliday")));
    ShowTotalColumns(row, totals);
}
