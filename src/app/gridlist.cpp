/*
 * Implements the list-screen base: the constructor sets up a read-only row-select grid, an
 * Enter-key filter and a context menu, all routed to OpenSelectedRow and PopupToolPopup. Every
 * refresh runs BeginRefresh (style, remembered row, columns), then LoadRows inside a TExGridUpdate
 * scope, then PopupToolPopup. Header sorting keeps its column, direction and footer count in
 * fields shared by HeaderClicked and SortRows. Export writes CSV in the encoding chosen in the
 * settings, and printing builds a TGridPrinter once in PreparePage and then draws page by page
 * from it.
 */
#include "app/gridlist.h"

#include <QRegularExpression>
#include <algorithm>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPageLayout>
#include <QPicture>
#include <QPrinter>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "domain/datetime.h"
#include "store/appdata.h"

namespace {

// Runs an action on Enter, instead of the grid's own move.
class TEnterKeyFilter : public QObject {
public:
    // Parented to the grid, so the filter is deleted with it.
    TEnterKeyFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), FOnEnter(std::move(onEnter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Only a bare Enter or Return is taken; with any modifier, the key reaches the grid.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
                FOnEnter();
                // Returning true keeps the grid from also handling the key.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnEnter;
};

} // namespace

TFormGridList::TFormGridList(QWidget* parent) : TFormCustomChild(parent) {
    FGrid = new TExGrid(FPanelChildMain);
    FGrid->setObjectName("FGrid");
    FContentLayout->setContentsMargins(8, 8, 8, 8);
    FContentLayout->addWidget(FGrid);
    if (const TResourceModule* module = ResourceModule()) FGrid->SetImages(&module->ImageListButtons);
    FGrid->SetReadOnly(true);
    FGrid->SetRowSelect(true);
    FGrid->SetShowSelected(true);
    // Double click and Enter both lead to OpenSelectedRow.
    FGrid->OnDblClick = [this](TExGrid*, int, int) { OpenSelectedRow(); };
    FGrid->installEventFilter(new TEnterKeyFilter(FGrid, [this] { OpenSelectedRow(); }));
    // A cell click, like the menu's aboutToShow below, lets the list set its menu entries for the
    // newly selected row.
    FGrid->OnCellClick = [this](TExGrid*, int, int) { PopupToolPopup(); };
    FPopupTool = new QMenu(this);
    FPopupTool->setObjectName("PopupTool");
    connect(FPopupTool, &QMenu::aboutToShow, this, [this] { PopupToolPopup(); });
    FGrid->SetPopupMenu(FPopupTool);
}

TFormGridList::~TFormGridList() = default;

void TFormGridList::Guarded(const std::function<void()>& AAction) {
    try {
        // Only std::exception is caught and shown; anything else propagates.
        AAction();
    } catch (const std::exception& error) {
        ShowErrorMessage(this, ErrorText(error));
    }
}

std::function<void()> TFormGridList::Guard(std::function<void()> AAction) {
    // The handler holds this, so it must not be called after the form is destroyed.
    return [this, action = std::move(AAction)] { Guarded(action); };
}

QAction* TFormGridList::AddListAction(const QString& name, const QString& caption, const QString& hint, int imageIndex,
                                      std::function<void()> onExecute) {
    return AddToolAction(name, caption, hint, imageIndex, Guard(std::move(onExecute)));
}

QAction* TFormGridList::AddMenuItem(const QString& name, const QString& caption, std::function<void()> onExecute) {
    // With this as context, Qt drops the connection when the form is destroyed.
    QAction* item = FPopupTool->addAction(caption, this, Guard(std::move(onExecute)));
    item->setObjectName(name);
    return item;
}

QAction* TFormGridList::AddMenuItem(QAction* toolAction) {
    QAction* item = FPopupTool->addAction(toolAction->text(), toolAction, &QAction::trigger);
    // The name loses as many leading characters as "Action" has: "ActionPrint" becomes "popPrint".
    item->setObjectName("pop" + toolAction->objectName().mid(QString("Action").size()));
    item->setShortcut(toolAction->shortcut());
    // Visibility and enablement follow each later change of the tool action; the shortcut is
    // copied once.
    connect(toolAction, &QAction::changed, item, [item, toolAction] {
        item->setVisible(toolAction->isVisible());
        item->setEnabled(toolAction->isEnabled());
    });
    return item;
}

// ---------------------------------------------------------------------------------------------
// Refresh

void TFormGridList::BeginRefresh() {
    ApplyStyle();
    // Remembered before the columns are rebuilt, for RestoreSelection after LoadRows.
    FSelectedRow = FGrid->Row();
    BuildColumns();
}

namespace {

// The value a cell's text sorts by: the first number in it (thousands separators and decimals allowed), a time
// "h:mm" as minutes. False when the text holds no number; an empty text is 0.
bool SortValue(const QString& text, double& value) {
    // Group 1 is the sign, group 2 the digits with commas, group 3 the two digits after a colon,
    // group 4 a decimal fraction. The search is not anchored: "1,234" gives 1234, "8:30" gives
    // 8×60+30 = 510, "-2.5" gives -2.5, "出20" gives 20, and "abc" gives false.
    value = 0;
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    static const QRegularExpression number(R"((-?)(\d[\d,]*)(?::(\d{2})|(\.\d+))?)");
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch()) return false;
    value = QString(m.captured(2)).remove(',').toDouble();
    if (!m.captured(3).isEmpty()) value = value * 60 + m.captured(3).toDouble();
    if (!m.captured(4).isEmpty()) value += m.captured(4).toDouble();
    if (!m.captured(1).isEmpty()) value = -value;
    return true;
}

} // namespace

