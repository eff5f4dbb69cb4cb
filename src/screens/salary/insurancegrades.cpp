/*
 * Builds the yearly grid of standard monthly remuneration grades. LoadRows asks the domain for
 * each insured, enrolled employee's regular determination and any occasional revision candidate,
 * keeps them in FRows and has ShowRow write each one into a grid row below the header. The mark
 * lives in FRows: ToggleRow flips it, reached from Space, the toggle action and OpenSelectedRow.
 * ApplyChosen saves the proposed grades of the marked rows and reloads. SetYear reloads only when
 * the year really changes while the form is visible; grid callbacks add the cell colours and
 * rewrite the CSV text.
 */
#include "screens/salary/insurancegrades.h"

#include <QAction>
#include <QKeyEvent>
#include <map>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "domain/salaryinsurance.h"
#include "store/appdata.h"

namespace {

// The mark first, so that it stays in view beside the name on a narrow screen.
enum TCol {
    ColChosen,
    ColKind,
    ColCode,
    ColName,
    ColPay1,
    ColDays1,
    ColPay2,
    ColDays2,
    ColPay3,
    ColDays3,
    ColAverage,
    ColHealthNow,
    ColPensionNow,
    ColHealthNew,
    ColPensionNew,
    ColFrom,
    ColCount
};
// Grid row 0 is the header, so FRows[i] is shown in grid row i + 1.
constexpr int HeaderRows = 1;

// Zero and negative amounts show as an empty cell rather than 0; positive ones get the separators
// that the CSV export strips again.
QString Yen(int64_t amount) {
    return amount > 0 ? Q(FormatFloat(",0", double(amount))) : QString();
}

// Space marks the row, as a check box would.
class TSpaceFilter : public QObject {
public:
    // onSpace runs once for each bare Space key press that reaches the watched object.
    TSpaceFilter(QObject* parent, std::function<void()> onSpace) : QObject(parent), FOnSpace(std::move(onSpace)) {}

protected:
    // Only Space with no modifiers is taken, so Shift+Space and other keys still reach the grid;
    // returning true keeps the grid from handling the Space as well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            FOnSpace();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnSpace;
};

} // namespace

TFormInsuranceGrades::TFormInsuranceGrades(QWidget* parent) : TFormGridList(parent) {
    setObjectName("FormInsuranceGrades");
    // The form starts on the current year; the year buttons then step it by one.
    FYear = YearOf(Today());
    FActionToggle = AddListAction("ActionToggleGrade", "選択", "この行の等級を適用する／しない", iiAdd,
                                  [this] { OpenSelectedRow(); });
    FActionApply = AddListAction("ActionApplyGrades", "選択した等級を適用",
                                 "選択した行の標準報酬月額を従業員に登録します", iiEdit, [this] { ApplyChosen(); });
    AddListAction("ActionPreviousYear", "前年", "前の年を表示します", iiLeft, [this] { SetYear(FYear - 1); });
    AddListAction("ActionNextYear", "翌年", "次の年を表示します", iiRight, [this] { SetYear(FYear + 1); });
    // ToggleRow throws for a row without an average, so the Space path runs it inside Guarded.
    FGrid->installEventFilter(new TSpaceFilter(FGrid, [this] { Guarded([this] { OpenSelectedRow(); }); }));
    FGrid->OnGetCellParam = [this](TExGrid*, int col, int row, TCellParam& p) {
        // Header cells are centred; in data rows, text columns go left, the mark is centred and
        // numbers go right.
        if (row < HeaderRows) {
            p.Alignment = Qt::AlignHCenter;
            return;
        }
        p.Alignment = col == ColKind || col == ColName || col == ColCode ? Qt::AlignLeft
                      : col == ColChosen                                   ? Qt::AlignHCenter
                                                                           : Qt::AlignRight;
        // When FRows is empty the grid still has one placeholder row, and this bound check keeps
        // that row from indexing FRows.
        const size_t index = size_t(row - HeaderRows);
        if (index < FRows.size() && !p.IsSelected) {
            const TRow& r = FRows[index];
            // A new grade is red only when it is nonzero and differs from the one in force;
            // selected cells keep the selection colours.
            if (col == ColHealthNew && r.Proposed.Health != r.CurrentHealth && r.Proposed.Health > 0)
                p.TextColor = QColor(0xC0, 0x00, 0x00);
            if (col == ColPensionNew && r.Proposed.Pension != r.CurrentPension && r.Proposed.Pension > 0)
                p.TextColor = QColor(0xC0, 0x00, 0x00);
        }
    };
}

