/*
 * Builds the home screen's widgets and runs its button actions. InitChild places the logo, the
 * company and date labels, then two tool panels, each followed by a read-only grid, all inside one
 * scroll box; RefreshData, TimeCardCellParam and SalaryCellParam fill and paint the grids. Each
 * button, double click or Enter on a grid calls an Execute method. That method reads the current
 * cell through CardCell or SalaryCell, does nothing outside a data cell, and otherwise hands its
 * work to Run. Run reports exceptions and refreshes only when the action returns true, and focus
 * is steered back to the scroll box so the wheel scrolls the whole screen.
 */
#include "screens/home/formhome.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/localsetting.h"
#include "app/navigation.h"
#include "app/periodselector.h"
#include "app/resourcemodule.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "screens/link/linkimport.h"
#include "screens/salary/salaryeditactions.h"
#include "screens/salary/salarylistbyemployee.h"
#include "screens/settings/screenevents.h"
#include "screens/timecards/timecardeditactions.h"
#include "store/appdata.h"

// ImportData starts as ImportForHome and may be replaced afterwards; both ImportExecute and the
// import button's visibility test that it is set.
TFormHome::TFormHome(QWidget* parent) : TFormCustomChild(parent) {
    setObjectName("FormHome");
    setWindowTitle("ホーム");
    ImportData = ImportForHome;
}

// A zero ms value means no day was given through SetToday, so the real current date is used.
TDateTime TFormHome::TodayShown() const {
    return FToday.ms != 0 ? FToday : Today();
}

// The scroll box takes strong focus so it can take keyboard and wheel input from the grids.
// BuildGrid turns the grids' own vertical scroll bars off, so this box is the only vertical
// scroller.
void TFormHome::InitChild() {
    SetTitleWithImage("ホーム", "SUB_HOME");
    SCBoxMain = new QScrollArea(FPanelChildMain);
    SCBoxMain->setObjectName("SCBoxMain");
    SCBoxMain->setFrameShape(QFrame::NoFrame);
    SCBoxMain->setWidgetResizable(true);
    SCBoxMain->setFocusPolicy(Qt::StrongFocus);
    auto* content = new QWidget;
    content->setObjectName("PanelHome");
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(4);

    ImageLogo = new QLabel(content);
    ImageLogo->setObjectName("ImageLogo");
    QPixmap logo;
    // Without a resource module the logo stays an empty pixmap.
    if (const TResourceModule* module = ResourceModule()) module->LoadPicture("LOGO", logo, 56);
    ImageLogo->setPixmap(logo);
    LabelCompanyName = BigLabel(content, "LabelCompanyName", 21);
    LabelToday = BigLabel(content, "LabelToday", 19);
    layout->addWidget(ImageLogo);
    layout->addWidget(LabelCompanyName);
    layout->addWidget(LabelToday);
    layout->addSpacing(12);

    // AddButton inserts each button before the panel's trailing stretch, so buttons appear left to
    // right in call order after the heading.
    PanelTimeCardListTool = BuildToolPanel("PanelTimeCardListTool", "勤怠入力状況一覧");
    FTimeCardEditButton =
        AddButton(PanelTimeCardListTool, "FTimeCardEditButton", "編集", iiEdit, [this] { TimeCardEditExecute(); });
    FTimeCardListButton =
        AddButton(PanelTimeCardListTool, "FTimeCardListButton", "一覧表", iiList, [this] { TimeCardListExecute(); });
    FImportButton =
        AddButton(PanelTimeCardListTool, "FImportButton", "インポート", iiImport, [this] { ImportExecute(); });
    FTimeCardGrid = BuildGrid("FTimeCardGrid");
    // Three fixed header rows here (date, weekday, business kind); the salary grid below has one.
    FTimeCardGrid->SetFixedRows(CardHeaderRows);
    // Cell looks are computed on demand through this callback rather than stored per cell, so they
    // always follow the objects the fill left in the grid.
    FTimeCardGrid->OnGetCellParam = [this](TExGrid*, int col, int row, TCellParam& p) {
        TimeCardCellParam(col, row, p);
    };
    // A double click anywhere in the grid edits the current cell; TimeCardEditExecute itself
    // rejects header and fixed cells.
    FTimeCardGrid->OnDblClick = [this](TExGrid*, int, int) { TimeCardEditExecute(); };

    PanelSalaryListTool = BuildToolPanel("PanelSalaryListTool", "給与入力状況一覧");
    FSalaryEditButton =
        AddButton(PanelSalaryListTool, "FSalaryEditButton", "編集", iiEdit, [this] { SalaryEditExecute(); });
    FSalaryListButton =
        AddButton(PanelSalaryListTool, "FSalaryListButton", "一覧表", iiList, [this] { SalaryListExecute(); });
    FSalaryGrid = BuildGrid("FSalaryGrid");
    FSalaryGrid->SetFixedRows(1);
    FSalaryGrid->OnGetCellParam = [this](TExGrid*, int col, int row, TCellParam& p) { SalaryCellParam(col, row, p); };
    FSalaryGrid->OnDblClick = [this](TExGrid*, int, int) { SalaryEditExecute(); };

    // Each grid 16 pixels in from the left, 8 from the top and right, 16 above what follows.
    for (QWidget* w : {PanelTimeCardListTool, static_cast<QWidget*>(FTimeCardGrid), PanelSalaryListTool,
                       static_cast<QWidget*>(FSalaryGrid)}) {
        auto* row = new QHBoxLayout;
        // Only the grids get these margins; the tool panels sit flush in their rows.
        if (qobject_cast<TExGrid*>(w)) row->setContentsMargins(16, 8, 8, 16);
        // The stretch factor of 1 lets the widget widen up to the maximum width FitGridHeights
        // sets. The trailing stretch then takes the rest, keeping the grid against the left.
        row->addWidget(w, 1);
        row->addStretch(0);
        layout->addLayout(row);
    }
    // The final stretch keeps the content packed at the top when the viewport is taller than it.
    layout->addStretch(1);
    SCBoxMain->setWidget(content);
    FContentLayout->addWidget(SCBoxMain, 1);
    // The box is passed together with both grid viewports, because the grids have no vertical
    // scroll bar of their own.
    ScrollByWheelThird(SCBoxMain, {FTimeCardGrid->viewport(), FSalaryGrid->viewport()});
    // Hovering over any of these parts hands focus to the scroll box; the grids are left out
    // because BuildGrid handles them on leave and click.
    for (QWidget* w : {static_cast<QWidget*>(ImageLogo), static_cast<QWidget*>(LabelCompanyName),
                       static_cast<QWidget*>(LabelToday), PanelTimeCardListTool, PanelSalaryListTool})
        WatchForFocus(w);
}

