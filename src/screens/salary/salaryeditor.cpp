/*
 * Edits one month's salary as a grid of items beside a totals panel. SetSalary copies the given
 * salary into FDraft. Every edit, the apply-totals button and the status box work on FDraft, and
 * ApplyData copies it back only when the editor saves. ShowItems lays out section captions and
 * item rows, storing a pointer to each TSalaryItem in its row for RowLine to read back. FShowing
 * stops the grid's change signal from taking the code's own writes for edits, and FRefusal holds a
 * rejected amount until it is shown or raised by Validate.
 */
#include "screens/salary/salaryeditor.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "app/appglobals.h"
#include "app/messagedlg.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "domain/numfmt.h"
#include "domain/salaryinsurance.h"
#include "domain/taxeditions.h"
#include "screens/compliance/historyview.h"
#include "domain/timerange.h"
#include "printouts/ledgeritems.h"
#include "workflows/salaryactions.h"

// The same text is shown in a memo cell and compared against; any memo cell reading exactly this
// text acts as the detail link.
const char* const TSalaryEditor::DetailLink = "計算詳細...";

namespace {

constexpr int ColIcon = 0, ColName = 1, ColPrice = 2, ColMemo = 3;

QString Duration(int minutes) {
    return Q(MinutesToDurationText(minutes, true));
}

QString Days(double days) {
    return Q(FormatFloat("0.#日", days));
}

// Each grid starts with one header row, one fixed column and one body row, and gets one column per
// width given.
TExGrid* MakeGrid(QWidget* parent, const char* name, std::initializer_list<int> widths) {
    auto* grid = new TExGrid(parent);
    grid->setObjectName(name);
    grid->SetColCount(int(widths.size()));
    grid->SetRowCount(2);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(24);
    int c = 0;
    for (int w : widths)
        grid->SetColWidths(c++, w);
    if (const TResourceModule* module = ResourceModule()) grid->SetImages(&module->ImageListButtons);
    return grid;
}

} // namespace

TSalaryEditor::TSalaryEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("SalaryEditor");
}

TSalaryEditor::~TSalaryEditor() = default;

// A null salary leaves FDraft as it was, and ApplyData then copies it nowhere.
void TSalaryEditor::SetSalary(TSalary* salary) {
    FSalary = salary;
    if (salary) CopySalary(*salary, FDraft);
}