TFormInsuranceGrades::~TFormInsuranceGrades() = default;

void TFormInsuranceGrades::InitChild() {
    SetTitleImage("SUB_SALARY");
    FEnabledPrint = true;
    FEnabledExport = true;
    AttachGridMenu(FGrid);
    // For a spreadsheet: amounts as plain numbers with the unit in the caption, and the mark as one the
    // spreadsheet's code page has.
    FGrid->OnSaveToCSV = [](TExGrid*, int c, int r, QString& text) {
        // The range check relies on the enum order: ColAverage through ColPensionNew are the five
        // contiguous amount columns.
        const bool amount = c == ColPay1 || c == ColPay2 || c == ColPay3 || (c >= ColAverage && c <= ColPensionNew);
        const bool days = c == ColDays1 || c == ColDays2 || c == ColDays3;
        // For example, the header "4月 報酬" becomes "4月 報酬(円)", a cell "280,000" becomes "280000",
        // and "✓" becomes "○".
        if (r < HeaderRows) {
            if (amount) text += "(円)";
            if (days) text += "(日)";
        } else if (amount) {
            text.remove(QLatin1Char(','));
        } else if (c == ColChosen && !text.isEmpty()) {
            text = "○";
        }
    };
    // FYear already holds this year here, so this call only sets the title and reads no data.
    SetYear(FYear);
}

void TFormInsuranceGrades::SetYear(int year) {
    const bool changed = year != FYear;
    FYear = year;
    SetTitle(QString("標準報酬月額の算定 %1年").arg(year));
    // While the form is hidden, only the year and the title change.
    if (changed && isVisible()) RefreshData();
}

QString TFormInsuranceGrades::GetPrintTitle() const {
    return QString("%1年 標準報酬月額の算定").arg(FYear);
}

QString TFormInsuranceGrades::GetPrintPeriod() const {
    // The period is always April to June of the year, with the new grades from month 9.
    return QString("%1年4月〜6月 (%2月分から定時決定)").arg(FYear).arg(9);
}

void TFormInsuranceGrades::BuildColumns() {
    FGrid->SetColCount(ColCount);
    FGrid->SetFixedRows(HeaderRows);
    FGrid->SetFixedCols(0);
    // Both arrays must keep exactly ColCount entries in TCol order, because the loop indexes them
    // by column.
    const char* headers[ColCount] = {"適用",     "区分",     "コード",   "氏名",     "4月 報酬", "日数",
                                     "5月 報酬", "日数",     "6月 報酬", "日数",     "平均",     "現在 健保",
                                     "現在 厚年", "新 健保", "新 厚年",  "適用開始"};
    const int widths[ColCount] = {40, 104, 50, 100, 76, 36, 76, 36, 76, 36, 76, 72, 72, 72, 72, 66};
    for (int c = 0; c < ColCount; ++c) {
        FGrid->SetCells(c, 0, headers[c]);
        FGrid->SetColWidths(c, widths[c]);
    }
}