// A tool panel: the heading, then the buttons from the left.
QWidget* TFormHome::BuildToolPanel(const char* name, const QString& heading) {
    // The stretch added last must stay the layout's final item, because AddButton inserts each
    // button just before it.
    auto* panel = new QWidget;
    panel->setObjectName(name);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    auto* label = new QLabel(heading, panel);
    QFont font = label->font();
    // The heading is 4 points larger than the label's default font, and bold.
    font.setPointSizeF(font.pointSizeF() + 4);
    font.setBold(true);
    label->setFont(font);
    row->addWidget(label);
    row->addSpacing(16);
    row->addStretch(1);
    return panel;
}

// Relies on the panel's layout being the QHBoxLayout from BuildToolPanel. Inserting at count() - 1
// puts the button just before the trailing stretch. Example: label, spacing and stretch give count
// 3, so the first button goes to index 2 and the second to index 3, again just before the stretch.
TVTImageButton* TFormHome::AddButton(QWidget* panel, const char* name, const QString& caption, int icon,
                                     std::function<void()> onClick) {
    auto* button = new TVTImageButton(panel);
    button->setObjectName(name);
    if (const TResourceModule* module = ResourceModule()) button->SetImages(&module->ImageListButtons);
    // The icon index picks an image from the button image list, drawn on the left of the caption.
    button->SetByIndex(isLeft, icon);
    button->SetCaption(caption);
    button->SetColor(QColor(0xF0, 0xF0, 0xF0));
    button->SetFocusColor(QColor(0xCC, 0xE4, 0xF7));
    button->setFixedSize(130, 34);
    button->OnClick = std::move(onClick);
    auto* row = static_cast<QHBoxLayout*>(panel->layout());
    row->insertWidget(row->count() - 1, button);
    return button;
}

// Shared setup for both grids: read-only, the icon and name columns fixed, 28-pixel rows, and no
// vertical scroll bar. FitGridHeights makes each grid as tall as its rows.
TExGrid* TFormHome::BuildGrid(const char* name) {
    auto* grid = new TExGrid;
    grid->setObjectName(name);
    grid->SetReadOnly(true);
    grid->SetFixedCols(FirstDataCol);
    grid->SetDefaultRowHeight(28);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (const TResourceModule* module = ResourceModule()) grid->SetImages(&module->ImageListButtons);
    // Enter opens the current cell as a double click does.
    WatchEvents(
        grid,
        [this, grid](QEvent* event) {
            // Return and Enter are consumed so the grid does not act on them as well; every other
            // key is passed on.
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
                // Which editor opens depends only on which grid received the key.
                if (grid == FTimeCardGrid)
                    TimeCardEditExecute();
                else
                    SalaryEditExecute();
                return true;
            }
            // When the mouse leaves a grid that lacks keyboard focus, focus returns to the scroll
            // box so the wheel scrolls the screen. A focused grid keeps focus so keyboard movement
            // in it is not lost.
            if (event->type() == QEvent::Leave && !grid->hasFocus()) SCBoxMain->setFocus();
            return false;
        },
        this);
    // A click on the grid's client area also returns focus to the scroll box.
    grid->OnClientClick = [this](TExGrid*) { SCBoxMain->setFocus(); };
    return grid;
}