void TSalaryEditor::InitEditor() {
    SetIconPicture("MAIN_SALARY");
    AddHistoryButton(this, [this] {
        // The history is looked up by employee and by the first day of the salary's month.
        ShowRecordHistory(this, hkSalary, FDraft.EmployeeID, EncodeDate(FDraft.Year, FDraft.Month, 1),
                          QString("%1年%2月分の給与").arg(FDraft.Year).arg(FDraft.Month));
    });
    setMinimumSize(794, 672);
    auto* body = new QHBoxLayout(EditorArea());
    body->setContentsMargins(0, 8, 0, 0);

    FGrid = MakeGrid(EditorArea(), "FGrid", {28, 110, 80, 120});
    FGrid->SetCells(ColName, 0, "項目");
    FGrid->SetCells(ColPrice, 0, "金額");
    FGrid->SetCells(ColMemo, 0, "備考");
    FGrid->SetReadOnly(false);
    FGrid->SetEnterDirection(doeDown);
    FGrid->OnGetCellParam = [this](TExGrid*, int c, int r, TCellParam& p) { GetCellParam(c, r, p); };
    // Only a memo cell that shows the link opens the detail; other clicks do nothing here.
    FGrid->OnCellClick = [this](TExGrid*, int c, int r) {
        if (c == ColMemo && FGrid->Cells(c, r) == DetailLink) ShowCalcDetail(r);
    };
    connect(FGrid->Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Only single-cell changes made while the code is not writing the grid count as
                // user edits.
                if (!FShowing && from == to) CellEdited(from.column(), from.row());
            });
    // Mouse tracking delivers moves without a pressed button, which eventFilter needs to switch
    // the cursor over links.
    FGrid->viewport()->setMouseTracking(true);
    FGrid->viewport()->installEventFilter(this);
    body->addWidget(FGrid, 1);

    auto* groupTotal = new QGroupBox("集計データ", EditorArea());
    groupTotal->setObjectName("GroupTotal");
    groupTotal->setFixedWidth(256);
    auto* totalLayout = new QVBoxLayout(groupTotal);
    totalLayout->setContentsMargins(4, 4, 4, 8);
    // The captions need the room of the first column, which shows nothing here.
    FTotalGrid = MakeGrid(groupTotal, "FTotalGrid", {8, 120, 98});
    FTotalGrid->SetCells(1, 0, "項目");
    FTotalGrid->SetCells(2, 0, "合計");
    FTotalGrid->SetReadOnly(true);
    FTotalGrid->SetHideSelection(true);
    FTotalGrid->setFrameShape(QFrame::NoFrame);
    FTotalGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTotalGrid->setFocusPolicy(Qt::NoFocus);
    FTotalGrid->OnGetCellParam = [](TExGrid*, int c, int r, TCellParam& p) {
        if (r > 0 && c == 2) p.Alignment = Qt::AlignRight;
        if (r == 0) p.Alignment = Qt::AlignHCenter;
    };
    totalLayout->addWidget(FTotalGrid, 1);
    FApplyButton = new TVTImageButton(groupTotal);
    FApplyButton->setObjectName("FApplyButton");
    FApplyButton->SetCaption("集計から計算");
    if (const TResourceModule* module = ResourceModule()) FApplyButton->SetImages(&module->ImageListButtons);
    FApplyButton->SetByIndex(isLeft, iiTotal);
    FApplyButton->setFixedHeight(40);
    FApplyButton->SetFocusColor(QColor(0xCC, 0xE4, 0xF7)); // the hot colour of the program's buttons
    FApplyButton->OnClick = [this] { ApplyButtonClick(); };
    totalLayout->addWidget(FApplyButton);
    body->addWidget(groupTotal);

    CBoxStatus = new QCheckBox("データを確定する", this);
    CBoxStatus->setObjectName("CBoxStatus");
    connect(CBoxStatus, &QCheckBox::clicked, this, [this] { CBoxStatusClick(); });
    // The status box goes into the bottom panel only when that panel has a horizontal layout; the
    // spacing of 220 puts it before the panel's other widgets.
    if (auto* bottom = findChild<QWidget*>("PanelBottom"))
        if (auto* layout = qobject_cast<QHBoxLayout*>(bottom->layout())) {
            layout->insertSpacing(0, 220);
            layout->insertWidget(1, CBoxStatus);
        }
}

// ---------------------------------------------------------------------------------------------
// The item grid

TSalaryItem* TSalaryEditor::RowLine(int row) const {
    // Row 0 and rows outside the grid give null; callers treat a null line as a section caption.
    if (row < 1 || row >= FGrid->RowCount()) return nullptr;
    return FGrid->ObjectPtr<TSalaryItem>(ColName, row);
}

int TSalaryEditor::RowOf(const TSalaryItem* line) const {
    // This is a linear search, and it returns -1 when the item is not on the grid.
    for (int r = 1; r < FGrid->RowCount(); ++r)
        if (RowLine(r) == line) return r;
    return -1;
}

void TSalaryEditor::ShowItems() {
    FShowing = true;
    std::vector<std::pair<QString, TSalaryItem*>> rows; // a section's caption, or a line
    auto section = [&](const char* caption) { rows.emplace_back(caption, nullptr); };
    auto line = [&](TSalaryItem& item) { rows.emplace_back(QString(), &item); };
    TSalary& s = FDraft;
    section("基本項目");
    line(s.BaseSalary);
    // The monthly overtime line appears only when the rule set enables the monthly limit, the same
    // test ShowTotals uses.
    const bool monthLimit = SettingOr(s.Setting).EnabledLegalOverMinutesPerMonth;
    for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k)
        if (k != wtkOverMonth || monthLimit) line(s.OverItems[TOverTimeKind(k)]);
    line(s.TotalOver);
    // The minimum-overtime line also stays when it is disabled but still carries an amount, so
    // that stored amount stays visible.
    if (s.EnabledOverMinimum() || s.OverMinimum.Price > 0) line(s.OverMinimum);
    line(s.Absence);
    line(s.LateAndEarly);
    section("支給項目");
    for (const auto& item : s.Supplies)
        line(*item);
    line(s.TotalSupply);
    section("控除項目");
    line(s.IncomeTax);
    line(s.ResidentTax);
    line(s.EmploymentInsurance);
    for (const auto& item : s.Deductions)
        line(*item);
    line(s.TotalDeduction);
    line(s.TotalPayment);

    // One header row plus one row per caption or line; ClearRows then wipes the text left from
    // earlier items.
    FGrid->SetRowCount(1 + int(rows.size()));
    FGrid->Model()->ClearRows(1);
    for (int i = 0; i < int(rows.size()); ++i) {
        const int row = 1 + i;
        const auto& [caption, item] = rows[size_t(i)];
        FGrid->SetObjects(ColIcon, row, int(item ? item->Kind : sikCaption));
        if (item) {
            // The row keeps a pointer into FDraft, so ShowItems must run again whenever FDraft's
            // item lists may change, as after ApplyScore.
            FGrid->SetObjectPtr(ColName, row, item);
            ShowLine(row);
        } else {
            FGrid->SetCells(ColName, row, caption);
        }
    }
    FShowing = false;
}