void TFormGridList::EnableHeaderSort(int AFooterRows) {
    // Negative footer counts become 0; any call switches sorting on, since -1 means off.
    FSortFooterRows = std::max(0, AFooterRows);
    FGrid->OnFixedClick = [this](TExGrid*, int col, int row) { HeaderClicked(col, row); };
}

void TFormGridList::HeaderClicked(int ACol, int ARow) {
    // Only clicks on the fixed header rows sort. The same column turns the order round; a new
    // column starts ascending.
    if (FSortFooterRows < 0 || ARow >= FGrid->FixedRows() || ACol < 0) return;
    FSortDescending = ACol == FSortCol ? !FSortDescending : false;
    FSortCol = ACol;
    FGrid->SetSortMark(FSortCol, FSortDescending);
    // The selected row goes with its record.
    const int current = FGrid->Row();
    // A row is recognised after the sort by the objects in columns 0 and 1 plus the text in column
    // 2; the first row that matches all three is selected.
    const QVariant record = FGrid->Objects(0, current);
    const QVariant key = FGrid->Objects(1, current);
    const QString text = FGrid->Cells(2, current);
    SortRows();
    for (int r = FGrid->FixedRows(); r < FGrid->RowCount(); ++r)
        if (FGrid->Objects(0, r) == record && FGrid->Objects(1, r) == key && FGrid->Cells(2, r) == text) {
            FGrid->SetRow(r);
            break;
        }
    FGrid->Invalidate();
}

void TFormGridList::SortRows() {
    if (FSortFooterRows < 0 || FSortCol < 0 || FSortCol >= FGrid->ColCount()) return;
    // With FixedRows 1, RowCount 10 and one footer row, rows 1 to 8 are sorted; fewer than two
    // data rows means nothing to sort.
    const int first = FGrid->FixedRows(), last = FGrid->RowCount() - 1 - FSortFooterRows;
    if (last <= first) return;
    std::vector<int> order;
    // Numeric only if every cell in the range parses. A single non-number makes the whole column
    // compare as locale-aware text.
    bool numeric = true;
    // Indexed by the grid row number, so rows below first stay unused.
    std::vector<double> values(size_t(last + 1), 0.0);
    for (int r = first; r <= last; ++r) {
        order.push_back(r);
        if (numeric && !SortValue(FGrid->Cells(FSortCol, r), values[size_t(r)])) numeric = false;
    }
    const bool descending = FSortDescending;
    // stable_sort keeps rows of equal value in their current order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (numeric) {
            const double va = values[size_t(a)], vb = values[size_t(b)];
            return descending ? va > vb : va < vb;
        }
        const int c = QString::localeAwareCompare(FGrid->Cells(FSortCol, a), FGrid->Cells(FSortCol, b));
        return descending ? c > 0 : c < 0;
    });
    // The model receives the old row numbers in their new order, placed from row first on.
    FGrid->Model()->ReorderRows(first, order);
}

