/*
 * Edits one calculation table in a grid whose rows each hold a range of amounts, a rate in percent
 * and an added amount. SetTable keeps the caller's table pointer and a working copy, and
 * RefreshData turns the copy into row texts that ShowRows puts into the grid. The popup menu's row
 * commands read the rows back as text with GridRows, shift neighbouring bounds and show the rows
 * again, so the grid text is the only state between commands. Validate and ApplyData both parse
 * the grid with ReadTable, but only ApplyData stores the result.
 */
#include "screens/rules/calctableeditor.h"

#include <QAbstractItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"

namespace {

// Each action carries its tag as data, and RunMenu chooses the command by it.
constexpr int kTagAddAbove = 1, kTagAddBelow = 2, kTagDelete = 3;
// Marks of column 0: the first row (from 0) and the last row (open).
constexpr int kMarkFirst = 1, kMarkLast = 2;

const char* const kHint = "※固定金額の場合は比率は0または空白にしてください\r\n"
                          "※補正額は普通に入力すると＋として計算されます\r\n"
                          "※各行左のアイコンから行の操作ができます\r\n"
                          "※最初と最後の行は削除できません";

// An amount cell: empty reads 0.
bool AmountOf(const QString& text, int& value) {
    // Only emptiness is tested on trimmed text; any other text must be a whole number, so "1,000"
    // or "1.5" is refused.
    if (text.trimmed().isEmpty()) {
        value = 0;
        return true;
    }
    return TryStrToInt(text.toStdString(), value);
}

} // namespace

TCalcTableEditor::TCalcTableEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("CalcTableEditor");
}

void TCalcTableEditor::InitEditor() {
    SetIconPicture("SUB_SETTING");
    auto* layout = new QVBoxLayout(EditorArea());
    layout->setContentsMargins(0, 8, 0, 0);
    FGrid = new TExGrid(EditorArea());
    FGrid->setObjectName("FGrid");
    FGrid->SetColCount(5);
    FGrid->SetRowCount(2);
    FGrid->SetFixedRows(1);
    FGrid->SetFixedCols(1);
    FGrid->SetReadOnly(false);
    FGrid->SetEnterDirection(doeRight);
    FGrid->SetEnterWrapDirection(doeDown);
    const int widths[] = {28, 80, 80, 80, 100};
    for (int c = 0; c < 5; ++c)
        FGrid->SetColWidths(c, widths[c]);
    // Without a resource module, the grid gets no image list for its row icons.
    if (const TResourceModule* module = ResourceModule()) FGrid->SetImages(&module->ImageListButtons);
    const char* headers[] = {"", "以上", "以下", "比率(%)", "補正額"};
    for (int c = 0; c < 5; ++c)
        FGrid->SetCells(c, 0, headers[c]);
    FGrid->setMinimumSize(FGrid->TotalGridWidth() + 24, 300);
    FGrid->OnGetCellParam = [](TExGrid* grid, int col, int row, TCellParam& p) {
        if (row == 0) {
            p.Alignment = Qt::AlignHCenter;
            return;
        }
        if (col == 0) {
            p.DrawStyle = cdsImage;
            p.ImageIndex = iiMore;
            p.Alignment = Qt::AlignHCenter;
            p.Text.clear();
            return;
        }
        // Column 0 carries the row's marks as object data set by ShowRows; the first row's lower
        // bound and the last row's upper bound cannot be edited.
        const int mark = grid->Objects(0, row).toInt();
        p.Alignment = Qt::AlignRight;
        // Only the rate column takes decimals; the amounts are whole numbers.
        p.AllowKeyType = col == RateCol ? aktNumber : aktInteger;
        p.ImeMode = imDisable;
        if ((mark & kMarkFirst && col == MinCol) || (mark & kMarkLast && col == MaxCol)) {
            p.AllowEdit = false;
            p.Enabled = false;
        }
    };
    FGrid->OnFixedClick = [this](TExGrid*, int col, int row) {
        // Only clicks on the icon column of a body row open the menu.
        if (col != 0 || row < 1) return;
        // FMenuRow is set before the popup, so the aboutToShow handler leaves it alone.
        PrepareMenu(row);
        const QRect cell = FGrid->visualRect(FGrid->model()->index(row, 0));
        FPopupTool->popup(FGrid->viewport()->mapToGlobal(cell.bottomLeft()));
    };
    layout->addWidget(FGrid, 1);

    FLabelHint = new QLabel(ShownText(kHint), EditorArea());
    FLabelHint->setObjectName("LabelHint");
    FLabelHint->setWordWrap(true);
    FLabelHint->setAutoFillBackground(true);
    FLabelHint->setBackgroundRole(QPalette::Button);
    FLabelHint->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FLabelHint);

    FPopupTool = new QMenu(this);
    FPopupTool->setObjectName("PopupTool");
    struct TItem {
        QAction*& Action;
        const char* Name;
        const char* Caption;
        int Tag;
    };
    for (const TItem& item : {TItem{FAddAbove, "popAddAbove", "この上に範囲を追加する", kTagAddAbove},
                              TItem{FAddBelow, "popAddBelow", "この下に範囲を追加する", kTagAddBelow},
                              TItem{FDelete, "popDelete", "この範囲を削除する", kTagDelete}}) {
        if (item.Tag == kTagDelete) FPopupTool->addSeparator();
        item.Action = FPopupTool->addAction(item.Caption);
        item.Action->setObjectName(item.Name);
        item.Action->setData(item.Tag);
        connect(item.Action, &QAction::triggered, this, [this, tag = item.Tag] { RunMenu(tag); });
    }
    // The grid's context menu works on the current row, for the keyboard (menu key) as well.
    FGrid->SetPopupMenu(FPopupTool);
    connect(FPopupTool, &QMenu::aboutToShow, this, [this] {
        // A negative FMenuRow means the menu came from the grid itself (mouse or menu key) rather
        // than a row icon, so the current row is used.
        if (FMenuRow < 0) PrepareMenu(FGrid->Row());
    });
    connect(FPopupTool, &QMenu::aboutToHide, this, [this] {
        // Triggered actions run after the menu hid; forget the row only afterwards.
        QMetaObject::invokeMethod(
            this, [this] { FMenuRow = -1; }, Qt::QueuedConnection);
    });
}