void TSalaryEditor::ShowLine(int row) {
    const TSalaryItem* line = RowLine(row);
    if (!line) return;
    // FShowing is restored rather than cleared, so ShowLine can run inside ShowItems without
    // ending its guard early.
    const bool wasShowing = FShowing;
    FShowing = true;
    const bool total = line->Kind == sikTotal;
    // "(+)" marks an item that IncludePerHour flags.
    FGrid->SetCells(ColName, row, Q(line->Name) + (line->IncludePerHour ? "(+)" : ""));
    FGrid->SetCells(ColPrice, row, Q(FormatFloat(total ? ",0" : ",0.#", line->Price)));
    // A total becomes a link only when it is positive and has detail lines; otherwise its memo
    // text is shown.
    const bool link = total && line->Price > 0 && !line->CalcDetail.empty();
    FGrid->SetCells(ColMemo, row, link ? QString(DetailLink) : Q(line->Memo));
    FShowing = wasShowing;
}

void TSalaryEditor::ShowAmounts() {
    for (int r = 1; r < FGrid->RowCount(); ++r)
        ShowLine(r);
}

void TSalaryEditor::GetCellParam(int col, int row, TCellParam& p) const {
    const TKestDriverStyle* st = KestDriverStyle();
    if (row == 0) {
        p.Alignment = Qt::AlignHCenter;
        return;
    }
    const TSalaryItem* line = RowLine(row);
    if (!line) {
        // A section's caption runs across its row.
        if (st) p.BackColor = ToQColor(st->FSalaryDarkColor);
        p.TextColor = Qt::white;
        if (col > ColName) p.ExpandRect({edLeft});
        p.AllowEdit = false;
        return;
    }
    if (col == ColIcon) {
        p.DrawStyle = cdsImage;
        // Editable wins over the kind; a line that is not editable and neither total nor manual
        // shows no picture.
        p.ImageIndex = line->AllowEdit           ? iiEditable
                       : line->Kind == sikTotal  ? iiTotal
                       : line->Kind == sikManual ? iiEdit
                                                 : -1;
        p.Text.clear();
        p.Alignment = Qt::AlignHCenter;
        return;
    }
    if (line->Kind == sikTotal || col == ColPrice) p.Alignment = Qt::AlignRight;
    if (col == ColName) {
        p.AllowEdit = false;
        return;
    }
    p.AllowEdit = line->AllowEdit;
    // Lines that cannot be edited are greyed, except while selected.
    if (!line->AllowEdit && st && !p.IsSelected) p.BackColor = ToQColor(st->FDisabledBackColor);
    if (col == ColMemo && p.Text == DetailLink) {
        p.TextStyle |= fsUnderline;
        p.Alignment = Qt::AlignLeft;
        if (!p.IsSelected) p.TextColor = QColor(0x00, 0x5A, 0xB4);
    }
}

