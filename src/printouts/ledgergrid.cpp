/*
 * Builds the two wage-ledger grids, fills and totals them, styles their printed cells, gives their
 * CSV texts and prints them. The month ledger has one row per employee and one column per item.
 * The employee ledger turns this around, with one column per month of the year and one row per
 * item. Each Fill function calls its LayOut function first. The layout writes each item's marker
 * and group into the grid's Objects, and the print-cell and line rules later read them back from
 * there. The totals, the CSV texts and the print styling all locate the total row or column from
 * the grid's size, so they must run after filling.
 */
#include "printouts/ledgergrid.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPicture>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "app/appglobals.h"
#include "app/customchild.h"
#include "app/localsetting.h"
#include "app/printjob.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "store/appdata.h"
#include "workflows/salaryactions.h"

namespace {

using namespace MonthLedger;
using EmployeeLedger::FirstMonthCol;
using EmployeeLedger::MonthCount;
using EmployeeLedger::TotalCol;

// Item columns follow the fixed columns, so index 0 is FirstItemCol.
int ItemCol(int index) {
    return FirstItemCol + index;
}

// Background of the total-line items (supply, deduction and payment totals) when they are not
// selected.
const QColor TotalLineColor(234, 234, 234);

// A stored salary's texts take the style's colour on paper too.
void StoredTextColor(const TSalary* salary, TCellParam& p) {
    // Missing or still-editing salaries, and the absence of a style, leave the text colour as it
    // is.
    if (!salary || salary->Status == dsEditing) return;
    if (const TKestDriverStyle* st = KestDriverStyle()) p.TextColor = ToQColor(st->FStoredDataTextColor);
}

} // namespace

bool LedgerShowSex() {
    const TLocalSetting* local = LocalSetting();
    // Without a local setting object, the key's default decides.
    return local ? local->Read(LocalKeys::Salary::ShowSexuality) : LocalKeys::Salary::ShowSexuality.Default;
}

QString LedgerSexSuffix(const TEmployee& employee) {
    // Gives " [" + the sex text + "]" when the setting shows it, and an empty text otherwise.
    return LedgerShowSex() ? " [" + Q(SexText(employee.FSexuality)) + "]" : QString();
}