void TFormInsuranceGrades::LoadRows() {
    FRows.clear();
    TAppData* data = AppData();
    // Without app data the list is emptied, but the grid is left as it was.
    if (!data) return;
    const TCalcSetting& setting = ActiveCalcSetting();
    TEmployeeList employees;
    data->LoadEmployees(employees, TEmployeeFilter::Enrolled, false);
    // The pay of the year and the one before, for the revisions; the regular determination reads April to June.
    const std::vector<TPaidMonth> paid = data->LoadPaidMonths(YearMonth(FYear - 1, 1), YearMonth(FYear, 12));
    std::map<int, std::vector<TPaidMonth>> byEmployee;
    // Pay records are grouped by employee once, so each employee's lookup below avoids scanning
    // the whole list.
    for (const TPaidMonth& m : paid)
        byEmployee[m.EmployeeID].push_back(m);
    std::vector<TRow> revisions;
    for (const auto& e : employees) {
        // Employees in neither scheme get no row at all.
        if (!e->Insurance.HealthInsured && !e->Insurance.PensionInsured) continue;
        // operator[] adds an empty list for an employee with no pay, so the determination then
        // sees no months.
        const std::vector<TPaidMonth>& months = byEmployee[e->ID];
        const bool shortTime = IsShortTimeWorker(*e, setting);
        const TRegularDetermination d = DetermineRegular(e->Insurance, months, FYear, shortTime);
        TRow row;
        row.EmployeeID = e->ID;
        row.Code = Q(e->Code);
        row.Name = Q(e->Name);
        row.Months = d.Months;
        row.Average = d.Average;
        row.CurrentHealth = d.CurrentHealth;
        row.CurrentPension = d.CurrentPension;
        row.Proposed = d.Proposed;
        // For a scheme the employee is not in, the new grade is zeroed, so it shows blank and is
        // not coloured.
        if (!e->Insurance.HealthInsured) row.Proposed.Health = 0;
        if (!e->Insurance.PensionInsured) row.Proposed.Pension = 0;
        // Marked when September's grade would change (and is not in the history yet).
        const TInsuranceGrade* september = e->Insurance.GradeOn(row.Proposed.FromMonth);
        row.Chosen = d.Average.has_value() &&
                     !(september && september->Health == row.Proposed.Health && september->Pension == row.Proposed.Pension);
        FRows.push_back(row);
        if (const auto candidate = FindOccasionalRevision(e->Insurance, months, shortTime)) {
            // A revision row copies the employee's fields from the regular row, then replaces the
            // months, the average and both grades.
            TRow r = row;
            r.Revision = true;
            r.Months.clear();
            for (int i = 0; i < 3; ++i) {
                // Months are YYYYMM values, e.g. a change month 202405 gives 202405, 202406 and
                // 202407; a month with no pay record shows 0 pay and 0 days.
                const int ym = AddMonths(candidate->ChangeMonth, i);
                TRemunerationMonth month{ym, 0, 0};
                for (const TPaidMonth& m : months)
                    if (m.YearMonth == ym) month = {ym, m.Pay, m.BaseDays};
                r.Months.push_back(month);
            }
            r.Average = candidate->Average;
            // The current grades come from the history at the revision's start month, not at
            // September's.
            const TInsuranceGrade* current = e->Insurance.GradeOn(candidate->Proposed.FromMonth);
            r.CurrentHealth = current ? current->Health : 0;
            r.CurrentPension = current ? current->Pension : 0;
            r.Proposed = candidate->Proposed;
            // Revision candidates always start unmarked; the clerk must choose them.
            r.Chosen = false;
            revisions.push_back(r);
        }
    }
    // All revisions follow all regular rows, so FRows order matches the grid order that the grid
    // row minus HeaderRows relies on.
    FRows.insert(FRows.end(), revisions.begin(), revisions.end());
    // At least one body row is kept, so the grid shows an empty row when there is no data;
    // ClearRows wipes text left from the previous load.
    FGrid->SetRowCount(HeaderRows + std::max<int>(1, int(FRows.size())));
    FGrid->Model()->ClearRows(HeaderRows);
    for (size_t i = 0; i < FRows.size(); ++i)
        ShowRow(HeaderRows + int(i), FRows[i]);
    RestoreSelection(HeaderRows + int(FRows.size()) - 1);
    SetWarning(FRows.empty() ? "社会保険に加入している在籍中の従業員がいません" : QString());
}

