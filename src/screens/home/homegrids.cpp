// The home screen's two overviews: their filling from the data file and how their cells look.

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <map>

#include "app/appglobals.h"
#include "app/color.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "screens/home/formhome.h"
#include "screens/compliance/compliancesummary.h"
#include "store/appdata.h"

namespace {

// Column 0 holds the employee icon and the ID object, column 1 the name, and the day or month
// columns start at FirstDataCol.
constexpr int kNameCol = 1;
// Every day or month column of both grids gets this width in SizeColumns.
constexpr int kDayColWidth = 80;

// A day cell's value: the card's status and business kind.
int CardValue(const TCardMark& m) {
    // Packs status and kind into one int as status times ten, plus kind, plus ten, so kinds must
    // stay below 10. Example: status 1 and kind 3 give 10 + 3 + 10 = 23. KindOfValue then gives
    // (23 - 10) % 10 = 3 and StatusOfValue gives (23 - 10) / 10 = 1.
    return int(m.Status) * 10 + int(m.BusinessKind) + 10;
}
TBusinessKind KindOfValue(int value) {
    return TBusinessKind((value - 10) % 10);
}
TDataStatus StatusOfValue(int value) {
    return TDataStatus((value - 10) / 10);
}

// A card's text: "入力済" for a day of work, else the kind's short name, with "半" for half a day.
QString CardText(const TCardMark& m) {
    // Every kind ordered at or before bkScheduledHoliday, that one included, shows 入力済; later
    // kinds show their short name.
    if (m.BusinessKind <= bkScheduledHoliday) return "入力済";
    // A day rate below 1 adds 半; for example a paid holiday taken at rate 0.5 reads as its short
    // name followed by 半.
    return Q(BusinessKindText(m.BusinessKind, true)) + (m.DayRate < 1 ? "半" : "");
}

// Reads one colour member of the current style through a pointer to member. With no style it gives
// an invalid QColor, which PaintInside treats as no colour.
QColor StyleColor(TColor TKestDriverStyle::*field) {
    const TKestDriverStyle* style = KestDriverStyle();
    return style ? ToQColor(style->*field) : QColor();
}

// The colour a business kind gives a cell; invalid for a day of normal business.
QColor KindColor(TBusinessKind kind, bool withLeave) {
    switch (kind) {
    case bkLegalHoliday:
        return StyleColor(&TKestDriverStyle::FCalendarLegalHolidayBackColor);
    case bkScheduledHoliday:
        return StyleColor(&TKestDriverStyle::FCalendarScheduledHolidayBackColor);
    case bkPaidHoliday:
        return StyleColor(&TKestDriverStyle::FPaidHolidayBackColor);
    case bkSpecialHoliday:
        return withLeave ? StyleColor(&TKestDriverStyle::FSpecialHolidayBackColor) : QColor();
    case bkSubstituteHoliday:
        return withLeave ? StyleColor(&TKestDriverStyle::FSubstituteHolidayBackColor) : QColor();
    case bkAbsence:
        return withLeave ? StyleColor(&TKestDriverStyle::FAbsenceBackColor) : QColor();
    default:
        return QColor();
    }
}

// A coloured cell is drawn 2 pixels inside its borders.
void PaintInside(TCellParam& p, const QColor& color) {
    if (!color.isValid()) return;
    p.BorderWidth = 2;
    // The cell's former background becomes a 2-pixel border and the kind's colour fills the
    // inside, so the grid's normal cell colour frames the coloured area.
    p.BorderColor = p.BackColor;
    p.BackColor = color;
}

// Remembers a grid's current cell over a refill: the column while it is still a data column, else the last;
// the row while it is still a data row.
struct TCurrentCell {
    // Captured before the refill clears the grid and applied after it, keeping the user on the
    // same place when possible.
    int Col, Row;
    explicit TCurrentCell(const TExGrid* g) : Col(g->Col()), Row(g->Row()) {}
    void Restore(TExGrid* g) const {
        // Example: with 14 day columns (ColCount 16), a former column 20 falls back to 15, the
        // newest day. A former row beyond the new row count returns to the first data row.
        const int col = Col >= g->FixedCols() && Col < g->ColCount() ? Col : g->ColCount() - 1;
        const int row = Row >= g->FixedRows() && Row < g->RowCount() ? Row : g->FixedRows();
        g->SetCell(col, row);
    }
};

void SizeColumns(TExGrid* g, int dataCols) {
    // The column count is set before the widths, so every index set below exists.
    g->SetColCount(TFormHome::FirstDataCol + dataCols);
    g->SetColWidths(0, 28);
    g->SetColWidths(kNameCol, 134);
    for (int c = TFormHome::FirstDataCol; c < g->ColCount(); ++c)
        g->SetColWidths(c, kDayColWidth);
}

// One row per enrolled employee (one empty row when there are none): the ID as column 0's object, the name.
void FillEmployeeRows(TExGrid* g, const TEmployeeList& employees) {
    // At least one data row is kept even with no employees. That row has no ID object, which
    // CardCell and SalaryCell use to reject it.
    g->SetRowCount(g->FixedRows() + std::max<int>(1, int(employees.size())));
    for (size_t i = 0; i < employees.size(); ++i) {
        const int row = g->FixedRows() + int(i);
        // The fill loops and CardCell/SalaryCell read this ID back to match marks and to open
        // editors.
        g->SetObjects(0, row, employees[i]->ID);
        g->SetCells(kNameCol, row, Q(employees[i]->Name));
    }
}

} // namespace