void TSalaryEditor::CellEdited(int col, int row) {
    TSalaryItem* line = RowLine(row);
    if (!line) return;
    const QString text = FGrid->Cells(col, row);
    // An edit on a line that cannot be edited, or while read-only, changes nothing, and
    // ShowAmounts below puts the text back.
    if (line->AllowEdit && !ReadOnly()) {
        if (col == ColPrice) {
            QString digits = text;
            digits.remove(',');
            digits = digits.trimmed();
            // Commas and spaces are dropped first: "1,200" gives 1200, an emptied cell gives 0,
            // and "12.5" or "100000000" is refused.
            bool whole = digits.isEmpty(); // an emptied amount is 0
            const qlonglong price = whole ? 0 : digits.toLongLong(&whole);
            if (whole && std::llabs(price) <= 99999999) {
                // A premium line typed over keeps the clerk's amount when the salary is calculated again.
                const int premium = PremiumLineOf(*line);
                // InsuranceTyped has one bit per premium line, e.g. premium 2 sets bit value 4,
                // and the bit is set only when the amount really changes.
                if (premium >= 0 && double(price) != line->Price) FDraft.InsuranceTyped |= 1 << premium;
                line->Price = double(price);
                // Recalculating after each accepted amount keeps the totals current before the
                // grid is redrawn.
                FDraft.Calc();
            } else {
                // Refused, never dropped without a word: the message comes once the cell is left (or stops the
                // save that committed it).
                FRefusal = "「" + Q(line->Name) + "」の金額「" + text + "」は使えません。" +
                           "-99,999,999から99,999,999までの整数を入力してください";
                // The zero-delay timer shows the warning after the edit has finished. If Validate
                // has already taken FRefusal, the timer finds it empty and stays silent.
                QTimer::singleShot(0, this, [this] {
                    if (FRefusal.isEmpty()) return;
                    const QString message = std::exchange(FRefusal, QString());
                    Inform(this, message, TQuestionKind::Warning);
                });
            }
        } else if (col == ColMemo && text != DetailLink) {
            // A memo cell still showing the link text is not stored as a memo.
            line->Memo = text.toStdString();
        }
    }
    // Every amount follows the calculation; a text that was no whole number shows the amount again.
    ShowAmounts();
}

void TSalaryEditor::ShowCalcDetail(int row) {
    const TSalaryItem* line = RowLine(row);
    if (!line || line->CalcDetail.empty()) return;
    QStringList lines;
    for (const std::string& l : line->CalcDetail)
        lines << Q(l);
    ShowMessageBox(lines.join("\r\n"), Q(line->Name) + "の計算詳細");
}