void TFormGridList::RestoreSelection(int ALastDataRow) {
    // Outside the data rows, the grid's current selection is left alone.
    if (FSelectedRow >= FGrid->FixedRows() && FSelectedRow <= ALastDataRow) FGrid->SetRow(FSelectedRow);
}

void TFormGridList::RefreshData() {
    BeginRefresh();
    {
        // LoadRows runs while this update object lives; it is gone before PopupToolPopup runs.
        const TExGridUpdate update(FGrid->Model());
        LoadRows();
    }
    PopupToolPopup();
}

// ---------------------------------------------------------------------------------------------
// Export

void TFormGridList::ExportToFile(const QString& AFileName) {
    // The encoding of the settings: Shift_JIS unless UTF-8 with a byte order mark was chosen.
    const TLocalSetting* local = LocalSetting();
    // Only the value 1 selects UTF-8 with a byte order mark; without a settings object, Ansi is
    // used.
    const auto encoding = local && local->Read(LocalKeys::Export::CsvEncoding) == 1 ? TExGrid::TCsvEncoding::Utf8Bom
                                                                                   : TExGrid::TCsvEncoding::Ansi;
    // A failed save becomes an exception naming the file; Export runs this guarded, so it ends as
    // a message.
    if (!FGrid->SaveToCSVFile(AFileName, true, ExportSkip(), encoding))
        throw std::runtime_error("ファイルを保存できませんでした: " + AFileName.toStdString());
}

void TFormGridList::Export() {
    Guarded([this] {
        const QString fileName = SaveCSVDialog(GetPrintTitle() + ".csv");
        // An empty name, from a cancelled dialog, exports nothing.
        if (!fileName.isEmpty()) ExportToFile(fileName);
    });
}

// ---------------------------------------------------------------------------------------------
// Printing

bool TFormGridList::SetupPrinter() {
    // Landscape is set before the base setup runs; its result is returned unchanged.
    Printer().setPageOrientation(QPageLayout::Landscape);
    return TFormCustomChild::SetupPrinter();
}

void TFormGridList::PreparePage(QPicture& picture) {
    // Each call replaces the previous printer, so a new preparation starts from the grid as it is
    // now.
    FGridPrinter = std::make_unique<TGridPrinter>(*FGrid);
    FGridPrinter->Lines = PrintLines();
    FGridPrinter->Heading.Title = GetPrintTitle();
    FGridPrinter->Heading.Period = GetPrintPeriod();
    if (TAppData* data = AppData()) FGridPrinter->Heading.Company = Q(data->Company().Name);
    FGridPrinter->Heading.PrintDate = "印刷日 " + Q(FormatDateTime("yyyy年M月d日", Today()));
    // Text on paper is never smaller than the list's minimum: a wider table is printed in bands of columns.
    if (MinPrintPoints() > 0) FGridPrinter->KeepTextReadable(font(), FPaperFactor, MinPrintPoints());
    FGridPrinter->Paginate(picture.boundingRect().size(), font(), &picture);
}

bool TFormGridList::PrintPage(QPainter& canvas, int pageIndex) {
    // PreparePage has not run yet, so the pages are laid out on a 1000×700 picture.
    if (!FGridPrinter) {
        QPicture picture;
        picture.setBoundingRect(QRect(0, 0, 1000, 700));
        PreparePage(picture);
    }
    FGridPrinter->DrawPage(canvas, pageIndex);
    // True on the last page: with PageCount 3, pageIndex 2 gives 3 ≥ 3.
    return pageIndex + 1 >= FGridPrinter->PageCount();
}