void TFormInsuranceGrades::ShowRow(int r, const TRow& row) {
    QString kind = "定時決定";
    // A revision row is labelled by its first month, e.g. 202405 gives "随時改定 5月〜".
    if (row.Revision && !row.Months.empty())
        kind = QString("随時改定 %1月〜").arg(row.Months.front().YearMonth % 100);
    FGrid->SetCells(ColKind, r, kind);
    FGrid->SetCells(ColCode, r, row.Code);
    FGrid->SetCells(ColName, r, row.Name);
    // Month i fills ColPay1 + 2i and ColDays1 + 2i, which depends on the pay and days columns
    // alternating in TCol. Days stay blank when both pay and days are zero.
    for (size_t i = 0; i < row.Months.size() && i < 3; ++i) {
        const TRemunerationMonth& m = row.Months[i];
        FGrid->SetCells(ColPay1 + 2 * int(i), r, Yen(m.Pay));
        FGrid->SetCells(ColDays1 + 2 * int(i), r, m.Pay > 0 || m.BaseDays > 0 ? QString::number(m.BaseDays) : QString());
    }
    // Without an average, the average cell reads "算定不能" and the start-month cell is left blank.
    FGrid->SetCells(ColAverage, r, row.Average ? Yen(*row.Average) : QString("算定不能"));
    FGrid->SetCells(ColHealthNow, r, Yen(row.CurrentHealth));
    FGrid->SetCells(ColPensionNow, r, Yen(row.CurrentPension));
    FGrid->SetCells(ColHealthNew, r, Yen(row.Proposed.Health));
    FGrid->SetCells(ColPensionNew, r, Yen(row.Proposed.Pension));
    FGrid->SetCells(ColFrom, r, row.Average ? Q(YearMonthSlashText(row.Proposed.FromMonth)) : QString());
    FGrid->SetCells(ColChosen, r, row.Chosen ? "✓" : "");
}

void TFormInsuranceGrades::ToggleRow(int index) {
    // An index outside FRows, such as the placeholder row, is ignored without a message.
    if (index < 0 || index >= int(FRows.size())) return;
    TRow& row = FRows[size_t(index)];
    // A row without an average has no grade to apply, so marking it throws with the reason
    // instead.
    if (!row.Average) throw std::runtime_error("報酬の支払基礎日数が足りる月がないため、等級を求められません");
    row.Chosen = !row.Chosen;
    ShowRow(HeaderRows + index, row);
}

void TFormInsuranceGrades::OpenSelectedRow() {
    // The grid's current row is converted to an FRows index; ToggleRow rejects the header and the
    // placeholder row.
    ToggleRow(FGrid->Row() - HeaderRows);
}

void TFormInsuranceGrades::PopupToolPopup() {
    const int index = FGrid->Row() - HeaderRows;
    // The toggle action is enabled only on a real data row.
    FActionToggle->setEnabled(index >= 0 && index < int(FRows.size()));
}

int TFormInsuranceGrades::ApplyChosen() {
    std::vector<std::pair<int, TInsuranceGrade>> grades;
    for (const TRow& row : FRows)
        if (row.Chosen && row.Average) grades.emplace_back(row.EmployeeID, row.Proposed);
    // With nothing marked this throws, and the message tells the clerk how to mark a row.
    if (grades.empty()) throw std::runtime_error("適用する行を選択してください(スペースキーまたはダブルクリック)");
    if (!Ask(this, QString("選択した%1件の標準報酬月額を従業員に登録します。\r\nよろしいですか？").arg(grades.size())))
        return 0;
    TAppData* data = AppData();
    // A negative result from SaveInsuranceGrades counts as failure, and LastError is appended to
    // the message when data exists.
    if (!data || data->SaveInsuranceGrades(grades) < 0)
        throw std::runtime_error("標準報酬月額を保存できませんでした\r\n" + (data ? data->LastError() : std::string()));
    // The reload recomputes every row and its mark from the updated histories, so applied rows
    // come back unmarked.
    RefreshData();
    Inform(this, QString("%1件の標準報酬月額を登録しました").arg(grades.size()));
    return int(grades.size());
}