void TCalcTableEditor::SetTable(TCalcTable* table) {
    FSrc = table;
    // A null table gives an empty working copy, and ApplyData then writes nothing back.
    FTable = table ? *table : TCalcTable();
}

void TCalcTableEditor::RefreshData() {
    TCustomEditor::RefreshData();
    std::vector<TRowTexts> rows;
    for (const auto& [range, calc] : FTable)
        rows.push_back({range.MinValue == 0 ? QString() : QString::number(range.MinValue),
                        range.MaxValue == 0 ? QString() : QString::number(range.MaxValue),
                        Q(FormatFloat("#.###", (TExact::FromDouble(calc.Rate) * 100).ToDouble())),
                        QString::number(calc.AddValue)});
    ShowRows(rows);
}

void TCalcTableEditor::ShowRows(const std::vector<TRowTexts>& rows) {
    FGrid->Clear(true);
    // An empty list still leaves one blank body row; it carries no marks, so both its bounds stay
    // editable.
    FGrid->SetRowCount(1 + std::max<int>(1, int(rows.size())));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        // A single row gets both marks, so both of its bounds are locked.
        const int mark = (i == 0 ? kMarkFirst : 0) | (i + 1 == rows.size() ? kMarkLast : 0);
        FGrid->SetObjects(0, r, mark);
        FGrid->SetCells(MinCol, r, rows[i].Min);
        FGrid->SetCells(MaxCol, r, rows[i].Max);
        FGrid->SetCells(RateCol, r, rows[i].Rate);
        FGrid->SetCells(AddCol, r, rows[i].Add);
    }
}