void TFormHome::RefreshData() {
    // When no data file is open, only the base refresh and the title run; the labels and grids
    // keep their earlier contents.
    TFormCustomChild::RefreshData();
    SetTitleWithImage("ホーム", "SUB_HOME");
    TAppData* data = AppData();
    if (!data) return;
    const TDateTime today = TodayShown();
    TBusinessKindMap kinds;
    // Business kinds are loaded for today alone, to name today's kind beside the date.
    data->LoadBusinessKinds(today, today, kinds, 0);
    LabelCompanyName->setText(Q(data->Company().Name));
    LabelToday->setText(Q(FormatDateTime("yyyy年M月d日 (dddd) ", today)) + "  " +
                        Q(BusinessKindText(kinds[today.DayNumber()])));
    // Both current cells are recorded before the refill, so a refresh after an edit returns to the
    // same cell while it still exists.
    const TCurrentCell cardCell(FTimeCardGrid), salaryCell(FSalaryGrid);
    FillTimeCardGrid();
    FillSalaryGrid();
    cardCell.Restore(FTimeCardGrid);
    salaryCell.Restore(FSalaryGrid);
    // Heights are fitted after filling because they depend on the new row and column counts.
    FitGridHeights();
    SetWarning(ComplianceLine(SummarizeCompliance(*data, today)));
    // Each refresh scrolls the screen back to the top.
    SCBoxMain->verticalScrollBar()->setValue(0);
    ShowRevisionCandidates();
}

// 随時改定: the employees whose fixed pay changed and whose three months since differ by two grades or more.
void TFormHome::ShowRevisionCandidates() {
    // The window runs from 14 months before the current year-month up to it.
    const int now = YearMonthOf(TodayShown());
    QStringList names;
    for (const auto& [name, c] : AppData()->LoadRevisionCandidates(AddMonths(now, -14), now))
        names << Q(name) + QString("(%1分から %2円)")
                               .arg(Q(YearMonthText(c.Proposed.FromMonth)))
                               .arg(Q(FormatFloat(",0", c.Proposed.Health)));
    SetWarning(names.isEmpty() ? QString()
                               : "随時改定の候補: " + names.join("、") + " ― 標準報酬月額の算定で確認してください");
}