// Moving the mouse over the logo, the labels or the tool panels gives the focus to the scroll box, so that the
// wheel scrolls the screen.
void TFormHome::WatchForFocus(QWidget* widget) {
    WatchEvents(
        widget,
        [this](QEvent* event) {
            // Skipped while either grid has focus, so passing over a heading does not pull focus
            // away from a grid being used with the keyboard.
            if (event->type() == QEvent::Enter && !FTimeCardGrid->hasFocus() && !FSalaryGrid->hasFocus())
                SCBoxMain->setFocus();
            return false;
        },
        this);
}

// The import button shows only when an import function is set, local settings are available and a
// Taldor account is stored. The scroll box then takes focus.
void TFormHome::UpdateMainButtons() {
    TFormCustomChild::UpdateMainButtons();
    const TLocalSetting* local = LocalSetting();
    FImportButton->setVisible(ImportData && local && !local->Read(LocalKeys::Taldor::Account).empty());
    SCBoxMain->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Actions

void TFormHome::Run(const std::function<bool()>& action) {
    // An exception is shown as an error message and skips the refresh. A false result, as from an
    // unchanged editor or a jump to another screen, skips it too.
    try {
        if (action()) RefreshData();
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
    }
}

// Nothing happens outside a data cell. CardCell fails on header rows, on the icon and name
// columns, and on the placeholder row shown when there are no employees.
void TFormHome::TimeCardEditExecute() {
    int employeeID = 0;
    TDateTime day;
    if (!CardCell(employeeID, day)) return;
    // The lambda captures locals by reference, which holds because Run calls it before returning.
    Run([&] {
        TAppData& data = *AppData();
        // A day without a card gets a new one as every other screen makes it (its hours, the day's kind, the
        // running totals, and the checks of a confirmed period and the leave date).
        auto card = std::make_unique<TTimeCard>(employeeID, day.DateOnly());
        card->Setting = &data.Setting();
        // A stored card is loaded into the prepared object; only when none exists is that object
        // replaced by MakeTimeCard's new card.
        if (!data.LoadTimeCard(employeeID, day, *card)) card = MakeTimeCard(data, employeeID, day);
        // True, and so a refresh, only when the editor reports a change.
        return EditTimeCard(data, *card) != TCardChange::None;
    });
}

void TFormHome::TimeCardListExecute() {
    int employeeID = 0;
    TDateTime day;
    // Also does nothing when the navigation has no handler for the by-employee time card list.
    if (!CardCell(employeeID, day) || !Navigation().OnShowTimeCardsByEmployee) return;
    // The list of the pay period that holds the day.
    int year = 0, month = 0;
    SalaryMonthOf(day, year, month);
    Run([&] {
        Navigation().OnShowTimeCardsByEmployee(employeeID, year, month);
        // Showing another screen changes no stored data, so no refresh.
        return false;
    });
}

void TFormHome::SalaryEditExecute() {
    int employeeID = 0;
    TDateTime month;
    if (!SalaryCell(employeeID, month)) return;
    Run([&] {
        TAppData& data = *AppData();
        // A stored salary (one still being edited included) is opened as it was saved, its period's cards scored
        // into it; only a month without one gets a new salary.
        std::unique_ptr<TSalary> salary = OpenSalary(data, employeeID, YearOf(month), MonthOf(month));
        // Any change the editor reports, whatever its kind, refreshes the overviews.
        return EditSalary(data, *salary) != TSalaryChange::None;
    });
}

void TFormHome::SalaryListExecute() {
    int employeeID = 0;
    TDateTime month;
    if (!SalaryCell(employeeID, month) || !Navigation().OnShowSalaryListByEmployee) return;
    Run([&] {
        // The target screen's year is set before navigating, so it opens on the business year that
        // holds the column's month.
        Screens().Get<TFormSalaryListByEmployee>()->SetYear(BusinessYearOf(month));
        Navigation().OnShowSalaryListByEmployee(employeeID);
        return false;
    });
}

void TFormHome::ImportExecute() {
    // Guards the Enter-free paths too, such as a call while no import function is set.
    if (!ImportData) return;
    int employeeID = 0;
    TDateTime day;
    // Outside a data cell the import runs with employee 0, so no single employee is passed.
    if (!CardCell(employeeID, day)) employeeID = 0;
    // The import's own result decides whether the overviews refresh.
    Run([&] { return ImportData(employeeID); });
}