std::vector<TCalcTableEditor::TRowTexts> TCalcTableEditor::GridRows() {
    // A cell still being edited is committed first, so its text is included in the rows.
    FGrid->CommitEdit();
    std::vector<TRowTexts> rows;
    for (int r = 1; r < FGrid->RowCount(); ++r)
        rows.push_back(
            {FGrid->Cells(MinCol, r), FGrid->Cells(MaxCol, r), FGrid->Cells(RateCol, r), FGrid->Cells(AddCol, r)});
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Row commands

void TCalcTableEditor::PrepareMenu(int row) {
    const int last = FGrid->RowCount() - 1;
    // A row outside the body sets FMenuRow to -1 and disables all three items.
    FMenuRow = row >= 1 && row <= last ? row : -1;
    // Nothing can be added above the first row or below the last, and only rows between the two
    // can be deleted.
    FAddAbove->setEnabled(FMenuRow > 1);
    FAddBelow->setEnabled(FMenuRow >= 1 && FMenuRow < last);
    FDelete->setEnabled(FMenuRow > 1 && FMenuRow < last);
}

void TCalcTableEditor::RunMenu(int tag) {
    const int row = FMenuRow >= 1 ? FMenuRow : FGrid->Row();
    if (tag == kTagAddAbove) AddAbove(row);
    if (tag == kTagAddBelow) AddBelow(row);
    if (tag == kTagDelete) DeleteRange(row);
}

// A new range of one amount takes the amount next to the row's range from its neighbour, so that no two
// ranges overlap; when the neighbour holds one amount only, it comes from the row's own range instead.
void TCalcTableEditor::AddBelow(int row) {
    std::vector<TRowTexts> rows = GridRows();
    const size_t i = size_t(row - 1);
    // The last row has no neighbour below, so nothing is added under it.
    if (row < 1 || i + 1 >= rows.size()) return;
    int min, max, nextMin, nextMax;
    if (!AmountOf(rows[i].Min, min) || !AmountOf(rows[i].Max, max) || !AmountOf(rows[i + 1].Min, nextMin) ||
        !AmountOf(rows[i + 1].Max, nextMax)) {
        Inform(this, "範囲の金額が数値ではないため追加できません", TQuestionKind::Error);
        return;
    }
    // Example: row 100–199 with next 200–299 gives nextMax 299 ≥ 201, so the next row starts at
    // 201 and 200–200 is inserted. An open next range (max 0) always takes this branch.
    if (nextMax == 0 || nextMax >= max + 2) {
        if (nextMin <= max + 1) rows[i + 1].Min = QString::number(max + 2);
        rows.insert(rows.begin() + long(i) + 1, {QString::number(max + 1), QString::number(max + 1), "", "0"});
    } else if (min < max) {
        rows[i].Max = QString::number(max - 1);
        rows.insert(rows.begin() + long(i) + 1, {QString::number(max), QString::number(max), "", "0"});
    } else {
        Inform(this, "この範囲の下に追加できる金額がありません", TQuestionKind::Error);
        return;
    }
    ShowRows(rows);
    // The cursor goes to the new row's upper bound.
    FGrid->SetCell(MaxCol, row + 1);
}

void TCalcTableEditor::AddAbove(int row) {
    std::vector<TRowTexts> rows = GridRows();
    const size_t i = size_t(row - 1);
    // The first row has no range above it, so nothing is added over it.
    if (row < 2 || i >= rows.size()) return;
    int min, max, prevMin, prevMax;
    if (!AmountOf(rows[i].Min, min) || !AmountOf(rows[i].Max, max) || !AmountOf(rows[i - 1].Min, prevMin) ||
        !AmountOf(rows[i - 1].Max, prevMax)) {
        Inform(this, "範囲の金額が数値ではないため追加できません", TQuestionKind::Error);
        return;
    }
    // Example: row 200–299 with previous 100–199 gives prevMin 100 ≤ 198, so the previous row ends
    // at 198 and 199–199 is inserted. With a previous row of 199–199, the row becomes 201–299 and
    // 200–200 is inserted.
    if (prevMin <= min - 2) {
        if (prevMax == 0 || prevMax >= min - 1) rows[i - 1].Max = QString::number(min - 2);
        rows.insert(rows.begin() + long(i), {QString::number(min - 1), QString::number(min - 1), "", "0"});
    } else if (max == 0 || max > min) {
        rows[i].Min = QString::number(min + 1);
        rows.insert(rows.begin() + long(i), {QString::number(min), QString::number(min), "", "0"});
    } else {
        Inform(this, "この範囲の上に追加できる金額がありません", TQuestionKind::Error);
        return;
    }
    ShowRows(rows);
    // The inserted row now has the clicked row's number.
    FGrid->SetCell(MaxCol, row);
}

// The range before the deleted one takes over its amounts.
void TCalcTableEditor::DeleteRange(int row) {
    std::vector<TRowTexts> rows = GridRows();
    const size_t i = size_t(row - 1);
    // Neither the first nor the last row is deleted, matching PrepareMenu.
    if (row < 2 || i + 1 >= rows.size()) return;
    rows[i - 1].Max = rows[i].Max;
    rows.erase(rows.begin() + long(i));
    ShowRows(rows);
    FGrid->SetCell(MaxCol, row - 1);
}

// ---------------------------------------------------------------------------------------------
// Checking and taking the rows

TCalcTable TCalcTableEditor::ReadTable() {
    const std::vector<TRowTexts> rows = GridRows();
    std::vector<TIntRange> ranges;
    TCalcTable table;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Messages count rows from 1 in grid order.
        const std::string row = std::to_string(i + 1) + "行目";
        int min, max, add = 0;
        double rate = 0;
        if (!AmountOf(rows[i].Min, min)) throw std::runtime_error(row + "の「以上」が数値ではありません");
        if (!AmountOf(rows[i].Max, max)) throw std::runtime_error(row + "の「以下」が数値ではありません");
        const std::string rateText = rows[i].Rate.trimmed().toStdString();
        // An empty rate reads as 0 and gives a fixed amount.
        if (!rateText.empty() && !TryStrToFloat(rateText, rate))
            throw std::runtime_error(row + "の比率が数値ではありません");
        if (rate < 0) throw std::runtime_error(row + "の比率はマイナスにできません");
        if (!AmountOf(rows[i].Add, add)) throw std::runtime_error(row + "の補正額が数値ではありません");
        // The ranges vector keeps grid order for CheckCalcTableRanges, whatever order the table
        // keeps its keys in.
        ranges.emplace_back(min, max);
        TIncomeTaxCalc calc(ctFixed, 0, add);
        // A positive percent is divided by 100, so 5 is stored as 0.05, and the added amount is
        // kept.
        if (rate > 0) calc = TIncomeTaxCalc(ctRate, (TExact::FromDouble(rate) / TExact(100)).ToDouble(), add);
        table.emplace(ranges.back(), calc);
    }
    const std::string fault = CheckCalcTableRanges(ranges);
    if (!fault.empty()) throw std::runtime_error(fault);
    return table;
}

bool TCalcTableEditor::Validate() {
    // The parsed table is discarded; only a thrown fault matters here.
    ReadTable();
    return true;
}

void TCalcTableEditor::ApplyData() {
    FTable = ReadTable();
    // The parsed table replaces the working copy first, then the caller's table if one was given.
    if (FSrc) *FSrc = FTable;
}