void LedgerCsvField(QString& text) {
    // Removing CR and LF keeps a field on one CSV line; for example, the month header's year and
    // month parts, joined by CR LF, run together.
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------------------------
// The month ledger

QString MonthLedgerTitle(int year, int month) {
    return QString("%1年%2月度 賃金台帳").arg(year).arg(month);
}

void LoadMonthLedger(TAppData& data, int year, int month, TEmployeeList& employees, TSalaryList& salaries) {
    employees.clear();
    salaries.clear();
    // This salary, for employee 0, only serves to find the pay period that selects the employees
    // recorded in that month.
    TSalary monthSalary(0, year, month);
    monthSalary.Setting = &data.Setting();
    // Read with their items and insurance once, for the list and the salaries alike.
    data.LoadEmployees(employees, TEmployeeFilter::RecordedIn(data.SalaryPeriod(monthSalary), year, month), true);
    // Null results are dropped, so salaries can hold fewer entries than employees; look salaries
    // up by employee, not by position.
    for (auto& salary : LoadMonthSalaries(data, employees, year, month))
        if (salary) salaries.push_back(std::move(salary));
}

TMonthLedgerCols FillMonthLedger(TExGrid& grid, const TLedgerItems& items, const TEmployeeList& employees,
                                 const std::function<const TSalary*(int employeeID)>& salaryOf,
                                 const std::function<void(int row, const TEmployee&)>& onRow, TLedgerTotals* totals) {
    const TMonthLedgerCols cols = LayOutMonthLedger(grid, items);
    // There is one row per employee after the header rows, plus a last row for the totals.
    // ClearRows then empties everything below the header rows that the layout just wrote.
    grid.SetRowCount(HeaderRows + int(employees.size()) + 1);
    grid.Model()->ClearRows(HeaderRows);
    int row = HeaderRows;
    bool anyOverMinimum = false;
    // Each employee's salary is looked up once; the totals read the rows' salaries from here.
    std::vector<const TSalary*> rowSalaries;
    rowSalaries.reserve(employees.size());
    for (const auto& employee : employees) {
        // Column 0 holds the image index as text and the employee ID as the row's object; the
        // print style draws that column as an image.
        grid.SetCells(0, row, QString::number(iiEmployee));
        grid.SetObjects(0, row, employee->ID);
        grid.SetCells(CodeCol, row, Q(employee->Code));
        grid.SetCells(NameCol, row, Q(employee->Name));
        grid.SetCells(SexCol, row, Q(SexText(employee->FSexuality)));
        // onRow runs before the salary is looked up, so it sees the employee row before its item
        // cells are written.
        if (onRow) onRow(row, *employee);
        const TSalary* salary = salaryOf(employee->ID);
        rowSalaries.push_back(salary);
        // A deleted salary does not keep the over-minimum column visible.
        if (salary && !salary->Deleted && salary->OverMinimum.Price > 0) anyOverMinimum = true;
        FillMonthLedgerRow(grid, row, items, salary);
        ++row;
    }
    grid.SetCells(NameCol, row, "合計");
    TLedgerTotals sums = FillMonthLedgerTotals(
        grid, items, [&](int r) { return r >= HeaderRows && r < row ? rowSalaries[size_t(r - HeaderRows)] : nullptr; });
    if (totals) *totals = std::move(sums);
    // A width of 0 hides the over-minimum column unless some row has a positive amount.
    grid.SetColWidths(cols.OverMinimum, anyOverMinimum ? grid.DefaultColWidth() : 0);
    return cols;
}

TMonthLedgerCols LayOutMonthLedger(TExGrid& g, const TLedgerItems& items) {
    TMonthLedgerCols cols;
    // The row count stays at least HeaderRows + 1, so a total row exists even with no employees.
    g.SetColCount(FirstItemCol + int(items.size()));
    g.SetRowCount(std::max(g.RowCount(), HeaderRows + 1));
    // Row 0 is cleared too, since group captions are only written at the first column of each
    // group.
    g.Model()->ClearRows(0);
    g.SetFixedCols(FirstItemCol);
    g.SetFixedRows(HeaderRows);
    g.SetDefaultColWidth(88);
    g.SetDefaultRowHeight(28);
    g.SetColWidths(0, 28);
    g.SetColWidths(CodeCol, 64);
    g.SetColWidths(NameCol, 140);
    // A width of 0 hides the sex column when the setting is off.
    g.SetColWidths(SexCol, LedgerShowSex() ? 40 : 0);
    g.SetCells(CodeCol, 1, "コード");
    g.SetCells(NameCol, 1, "従業員名");
    g.SetCells(SexCol, 1, "性別");
    TLedgerGroup group = lgNone;
    for (int i = 0; i < int(items.size()); ++i) {
        const TLedgerItem& item = items[size_t(i)];
        const int col = ItemCol(i);
        g.SetCells(col, 1, item.Caption);
        // The marker in header row 1 is what MonthLedgerPrintCell reads to colour the total
        // columns.
        g.SetObjects(col, 1, item.Marker);
        g.SetObjects(col, 0, int(item.Group));
        if (item.Group != group) {
            group = item.Group;
            g.SetCells(col, 0, LedgerGroupCaption(group));
            // The start is set each time the items enter that group, so if a group appears in two
            // runs, the later run's first column wins.
            if (group == lgPayments) cols.SupplyStart = col;
            if (group == lgDeductions) cols.DeductionStart = col;
        }
        if (item.OverMinimum) cols.OverMinimum = col;
    }
    return cols;
}

void FillMonthLedgerRow(TExGrid& grid, int row, const TLedgerItems& items, const TSalary* salary) {
    for (int i = 0; i < int(items.size()); ++i)
        grid.SetCells(ItemCol(i), row, salary ? LedgerText(items[size_t(i)], *salary) : QString());
}

TLedgerTotals FillMonthLedgerTotals(TExGrid& grid, const TLedgerItems& items,
                                    const std::function<const TSalary*(int row)>& salaryOfRow) {
    // The last row is the total row; it is excluded from its own sum.
    const int total = grid.RowCount() - 1;
    TLedgerTotals totals(items.size());
    for (int i = 0; i < int(items.size()); ++i) {
        const TLedgerItem& item = items[size_t(i)];
        // The amounts and the hours add up over the employees; the days and the balances do not.
        const bool summed = item.Value && (item.Kind == lvAmount || item.Group == lgHours);
        double sum = 0;
        if (summed) {
            for (int row = HeaderRows; row < total; ++row)
                if (const TSalary* salary = salaryOfRow(row)) sum += item.Value(*salary).value_or(0);
            totals[size_t(i)] = sum;
        }
        grid.SetCells(ItemCol(i), total, summed ? LedgerNumberText(item, sum) : QString());
    }
    return totals;
}

void MonthLedgerPrintCell(const TExGrid& grid, int col, int row, const TSalary* salary, TCellParam& p) {
    if (row < HeaderRows) {
        // Header cells drop any background and use black text, so they print alike.
        p.Alignment = Qt::AlignHCenter;
        p.BackColor = QColor();
        p.TextColor = Qt::black;
        // A group's caption runs across its columns; the first columns' captions fill both header rows.
        if (row == 0 && col > FirstItemCol && p.Text.isEmpty()) p.ExpandRect({edLeft});
        // The first columns, up to the status, merge their row 1 caption upward into row 0.
        if (row == 1 && col <= StatusCol) p.ExpandRect({edTop});
        return;
    }
    const bool totalRow = row == grid.RowCount() - 1;
    if (col == 0) {
        p.DrawStyle = cdsImage;
        return;
    }
    if (col == NameCol) {
        // On the total row the "合計" caption sits at the right of the name column.
        p.Alignment = totalRow ? Qt::AlignRight : Qt::AlignLeft;
        return;
    }
    if (col == CodeCol || col == SexCol) {
        p.Alignment = Qt::AlignHCenter;
        return;
    }
    const bool stored = salary && salary->Status != dsEditing;
    p.Alignment = col == StatusCol ? Qt::AlignHCenter : Qt::AlignRight;
    // The status column shows the lock image for a salary that is no longer being edited.
    if (col == StatusCol && stored) p.ImageIndex = iiLocked;
    // Selected cells keep the selection colours, so neither the total background nor the stored
    // text colour applies to them.
    if (p.IsSelected) return;
    const int marker = grid.Objects(col, 1).toInt();
    if (marker == LedgerTotalSupply || marker == LedgerTotalDeduction || marker == LedgerTotalPayment)
        p.BackColor = TotalLineColor;
    StoredTextColor(salary, p);
}

TGridLineRules MonthLedgerPrintLines(const TExGrid& grid, const TLedgerItems& items) {
    // The lines inside a group's caption start below it; the first columns' captions fill both header rows.
    TGridLineRules rules;
    for (int i = 1; i < int(items.size()); ++i)
        if (items[size_t(i)].Group == items[size_t(i - 1)].Group) rules.VerticalFromRow[ItemCol(i)] = 1;
    // Header row 0 gets an underline from FirstItemCol + 1 to the last column.
    rules.HeaderUnderlines[0] = {{FirstItemCol + 1, grid.ColCount() - 1}};
    return rules;
}

QString MonthLedgerCsvText(const TExGrid& grid, const TLedgerItems& items, const TLedgerTotals& totals, int col,
                           int row, const TSalary* salary, const QString& shown) {
    const int index = col - FirstItemCol;
    // Cells outside the item columns, and row 0, give the grid's shown text.
    if (index < 0 || index >= int(items.size()) || row < 1) return shown;
    const TLedgerItem& item = items[size_t(index)];
    if (row == 1) return LedgerCsvCaption(item);
    if (row == grid.RowCount() - 1)
        return index < int(totals.size()) && totals[size_t(index)] ? LedgerCsvNumber(item, *totals[size_t(index)])
                                                                   : QString();
    return salary ? LedgerCsvText(item, *salary) : QString();
}

// ---------------------------------------------------------------------------------------------
// The employee's ledger of a year

QString EmployeeLedgerTitle(int year, const TEmployee& employee) {
    // The code tells employees of the same name apart.
    const QString code = Q(employee.Code).trimmed();
    return QString("%1年度 賃金台帳 %2%3").arg(year).arg(code.isEmpty() ? QString() : code + " ", Q(employee.Name)) +
           LedgerSexSuffix(employee);
}

TDateTime FirstLedgerMonth(const TCalcSetting& setting, int year) {
    // The start month is clamped to 1..12, so 0 gives January, 13 gives December and 4 gives April
    // 1 of the year.
    return EncodeDate(year, std::clamp(setting.BeginningOfPeriod, 1, 12), 1);
}

void LoadEmployeeLedger(TAppData& data, int employeeID, int year, TSalaryList& salaries,
                        std::vector<TSalary*>& byMonth) {
    salaries.clear();
    byMonth.assign(MonthCount, nullptr);
    const TDateTime first = FirstLedgerMonth(data.Setting(), year);
    std::vector<TAppData::TSalaryKey> keys;
    for (int i = 0; i < MonthCount; ++i) {
        const TDateTime month = IncMonth(first, i);
        // Months after December carry the following year, so a ledger starting in April reaches
        // into the next calendar year.
        keys.push_back({employeeID, YearOf(month), MonthOf(month)});
    }
    auto loaded = LoadScoredSalaries(data, keys);
    for (size_t i = 0; i < loaded.size(); ++i)
        if (loaded[i]) {
            // byMonth points into the objects that salaries now owns; the pointers stay valid only
            // as long as salaries holds them. Months with nothing loaded stay null.
            byMonth[i] = loaded[i].get();
            salaries.push_back(std::move(loaded[i]));
        }
}

TEmployeeLedgerRows FillEmployeeLedger(TExGrid& grid, const TLedgerItems& items, TDateTime firstMonth,
                                       const std::vector<TSalary*>& byMonth,
                                       const std::function<void(int col, TSalary*)>& onColumn, TLedgerTotals* totals) {
    const TEmployeeLedgerRows rows = LayOutEmployeeLedger(grid, items);
    bool anyOverMinimum = false;
    for (int i = 0; i < MonthCount; ++i) {
        const int col = FirstMonthCol + i;
        const TDateTime month = IncMonth(firstMonth, i);
        // The year appears on the first column and on every January; the other months show only
        // the month after the line break.
        const bool newYear = i == 0 || YearOf(month) != YearOf(IncMonth(month, -1));
        grid.SetCells(col, 0,
                      (newYear ? QString("%1年").arg(YearOf(month)) : QString()) + "\r\n" +
                          QString("%1月").arg(MonthOf(month)));
        // The month's day number is kept as the column's object.
        grid.SetObjects(col, 0, month.DayNumber());
        // A byMonth shorter than MonthCount leaves the remaining months empty.
        TSalary* salary = size_t(i) < byMonth.size() ? byMonth[size_t(i)] : nullptr;
        if (onColumn) onColumn(col, salary);
        if (salary && !salary->Deleted && salary->OverMinimum.Price > 0) anyOverMinimum = true;
        FillEmployeeLedgerColumn(grid, col, items, salary);
    }
    TLedgerTotals sums = FillEmployeeLedgerTotals(grid, items, [&](int col) -> const TSalary* {
        const int i = col - FirstMonthCol;
        // The total column and the fixed columns map to null.
        return i >= 0 && size_t(i) < byMonth.size() ? byMonth[size_t(i)] : nullptr;
    });
    if (totals) *totals = std::move(sums);
    // A height of 0 hides the over-minimum row unless some month has a positive amount.
    grid.SetRowHeights(rows.OverMinimum, anyOverMinimum ? grid.DefaultRowHeight() : 0);
    return rows;
}

TEmployeeLedgerRows LayOutEmployeeLedger(TExGrid& g, const TLedgerItems& items) {
    TEmployeeLedgerRows rows;
    g.SetColCount(TotalCol + 1);
    g.SetRowCount(1 + int(items.size()));
    g.Model()->ClearRows(0);
    // Column 0 holds the group caption and column 1 the item caption; row 0 is taller so it can
    // hold the two-line month header.
    g.SetFixedCols(2);
    g.SetFixedRows(1);
    g.SetDefaultColWidth(92);
    g.SetDefaultRowHeight(28);
    g.SetColWidths(0, 28);
    g.SetColWidths(1, 140);
    g.SetRowHeights(0, 44);
    g.SetCells(TotalCol, 0, "合計");
    TLedgerGroup group = lgNone;
    int groupRow = 0;
    for (int i = 0; i < int(items.size()); ++i) {
        const TLedgerItem& item = items[size_t(i)];
        const int row = 1 + i;
        g.SetCells(1, row, item.Caption);
        g.SetObjects(1, row, item.Marker);
        // The group stored in column 0 lets the print style merge the rows of one group.
        g.SetObjects(0, row, int(item.Group));
        if (item.Group != group) {
            group = item.Group;
            groupRow = row;
            if (group == lgPayments) rows.SupplyStart = row;
            if (group == lgDeductions) rows.DeductionStart = row;
        }
        // The group's caption, one character a row from its first row.
        const QString caption = LedgerGroupCaption(group);
        // A group with fewer rows than its caption has characters shows only the caption's first
        // characters.
        if (row - groupRow < caption.size()) g.SetCells(0, row, caption.mid(row - groupRow, 1));
        if (item.OverMinimum) rows.OverMinimum = row;
    }
    return rows;
}

void FillEmployeeLedgerColumn(TExGrid& grid, int col, const TLedgerItems& items, const TSalary* salary) {
    for (int i = 0; i < int(items.size()); ++i)
        grid.SetCells(col, 1 + i, salary ? LedgerText(items[size_t(i)], *salary) : QString());
}

TLedgerTotals FillEmployeeLedgerTotals(TExGrid& grid, const TLedgerItems& items,
                                       const std::function<const TSalary*(int col)>& salaryOfCol) {
    TLedgerTotals totals(items.size());
    for (int i = 0; i < int(items.size()); ++i) {
        const TLedgerItem& item = items[size_t(i)];
        QString text;
        if (item.LastValue) {
            // A balance: the year's last month, not a sum.
            text = grid.Cells(TotalCol - 1, 1 + i);
            if (const TSalary* last = salaryOfCol(TotalCol - 1); last && item.Value)
                totals[size_t(i)] = item.Value(*last);
        } else if (item.Value && item.Kind != lvStatus && item.Kind != lvPeriod) {
            double sum = 0;
            bool any = false;
            for (int col = FirstMonthCol; col < TotalCol; ++col)
                if (const TSalary* salary = salaryOfCol(col))
                    if (const auto value = item.Value(*salary)) {
                        sum += *value;
                        any = true;
                    }
            // A total appears only when at least one month had a value; otherwise the cell and the
            // total stay empty.
            if (any) {
                text = LedgerNumberText(item, sum);
                totals[size_t(i)] = sum;
            }
        }
        grid.SetCells(TotalCol, 1 + i, text);
    }
    return totals;
}

QString EmployeeLedgerCsvText(const TLedgerItems& items, const TLedgerTotals& totals, int col, int row,
                              const TSalary* salary, const QString& shown) {
    const int index = row - 1;
    // The header row and rows outside the items give the grid's shown text.
    if (index < 0 || index >= int(items.size())) return shown;
    const TLedgerItem& item = items[size_t(index)];
    if (col == 1) return LedgerCsvCaption(item);
    if (col == TotalCol)
        return index < int(totals.size()) && totals[size_t(index)] ? LedgerCsvNumber(item, *totals[size_t(index)])
                                                                   : QString();
    // Column 0's group characters, and a month with no salary, give an empty field.
    return salary && col >= FirstMonthCol && col < TotalCol ? LedgerCsvText(item, *salary) : QString();
}

void EmployeeLedgerPrintCell(const TExGrid& grid, const TLedgerItems& items, int col, int row, const TSalary* salary,
                             TCellParam& p) {
    const int itemIndex = row - 1;
    const bool totalLine = itemIndex >= 0 && itemIndex < int(items.size()) && items[size_t(itemIndex)].TotalLine;
    if (row == 0 || col == 0) {
        p.Alignment = Qt::AlignHCenter;
        p.BackColor = QColor();
        p.TextColor = Qt::black;
        // A group's caption reads as one cell down its rows.
        if (col == 0 && row > 1 && grid.Objects(0, row) == grid.Objects(0, row - 1)) p.ExpandRect({edTop});
        return;
    }
    if (col == 1) {
        p.BackColor = QColor();
        p.TextColor = Qt::black;
        p.Alignment = totalLine ? Qt::AlignRight : Qt::AlignLeft;
        return;
    }
    // The first item's row is centred and carries the lock image for a stored salary.
    p.Alignment = row == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    if (row == 1 && salary && salary->Status != dsEditing) p.ImageIndex = iiLocked;
    if (p.IsSelected) return;
    if (totalLine) p.BackColor = TotalLineColor;
    StoredTextColor(salary, p);
}

// ---------------------------------------------------------------------------------------------
// Printing

void PrintLedgerGrid(QPrinter& printer, const TExGrid& grid, const QString& title, const QString& company,
                     const TGridLineRules& lines) {
    printer.setPageOrientation(QPageLayout::Landscape);
    TGridPrinter gridPrinter(grid);
    gridPrinter.Lines = lines;
    gridPrinter.Heading.Title = title;
    gridPrinter.Heading.Company = company;
    gridPrinter.Heading.PrintDate = "印刷日 " + Q(FormatDateTime("yyyy年M月d日", Today()));
    const QFont font = grid.font();
    // PrintPicturePages drives these three callbacks. The first paginates for the paper's scale,
    // and the second draws a page and returns true on the last one. The third gives the printable
    // area from the program's print settings.
    PrintPicturePages(
        printer, title, font,
        [&](QPicture& picture, double paperFactor) {
            // Text on paper is never smaller than 7 points: a wider table is printed in bands of columns.
            gridPrinter.KeepTextReadable(font, paperFactor);
            gridPrinter.Paginate(picture.boundingRect().size(), font, &picture);
        },
        [&](QPainter& canvas, int index) {
            gridPrinter.DrawPage(canvas, index);
            return index + 1 >= gridPrinter.PageCount();
        },
        [&](const QRect& page) {
            return TFormCustomChild::SettingsPrintRect(page, printer.logicalDpiX(), printer.logicalDpiY());
        });
}