// Builds the header rows from the chosen number of days ending on TodayShown, one row per enrolled
// employee, then writes each card found for an employee and a day into the matching cell.
void TFormHome::FillTimeCardGrid() {
    TAppData& data = *AppData();
    const TLocalSetting* local = LocalSetting();
    // The number of days comes from the local setting, or from its default when settings are
    // unavailable.
    const int days = local ? local->Read(LocalKeys::Home::TimeCardDays) : LocalKeys::Home::TimeCardDays.Default;
    // The first column lies days - 1 days before today, so the last column is today. Example: 7
    // days with today on the 10th gives columns from the 4th to the 10th.
    const TDateTime first = TodayShown().AddDays(1 - days);
    TExGrid* g = FTimeCardGrid;
    g->Clear(false);
    SizeColumns(g, days);
    TBusinessKindMap kinds;
    data.LoadBusinessKinds(first, TodayShown(), kinds, 0);
    for (int i = 0; i < days; ++i) {
        const int col = FirstDataCol + i;
        const TDateTime day = first.AddDays(i);
        // The month is shown on the first column and on each 1st. For example, starting on the
        // 30th of a 31-day month the headers read 30th with its month, 31日, the 1st with the next
        // month, 2日.
        const bool showMonth = i == 0 || DayOf(day) == 1;
        g->SetCells(col, 0, Q(FormatDateTime(showMonth ? "M月d日" : "d日", day)));
        // Row 0's object is the day number that cards are matched against and that CardCell turns
        // back into a date.
        g->SetObjects(col, 0, day.DayNumber());
        g->SetCells(col, 1, Q(ShortDayName(DayOfWeek(day))));
        // The weekday object is what TimeCardCellParam reads to draw 1 in red and 7 in blue.
        g->SetObjects(col, 1, DayOfWeek(day));
        g->SetCells(col, 2, Q(BusinessKindText(kinds[day.DayNumber()])));
        g->SetObjects(col, 2, int(kinds[day.DayNumber()]));
    }
    g->SetCells(kNameCol, 2, "従業員名");
    TEmployeeList employees;
    data.LoadEmployees(employees, TEmployeeFilter::Enrolled, false);
    FillEmployeeRows(g, employees);
    // Cards are indexed by employee and day number. The map holds pointers into marks, which lives
    // until the function ends.
    std::map<std::pair<int, int>, const TCardMark*> cards;
    const std::vector<TCardMark> marks = data.LoadCardMarks(first);
    for (const TCardMark& m : marks)
        cards[{m.EmployeeID, m.Day}] = &m;
    // Only rows that hold an employee are scanned, so with no employees the loop never runs and
    // the placeholder row stays empty.
    for (int row = CardHeaderRows; row < CardHeaderRows + int(employees.size()); ++row)
        for (int col = FirstDataCol; col < g->ColCount(); ++col) {
            const auto it = cards.find({g->Objects(0, row).toInt(), g->Objects(col, 0).toInt()});
            if (it == cards.end()) continue;
            g->SetCells(col, row, CardText(*it->second));
            g->SetObjects(col, row, CardValue(*it->second));
        }
}

void TFormHome::FillSalaryGrid() {
    TAppData& data = *AppData();
    const TLocalSetting* local = LocalSetting();
    const int months = local ? local->Read(LocalKeys::Home::SalaryMonths) : LocalKeys::Home::SalaryMonths.Default;
    const TDateTime today = TodayShown();
    // The first column is months - 1 months before the first of the current month. Example: 6
    // months with today in March gives October of the previous year through March.
    const TDateTime first = IncMonth(EncodeDate(YearOf(today), MonthOf(today), 1), 1 - months);
    TExGrid* g = FSalaryGrid;
    g->Clear(false);
    SizeColumns(g, months);
    // Header row height of 44 pixels leaves room for the two-line year and month headers.
    g->SetRowHeights(0, 44);
    for (int i = 0; i < months; ++i) {
        const int col = FirstDataCol + i;
        const TDateTime month = IncMonth(first, i);
        // The year is shown on the first column and on each January.
        const bool showYear = i == 0 || MonthOf(month) == 1;
        // The \r\n splits year and month onto two lines, which SalaryCellParam's MultiLine setting
        // draws.
        g->SetCells(col, 0, Q(FormatDateTime(showYear ? "yyyy年\r\nM月" : "M月", month)));
        g->SetObjects(col, 0, month.DayNumber());
    }
    g->SetCells(kNameCol, 0, "従業員名");
    TEmployeeList employees;
    data.LoadEmployees(employees, TEmployeeFilter::Enrolled, false);
    FillEmployeeRows(g, employees);
    std::map<std::pair<int, int>, TDataStatus> salaries;
    for (const TSalaryMark& m : data.LoadSalaryMarks(YearOf(first), MonthOf(first)))
        salaries[{m.EmployeeID, m.Year * 100 + m.Month}] = m.Status;
    // The salary grid has one header row, so its data rows start at 1.
    for (int row = 1; row < 1 + int(employees.size()); ++row)
        for (int col = FirstDataCol; col < g->ColCount(); ++col) {
            // The column's month is rebuilt from the day number stored in row 0.
            const TDateTime month = TDateTime::FromDays(g->Objects(col, 0).toInt());
            const auto it = salaries.find({g->Objects(0, row).toInt(), YearOf(month) * 100 + MonthOf(month)});
            if (it == salaries.end()) continue;
            g->SetCells(col, row, Q(DataStatusText(it->second)));
            g->SetObjects(col, row, int(it->second));
        }
}