bool TSalaryEditor::eventFilter(QObject* watched, QEvent* event) {
    if (FGrid && watched == FGrid->viewport() && event->type() == QEvent::Resize) {
        // The notes take the width the other columns leave.
        int others = 0;
        // The icon, name and price widths plus their grid lines are summed, and the memo column
        // gets the rest, never below 120. For example, a viewport of 600 with 28 + 110 + 80 and
        // lines of 1 leaves 600 - 221 - 1 = 378.
        for (int c = ColIcon; c < ColMemo; ++c)
            others += FGrid->ColWidths(c) + FGrid->GridLineWidth();
        FGrid->SetColWidths(ColMemo, std::max(120, FGrid->viewport()->width() - others - FGrid->GridLineWidth()));
    }
    if (FGrid && watched == FGrid->viewport() && event->type() == QEvent::MouseMove) {
        const QModelIndex index = FGrid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The hand cursor appears only over a memo cell that shows the link text.
        const bool link =
            index.isValid() && index.column() == ColMemo && FGrid->Cells(index.column(), index.row()) == DetailLink;
        if (link)
            FGrid->viewport()->setCursor(Qt::PointingHandCursor);
        else
            FGrid->viewport()->unsetCursor();
    }
    return TCustomEditor::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The totals

void TSalaryEditor::ShowTotals() {
    const TSalary& s = FDraft;
    const TTimeCardTotal& t = s.Score;
    // The pay shown depends on the base type: the daily rate, the hourly rate, or else the base
    // salary's amount.
    const double pay = s.BaseSalaryType == bstDaily  ? s.DailySalary
                       : s.BaseSalaryType == bstPart ? s.PerHour
                                                     : s.BaseSalary.Price;
    std::vector<std::pair<QString, QString>> rows = {
        {Q(BaseSalaryTypeText(s.BaseSalaryType)), Q(FormatFloat(",0", pay))},
        {"集計期間", SalaryPeriodText(t)},
        {"出勤日数", Days(t.WorkDays)},
        {"欠勤日数", Days(t.AbsenceDays)},
        {"有給消化数", Days(t.PaidHolidays)},
        {"有給残数", Days(t.AfterPaidHolidays)},
        {"特別休暇", Days(t.SpecialHolidays)},
        {"代休", Days(t.SubstituteHolidays)},
        {"遅刻時間", Duration(t.LateComingMinutes)},
        {"早退時間", Duration(t.LeaveEarlyMinutes)},
        {"総労働時間", Duration(t.ActiveMinutes)},
        {"月平均所定労働時間", Duration(t.AvgRegularMinutes)},
    };
    const TCalcSetting& setting = SettingOr(s.Setting);
    // The overtime rows follow the same monthly-limit rule as the item grid, so both panels list
    // the same kinds.
    for (int k = OverTimeKindFirst; k <= OverTimeKindLast; ++k)
        if (k != wtkOverMonth || setting.EnabledLegalOverMinutesPerMonth)
            rows.emplace_back(Q(setting.GetWorkTimeKindString(k)), Duration(t.GetWorkMinutes(k)));
    FTotalGrid->SetRowCount(1 + int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        FTotalGrid->SetCells(1, 1 + i, rows[size_t(i)].first);
        FTotalGrid->SetCells(2, 1 + i, rows[size_t(i)].second);
    }
}

// ---------------------------------------------------------------------------------------------
// Refresh, buttons, apply

void TSalaryEditor::RefreshData() {
    TCustomEditor::RefreshData();
    ShowItems();
    ShowTotals();
    // The box is ticked for stored and locked salaries alike; only a salary still being edited
    // leaves it unticked.
    CBoxStatus->setChecked(FDraft.Status != dsEditing);
    // A salary still being calculated warns when the rule set's withholding tables are not its year's.
    SetWarning(FDraft.Status == dsEditing ? Q(WithholdingTableWarning(SettingOr(FDraft.Setting), FDraft.Year))
                                          : QString());
    // A locked salary stays locked: its box cannot be unticked.
    CBoxStatus->setEnabled(FDraft.Status != dsLocked);
    // Any salary that is not being edited opens read-only; unticking the box makes it editable
    // again.
    SetReadOnly(FDraft.Status != dsEditing);
}

void TSalaryEditor::UpdateControls() {
    TCustomEditor::UpdateControls();
    // The item grid and the apply button follow the editor's read-only state.
    if (FGrid) FGrid->SetReadOnly(ReadOnly());
    if (FApplyButton) FApplyButton->setEnabled(!ReadOnly());
}

void TSalaryEditor::ApplyButtonClick() {
    if (ReadOnly()) return;
    // ApplyScore rebuilds the items from the time-card totals, which can change FDraft's lines, so
    // the item rows are laid out again.
    FDraft.ApplyScore();
    ShowItems();
}

void TSalaryEditor::CBoxStatusClick() {
    // Ticking the box makes the editor read-only, and unticking makes it editable; the status
    // itself changes only in ApplyData.
    SetReadOnly(CBoxStatus->isChecked());
    // A confirmed or un-confirmed salary can always be saved.
    ButtonOK()->setEnabled(true);
}

bool TSalaryEditor::Validate() {
    // A refused amount that is still pending stops the save with its message, and is cleared so
    // the timer shows nothing more.
    if (!FRefusal.isEmpty()) throw std::runtime_error(std::exchange(FRefusal, QString()).toStdString());
    return true;
}

void TSalaryEditor::ApplyData() {
    // Locked stays locked. An unticked box means editing, and a ticked box turns editing into
    // stored while leaving stored as it is.
    if (FDraft.Status != dsLocked) {
        if (!CBoxStatus->isChecked())
            FDraft.Status = dsEditing;
        else if (FDraft.Status == dsEditing)
            FDraft.Status = dsStored;
    }
    if (FSalary) CopySalary(FDraft, *FSalary);
}

void TSalaryEditor::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    // The zero-delay timer runs after the show has finished, so the focus set here is not
    // overridden by the base class's focus handling.
    QTimer::singleShot(0, this, [this] {
        if (ReadOnly()) {
            // A confirmed salary can only be opened again: the keyboard starts on its box (the items of a locked
            // one), never on キャンセル, so that 保存 stays the default button however the editor was opened.
            (CBoxStatus->isEnabled() ? static_cast<QWidget*>(CBoxStatus) : FGrid)->setFocus();
            ButtonOK()->setDefault(true);
            return;
        }
        FGrid->setFocus();
        // An editable salary starts with the cursor on the price of its first editable item.
        for (int r = 1; r < FGrid->RowCount(); ++r)
            if (const TSalaryItem* line = RowLine(r); line && line->AllowEdit) {
                FGrid->SetCell(ColPrice, r);
                break;
            }
    });
}