// Each grid shows whole, without scrolling of its own: as high as its rows (and its scroll bar, when it is wider
// than the screen), as wide as its columns at most.
void TFormHome::FitGridHeights() {
    for (TExGrid* g : {FTimeCardGrid, FSalaryGrid}) {
        // A grid never grows wider than its columns plus 2 pixels.
        g->setMaximumWidth(g->TotalGridWidth() + 2);
        // A horizontal scroll bar is expected when the grid is wider than the box's viewport less
        // 24 pixels, the row's left and right margins. The bar's height is then added so the last
        // row is not hidden by it.
        const bool scrolls = g->TotalGridWidth() + 2 > SCBoxMain->viewport()->width() - 24;
        g->setFixedHeight(g->TotalGridHeight() + 2 + (scrolls ? g->horizontalScrollBar()->sizeHint().height() : 0));
    }
}

void TFormHome::TimeCardCellParam(int col, int row, TCellParam& p) const {
    const TExGrid* g = FTimeCardGrid;
    // Rows 0 and 1 (date and weekday) share the header colour. The weekday is read from row 1's
    // object and taken as 0 in the fixed columns, so those stay uncoloured.
    if (row < 2) {
        p.Alignment = Qt::AlignHCenter;
        const int weekday = col >= FirstDataCol ? g->Objects(col, 1).toInt() : 0;
        if (weekday == 1) p.TextColor = Qt::red;
        if (weekday == 7) p.TextColor = Qt::blue;
        p.BackColor = StyleColor(&TKestDriverStyle::FCalendarHeaderBackColor);
        return;
    }
    // Row 2 is the business kind, coloured without the leave kinds.
    if (row == 2) {
        p.Alignment = Qt::AlignHCenter;
        if (col >= FirstDataCol) PaintInside(p, KindColor(TBusinessKind(g->Objects(col, 2).toInt()), false));
        return;
    }
    if (col != kNameCol) p.Alignment = Qt::AlignHCenter;
    if (col == 0 && !g->Objects(0, row).isNull()) {
        p.DrawStyle = cdsImage;
        p.ImageIndex = iiEmployee;
    }
    // Empty day cells and the fixed columns keep the default look from here on.
    if (col < FirstDataCol || g->Objects(col, row).isNull()) return;
    const int value = g->Objects(col, row).toInt();
    // Cards not in editing status use the stored-data text colour unless selected, so cards still
    // being edited stand out.
    if (StatusOfValue(value) != dsEditing && !p.IsSelected)
        p.TextColor = StyleColor(&TKestDriverStyle::FStoredDataTextColor);
    PaintInside(p, KindColor(KindOfValue(value), true));
}

void TFormHome::SalaryCellParam(int col, int row, TCellParam& p) const {
    const TExGrid* g = FSalaryGrid;
    if (row == 0) {
        p.Alignment = Qt::AlignHCenter;
        p.VerticalAlignment = Qt::AlignBottom;
        p.MultiLine = true;
        p.BackColor = StyleColor(&TKestDriverStyle::FCalendarHeaderBackColor);
        return;
    }
    if (col != kNameCol) p.Alignment = Qt::AlignHCenter;
    if (col == 0 && !g->Objects(0, row).isNull()) {
        p.DrawStyle = cdsImage;
        p.ImageIndex = iiEmployee;
    }
    // Here the cell object is the status itself rather than a packed value.
    if (col >= FirstDataCol && g->Objects(col, row).toInt() != dsEditing && !p.IsSelected)
        p.TextColor = StyleColor(&TKestDriverStyle::FStoredDataTextColor);
}

bool TFormHome::CardCell(int& employeeID, TDateTime& day) const {
    const TExGrid* g = FTimeCardGrid;
    const int col = g->Col(), row = g->Row();
    // Returns false on header rows, on fixed columns and on the placeholder row; the outputs are
    // written only on success.
    if (row < CardHeaderRows || col < FirstDataCol || g->Objects(0, row).isNull()) return false;
    employeeID = g->Objects(0, row).toInt();
    day = TDateTime::FromDays(g->Objects(col, 0).toInt());
    return true;
}

bool TFormHome::SalaryCell(int& employeeID, TDateTime& month) const {
    const TExGrid* g = FSalaryGrid;
    const int col = g->Col(), row = g->Row();
    // Same checks as CardCell, with the salary grid's single header row.
    if (row < 1 || col < FirstDataCol || g->Objects(0, row).isNull()) return false;
    employeeID = g->Objects(0, row).toInt();
    month = TDateTime::FromDays(g->Objects(col, 0).toInt());
    return true;
}
