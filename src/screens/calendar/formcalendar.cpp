/*
 * Runs the business calendar screen. It has three views: a month grid, twelve small calendars of a
 * business year, and a list of the year's entered days. All three draw from one in-memory calendar
 * that Reload fills from the app data for the shown span. Each view panel has its own tool row,
 * and ApplyView moves the shared legend and year selector into the active one. Every edit goes
 * through RunChange, which reloads and reports a data change only when the edit says something
 * changed, and shows exceptions as an error message. A single event hook sends clicks, focus
 * changes, resizes and Enter keys of the watched widgets to OnEvent.
 */
#include "screens/calendar/formcalendar.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/localsetting.h"
#include "app/periodselector.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/calendarview.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "controls/toolbar.h"
#include "domain/timerange.h"
#include "screens/calendar/calendareditactions.h"
#include "store/appdata.h"

namespace {

QWidget* ToolRow(QWidget* parent, const char* name) {
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* layout = new QHBoxLayout(row);
    // Rows are a fixed 8 pixels taller than the toolbar, and their contents are inset on the left
    // to line up with the view contents below.
    layout->setContentsMargins(26, 4, 16, 4);
    layout->setSpacing(8);
    row->setFixedHeight(TVTToolBar::kHeight + 8);
    return row;
}

QWidget* ViewPanel(QWidget* parent, const char* name, QWidget* toolRow) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tool row becomes the panel's first child. Each builder adds its view content below it.
    toolRow->setParent(panel);
    layout->addWidget(toolRow);
    return panel;
}

TPeriodSelector* Selector(TPeriodStep step, const char* name, QWidget* row) {
    auto* selector = new TPeriodSelector(step, row);
    selector->setObjectName(name);
    // A year selector is narrower than a month selector. Both are toolbar height and go into the
    // row's layout.
    selector->setFixedSize(step == psYear ? 170 : 200, TVTToolBar::kHeight);
    row->layout()->addWidget(selector);
    return selector;
}

// Hands the events of the objects it watches to a function (true: the event is handled).
class TEventHook : public QObject {
public:
    TEventHook(QObject* parent, std::function<bool(QObject*, QEvent*)> onEvent)
        : QObject(parent), FOnEvent(std::move(onEvent)) {}
    // Whatever the function returns decides whether the watched object still gets the event.
    bool eventFilter(QObject* watched, QEvent* event) override { return FOnEvent(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> FOnEvent;
};

TDateTime FirstSaturday(int year, int month) {
    TDateTime day = EncodeDate(year, month, 1);
    // This walks forward from the 1st to weekday 7, so it takes at most six steps. If the 1st is a
    // Wednesday (4), it returns the 4th.
    while (DayOfWeek(day) != 7)
        day = day.AddDays(1);
    return day;
}

} // namespace

TFormCalendar::TFormCalendar(QWidget* parent) : TFormCustomChild(parent) {
    setObjectName("FormCalendar");
}

TFormCalendar::~TFormCalendar() {
    // The hook calls into this screen: it goes first, so that the child widgets' last events (while the base
    // classes delete them) reach no screen that is already half gone.
    delete FEvents;
}

void TFormCalendar::InitChild() {
    SetTitleWithImage("営業カレンダー", "SUB_CALENDAR");
    FEnabledPrint = true;
    ActionEdit = AddToolAction("ActionEdit", "データ編集", "指定した日付の情報を編集します", iiEdit,
                               [this] { ActionEditExecute(); });
    ActionViewMonth = AddToolAction("ActionViewMonth", "月表示", "", iiMonth, [this] { SetViewMode(vmMonth); });
    ActionViewYear = AddToolAction("ActionViewYear", "年表示", "", iiCalendar, [this] { SetViewMode(vmYear); });
    ActionViewList = AddToolAction("ActionViewList", "一覧表示", "入力済みの日を一覧で表示します", iiList,
                                   [this] { SetViewMode(vmList); });
    ActionInput = AddToolAction("ActionInput", "まとめて入力", "所定休日などをまとめて入力します", iiAdd,
                                [this] { ActionInputExecute(); });
    // Each view action carries its mode as data.
    ActionViewMonth->setData(int(vmMonth));
    ActionViewYear->setData(int(vmYear));
    ActionViewList->setData(int(vmList));
    ActionHoliday = new QAction("祝日を設定", this);
    ActionHoliday->setObjectName("ActionHoliday");
    ActionHoliday->setToolTip("表示している年度の国民の祝日を設定します");
    ActionHoliday->setProperty("ImageIndex", int(iiCalendar));
    connect(ActionHoliday, &QAction::triggered, this, [this] { ActionHolidayExecute(); });
    // The hook must exist before the builders, because they install it on the calendars, the list
    // grid, the viewport and the legend swatches.
    FEvents = new TEventHook(this, [this](QObject* watched, QEvent* event) { return OnEvent(watched, event); });
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName("ColorDialog1");

    // The popup comes first because the month view, the list view and each small calendar take it
    // as their context menu. The legend must exist before ApplyView moves it.
    BuildPopup();
    BuildMonthView();
    BuildYearView();
    BuildListView();
    BuildLegend();
    for (QWidget* view : FViews)
        FContentLayout->addWidget(view, 1);
    FMonthCalendar->SetDate(Today());
    // SetYear builds the small calendars and loads data. ApplyView then places the shared widgets
    // and loads the data for the active view.
    SetYear(BusinessYearOf(Today()));
    ApplyView();
}

// ---------------------------------------------------------------------------------------------
// Building the views

void TFormCalendar::BuildMonthView() {
    FToolRows[vmMonth] = ToolRow(this, "PanelMonthTool");
    FViews[vmMonth] = ViewPanel(FPanelChildMain, "PanelMonth", FToolRows[vmMonth]);
    FMonthSelector = Selector(psMonth, "FMonthSelector", FToolRows[vmMonth]);
    // Choosing a month moves the calendar. The calendar's OnMonthChanged below then syncs the
    // selector and reloads.
    FMonthSelector->OnChange = [this](int year, int month) { FMonthCalendar->SetYearMonth(year, month); };
    // A click on the selector only redraws.
    FMonthSelector->OnClick = [this] { Repaint(); };
    static_cast<QHBoxLayout*>(FToolRows[vmMonth]->layout())->addStretch(1);

    const TCalcSetting& setting = ActiveCalcSetting();
    FMonthCalendar = new TVTCalendarView(FViews[vmMonth]);
    FMonthCalendar->setObjectName("FMonthCalendar");
    QFont font = FMonthCalendar->font();
    font.setPointSizeF(font.pointSizeF() + 2);
    FMonthCalendar->setFont(font);
    FMonthCalendar->SetStartOfWeek(setting.StartOfWeek);
    FMonthCalendar->SetPeriodRule(setting);
    FMonthCalendar->SetShowNear(false);
    FMonthCalendar->SetShowSelected(false);
    // The heading row is three font lines tall.
    FMonthCalendar->SetHeaderHeight(3 * QFontMetrics(font).height());
    FMonthCalendar->OnMonthChanged = [this](TVTCalendarView* view) {
        FMonthSelector->SetYearMonth(view->Year(), view->Month());
        Reload();
    };
    // This hooks day drawing, double-click editing, the popup and the event hook into the month
    // calendar.
    WatchCalendar(FMonthCalendar);
    auto* holder = new QWidget(FViews[vmMonth]);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(26, 16, 16, 26);
    layout->addWidget(FMonthCalendar);
    FViews[vmMonth]->layout()->addWidget(holder);
}

void TFormCalendar::BuildYearView() {
    FToolRows[vmYear] = ToolRow(this, "PanelYearTool");
    FViews[vmYear] = ViewPanel(FPanelChildMain, "PanelYear", FToolRows[vmYear]);
    FYearSelector = Selector(psYear, "FYearSelector", FToolRows[vmYear]);
    // A year change rebuilds the twelve small calendars and reloads.
    FYearSelector->OnChange = [this](int year, int) { SetYear(year); };
    auto* holiday = new TVTImageButton(FToolRows[vmYear]);
    holiday->setObjectName("ButtonHoliday");
    if (const TResourceModule* module = ResourceModule()) holiday->SetImages(&module->ImageListAppMenuLight);
    holiday->SetAction(ActionHoliday);
    // The button is as wide as its caption plus a toolbar-height square.
    holiday->setFixedSize(holiday->CaptionWidth() + TVTToolBar::kHeight, TVTToolBar::kHeight);
    FToolRows[vmYear]->layout()->addWidget(holiday);
    static_cast<QHBoxLayout*>(FToolRows[vmYear]->layout())->addStretch(1);

    SCBoxCalendars = new QScrollArea(FViews[vmYear]);
    SCBoxCalendars->setObjectName("SCBoxCalendars");
    SCBoxCalendars->setFrameShape(QFrame::NoFrame);
    SCBoxCalendars->setWidgetResizable(true);
    // The calendars fit the width with no horizontal scrolling. LayoutYearCalendars sets the
    // height.
    SCBoxCalendars->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PanelCalendars = new QWidget;
    PanelCalendars->setObjectName("PanelCalendars");
    FCalendarsLayout = new QGridLayout(PanelCalendars);
    FCalendarsLayout->setContentsMargins(26, 16, 16, 26);
    FCalendarsLayout->setSpacing(4);
    FCalendarsLayout->setColumnStretch(0, 1);
    FCalendarsLayout->setColumnStretch(1, 1);
    SCBoxCalendars->setWidget(PanelCalendars);
    // Resizes of the viewport reach OnEvent, which lays the calendars out again.
    SCBoxCalendars->viewport()->installEventFilter(FEvents);
    FViews[vmYear]->layout()->addWidget(SCBoxCalendars);
}

void TFormCalendar::BuildListView() {
    FToolRows[vmList] = ToolRow(this, "PanelListTool");
    FViews[vmList] = ViewPanel(FPanelChildMain, "PanelList", FToolRows[vmList]);
    FListCaption = new QLabel(FToolRows[vmList]);
    FListCaption->setObjectName("LabelList");
    FToolRows[vmList]->layout()->addWidget(FListCaption);
    static_cast<QHBoxLayout*>(FToolRows[vmList]->layout())->addStretch(1);
    FListGrid = new TExGrid(FViews[vmList]);
    FListGrid->setObjectName("FListGrid");
    // Six columns; row 0 holds the headings.
    FListGrid->SetColCount(6);
    FListGrid->SetFixedCols(0);
    FListGrid->SetRowSelect(true);
    FListGrid->SetDefaultRowHeight(28);
    const int widths[] = {150, 40, 160, 100, 100, 300};
    const char* captions[] = {"日付", "曜日", "祝日", "営業種別", "所定労働時間", "備考"};
    for (int c = 0; c < 6; ++c) {
        FListGrid->SetColWidths(c, widths[c]);
        FListGrid->SetCells(c, 0, captions[c]);
    }
    FListGrid->OnDblClick = [this](TExGrid*, int, int) { ActionEditExecute(); };
    FListGrid->OnGetCellParam = [this](TExGrid* grid, int col, int row, TCellParam& p) {
        // Only data rows that hold a stored day number are styled, so the heading row and an empty
        // grid keep their defaults.
        if (row < 1 || grid->Objects(0, row).isNull()) return;
        const TDateTime date = TDateTime::FromDays(grid->Objects(0, row).toInt());
        if (col == 0 || col == 1) {
            const QColor weekday = FMonthCalendar->WeekColor(DayOfWeek(date));
            // Selected rows keep the selection colours.
            if (weekday.isValid() && !p.IsSelected) p.TextColor = weekday;
        }
        if (col == 3 && !p.IsSelected) {
            // Each call builds a fresh look, so colour changes in the style show at the next
            // paint.
            const TBusinessKind kind = Look().KindOf(date);
            if (kind == bkLegalHoliday) p.BackColor = Look().LegalHolidayBackColor();
            if (kind == bkScheduledHoliday) p.BackColor = Look().ScheduledHolidayBackColor();
        }
        if (col == 4) p.Alignment = Qt::AlignRight;
    };
    FListGrid->SetPopupMenu(FPopupCalendar);
    FListGrid->installEventFilter(FEvents);
    auto* holder = new QWidget(FViews[vmList]);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(26, 16, 16, 26);
    layout->addWidget(FListGrid);
    FViews[vmList]->layout()->addWidget(holder);
}

void TFormCalendar::BuildLegend() {
    PanelLegend = new QWidget(this);
    PanelLegend->setObjectName("PanelLegend");
    auto* layout = new QHBoxLayout(PanelLegend);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Each swatch is a clickable coloured frame. Its Tag (0 or 1) tells ChooseLegendColor which
    // holiday colour to change.
    auto shape = [this, layout](const char* name, int tag, const char* labelName, const char* caption) {
        auto* s = new QFrame(PanelLegend);
        s->setObjectName(name);
        s->setProperty("Tag", tag);
        s->setFixedSize(18, 18);
        s->setFrameShape(QFrame::Box);
        s->setAutoFillBackground(true);
        s->setCursor(Qt::PointingHandCursor);
        s->setToolTip("クリックすると色を変更できます");
        s->installEventFilter(FEvents);
        auto* label = new QLabel(caption, PanelLegend);
        label->setObjectName(labelName);
        layout->addWidget(s);
        layout->addWidget(label);
        layout->addSpacing(10);
        return s;
    };
    ShapeLegalHoliday = shape("ShapeLegalHoliday", 0, "Label2", "法定休日");
    ShapeScheduledHoliday = shape("ShapeScheduledHoliday", 1, "Label1", "所定休日");
    CBoxDetail = new QCheckBox("詳細表示", PanelLegend);
    CBoxDetail->setObjectName("CBoxDetail");
    // The checkbox only redraws, because Look reads its state on every paint.
    connect(CBoxDetail, &QCheckBox::clicked, this, [this] { Repaint(); });
    layout->addWidget(CBoxDetail);
}

void TFormCalendar::BuildPopup() {
    FPopupCalendar = new QMenu(this);
    FPopupCalendar->setObjectName("PopupCalendar");
    popHolidayEnabled = FPopupCalendar->addAction("祝日");
    popHolidayEnabled->setObjectName("popHolidayEnabled");
    popHolidayEnabled->setCheckable(true);
    connect(popHolidayEnabled, &QAction::triggered, this, [this](bool checked) { SetSelectedHoliday(checked); });
    FPopupCalendar->addSeparator();
    QMenu* kinds = FPopupCalendar->addMenu("営業種別");
    kinds->setObjectName("popBusinessKind");
    auto* group = new QActionGroup(this);
    const char* names[] = {"popBusinessNormal", "popLegalHoliday", "popScheduledHoliday"};
    // The kind values run from bkNormal to bkScheduledHoliday and index both the names and
    // popBusinessKinds. The action group makes the checks exclusive.
    for (int kind = bkNormal; kind <= bkScheduledHoliday; ++kind) {
        QAction* item = kinds->addAction(Q(BusinessKindText(kind)));
        item->setObjectName(names[kind]);
        item->setData(kind);
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, kind] { SetSelectedBusinessKind(TBusinessKind(kind)); });
        popBusinessKinds[size_t(kind)] = item;
    }
    // The separator is named so ApplyView can hide it together with the holiday action in the
    // month view.
    FPopupCalendar->addSeparator()->setObjectName("popHolidaySeparator");
    FPopupCalendar->addAction(ActionHoliday);
    // Before each showing, the menu's enabled and checked states are set from the selected day.
    connect(FPopupCalendar, &QMenu::aboutToShow, this, [this] { PopupCalendarPopup(); });
}

// ---------------------------------------------------------------------------------------------
// Views, year and reloading

void TFormCalendar::SetViewMode(TCalendarViewMode AValue) {
    // Choosing the same mode again does nothing. InitChild calls ApplyView directly for the first
    // layout.
    if (AValue == FViewMode) return;
    FViewMode = AValue;
    ApplyView();
}

void TFormCalendar::ApplyView() {
    // Only the active mode's panel stays visible.
    for (QWidget* view : FViews)
        view->setVisible(view == FViews[FViewMode]);
    QHBoxLayout* row = static_cast<QHBoxLayout*>(FToolRows[FViewMode]->layout());
    // The legend moves into the active row after its stretch, so it sits on the right.
    PanelLegend->setParent(FToolRows[FViewMode]);
    row->addWidget(PanelLegend);
    PanelLegend->show();
    // The list view borrows the year selector at the front of its row. The other views put it back
    // into the year row only when it was moved away.
    if (FViewMode == vmList) {
        FYearSelector->setParent(FToolRows[vmList]);
        row->insertWidget(0, FYearSelector);
    } else if (FYearSelector->parentWidget() != FToolRows[vmYear]) {
        FYearSelector->setParent(FToolRows[vmYear]);
        static_cast<QHBoxLayout*>(FToolRows[vmYear]->layout())->insertWidget(0, FYearSelector);
    }
    FYearSelector->show();
    const TCalendarLook look = Look();
    // The swatches take the current style's holiday colours.
    for (auto [shape, color] : {std::pair{ShapeLegalHoliday, look.LegalHolidayBackColor()},
                                std::pair{ShapeScheduledHoliday, look.ScheduledHolidayBackColor()}}) {
        QPalette palette = shape->palette();
        palette.setColor(QPalette::Window, color);
        shape->setPalette(palette);
    }
    const TLocalSetting* local = LocalSetting();
    // The detail setting comes from the local settings, or from the key's default when there are
    // none.
    CBoxDetail->setChecked(local ? local->Read(LocalKeys::Calendar::ShowDetail)
                                 : LocalKeys::Calendar::ShowDetail.Default);
    // Filling in public holidays is offered only in the year and list views.
    ActionHoliday->setVisible(FViewMode != vmMonth);
    for (QAction* a : FPopupCalendar->actions())
        if (a->objectName() == "popHolidaySeparator") a->setVisible(FViewMode != vmMonth);
    // In the month view, the selector is synced to the calendar's current month.
    if (FViewMode == vmMonth) FMonthSelector->SetYearMonth(FMonthCalendar->Year(), FMonthCalendar->Month());
    Reload();
}

void TFormCalendar::SetYear(int AYear) {
    // The same year does nothing. The selector is set to the business year's first month.
    if (AYear == FYear) return;
    FYear = AYear;
    FYearSelector->SetYearMonth(AYear, ActiveCalcSetting().BeginningOfPeriod);
    RebuildYearCalendars();
    Reload();
}

void TFormCalendar::RebuildYearCalendars() {
    // The old small calendars are deleted before twelve new ones are built for FYear.
    for (TVTCalendar* calendar : FYearCalendars)
        delete calendar;
    FYearCalendars.clear();
    const TCalcSetting& setting = ActiveCalcSetting();
    const TCalendarLook look = Look();
    // The first month is clamped into 1..12, as in printing.
    const TDateTime first = EncodeDate(FYear, std::clamp(setting.BeginningOfPeriod, 1, 12), 1);
    for (int i = 0; i < 12; ++i) {
        const TDateTime month = IncMonth(first, i);
        auto* calendar = new TVTCalendar(PanelCalendars);
        calendar->setObjectName(QString("YearCalendar%1").arg(i));
        calendar->setProperty("Tag", 1);
        calendar->setContentsMargins(8, 4, 4, 4);
        calendar->Bar()->SetColor(look.TitleBackColor());
        TVTCalendarView* view = calendar->View();
        view->SetPeriodRule(setting);
        view->SetStartOfWeek(setting.StartOfWeek);
        view->SetHeaderHeight(26);
        view->SetHideSelection(true);
        view->SetShowSelected(false);
        view->SetFixedRowColor(look.HeaderBackColor());
        view->SetYearMonth(YearOf(month), MonthOf(month));
        // Not being the month calendar, each small calendar draws in the short form.
        WatchCalendar(view);
        // Two columns by six rows: calendar 5 goes to row 2, column 1.
        FCalendarsLayout->addWidget(calendar, i / 2, i % 2);
        FYearCalendars.push_back(calendar);
    }
    // The chosen small calendar starts as today's month, or the year's first.
    FYearFocus = FYearCalendars.front()->View();
    // If several calendars contain today, the last of them wins.
    for (TVTCalendar* calendar : FYearCalendars)
        if (calendar->View()->InPeriod(Today())) {
            FYearFocus = calendar->View();
            FYearFocus->SetDate(Today());
        }
    LayoutYearCalendars();
}

void TFormCalendar::LayoutYearCalendars() {
    // Resize events can arrive before the calendars exist.
    if (!SCBoxCalendars || FYearCalendars.empty()) return;
    const QMargins margins = FCalendarsLayout->contentsMargins();
    const int width = SCBoxCalendars->viewport()->width() - margins.left() - margins.right();
    // Each calendar is half the usable width tall, and at least 160. At width 800, a row is 400
    // and the panel is 6 × 404 plus the margins.
    const int rowHeight = std::max(160, width / 2);
    for (TVTCalendar* calendar : FYearCalendars)
        calendar->setFixedHeight(rowHeight);
    PanelCalendars->setFixedHeight(6 * (rowHeight + 4) + margins.top() + margins.bottom());
}

void TFormCalendar::WatchCalendar(TVTCalendarView* AView) {
    // Only the month calendar uses the long form.
    const bool shortForm = AView != FMonthCalendar;
    AView->OnDrawDate = [this, shortForm](TVTCalendarView* view, int, int, TCellParam& p, TDateTime date) {
        DrawDate(view, p, date, shortForm);
    };
    AView->OnDblClick = [this](TExGrid*, int, int) { ActionEditExecute(); };
    AView->SetPopupMenu(FPopupCalendar);
    AView->installEventFilter(FEvents);
    // Both the view and its viewport are watched, so focus, key and mouse events are all caught.
    AView->viewport()->installEventFilter(FEvents);
}

TCalendarLook TFormCalendar::Look() const {
    TCalendarLook look;
    look.Calendar = &FCalendar;
    look.Setting = &ActiveCalcSetting();
    look.Style = KestDriverStyle();
    // The look only points at the screen's calendar and setting, so it must not outlive this
    // call's data.
    look.Details = CBoxDetail && CBoxDetail->isChecked();
    return look;
}

void TFormCalendar::DrawDate(TVTCalendarView* AView, TCellParam& AParam, TDateTime ADate, bool AShortForm) const {
    Look().DecorateDay(AParam, ADate, AShortForm);
    // MultiLine is set here too, because DecorateDay returns early for an empty cell.
    AParam.MultiLine = true;
    // The selection frame is drawn only in the calendar the actions work on: the month calendar in
    // the month view, otherwise the focused small calendar.
    const bool focused = AView == (FViewMode == vmMonth ? FMonthCalendar : FYearFocus.data());
    if (focused && AParam.IsSelected && !AParam.Text.isEmpty()) {
        AParam.BorderWidth = 2;
        AParam.BorderColor = CalendarSelectionColor;
    }
}

void TFormCalendar::RefreshData() {
    // The rules are applied before ApplyView, because ApplyView reloads and redraws with the
    // calendars' current period rules.
    TFormCustomChild::RefreshData();
    ApplyRules();
    ApplyView();
}

void TFormCalendar::ApplyRules() {
    const TCalcSetting& setting = ActiveCalcSetting();
    // No closing day counts as 0, which is what the views report for it.
    const int closingDay = setting.HasClosingDay() ? setting.ClosingDay : 0;
    if (FMonthCalendar->ClosingDay() != closingDay) FMonthCalendar->SetPeriodRule(setting);
    if (FMonthCalendar->StartOfWeek() != setting.StartOfWeek) FMonthCalendar->SetStartOfWeek(setting.StartOfWeek);
    const TVTCalendarView* first = FYearCalendars.empty() ? nullptr : FYearCalendars.front()->View();
    // The year calendars are rebuilt only when the first one's closing day, week start or first
    // month differs from the rule set.
    const bool yearChanged =
        first && (first->ClosingDay() != closingDay || first->StartOfWeek() != setting.StartOfWeek ||
                  first->Month() != std::clamp(setting.BeginningOfPeriod, 1, 12));
    if (yearChanged) {
        FYearSelector->SetYearMonth(FYear, setting.BeginningOfPeriod);
        RebuildYearCalendars();
    }
}

void TFormCalendar::Reload() {
    TAppData* data = AppData();
    if (!data || !FMonthCalendar) return;
    TDateTime start, end;
    if (FViewMode == vmMonth) {
        start = FMonthCalendar->FirstShownDate();
        end = FMonthCalendar->LastShownDate();
    } else {
        // The loaded span starts a month before the business year and covers 14 months. For FYear
        // 2024 starting in April, that is 2024-03-01 to 2025-04-30, so periods that begin in the
        // month before or end in the month after are included.
        start = IncMonth(EncodeDate(FYear, std::clamp(ActiveCalcSetting().BeginningOfPeriod, 1, 12), 1), -1);
        end = IncMonth(start, 14).AddDays(-1);
    }
    // Data is loaded only when both ends are valid dates.
    if (start.DayNumber() > 0 && end.DayNumber() > 0) data->LoadCalendarItems(start, end, FCalendar.Items);
    if (FViewMode == vmList) LoadList();
    Repaint();
}

void TFormCalendar::LoadList() {
    const TPeriod year = FYearSelector->Period();
    FListCaption->setText(QString("%1年度に入力済みの日").arg(FYear));
    // The selected row is kept and restored if it still exists after the refill.
    const int keep = FListGrid->Row();
    FListGrid->Clear();
    int row = 1;
    for (const auto& [day, item] : FCalendar.Items) {
        // Only entries within the year selector's period are listed.
        if (item->Date < year.Start || item->Date > year.End) continue;
        FListGrid->SetRowCount(row + 1);
        FListGrid->SetCells(0, row, Q(FormatDateTime("yyyy年M月d日", item->Date)));
        FListGrid->SetCells(1, row, Q(ShortDayName(DayOfWeek(item->Date))));
        // An unnamed holiday shows the generic holiday word; normal days leave the column empty.
        FListGrid->SetCells(2, row, item->DayKind != dkNormal ? Q(item->Name.empty() ? "祝日" : item->Name) : "");
        FListGrid->SetCells(3, row, Q(BusinessKindText(item->BusinessKind)));
        FListGrid->SetCells(4, row, Q(MinutesToHourText(item->RegularMinutes, false)));
        FListGrid->SetCells(5, row, Q(item->Memo));
        // The day number goes into column 0's object, where cell styling and SelectedDate read it
        // back.
        FListGrid->SetObjects(0, row, day);
        ++row;
    }
    if (keep < FListGrid->RowCount()) FListGrid->SetRow(keep);
}

void TFormCalendar::Repaint() {
    // All views are invalidated, hidden ones included.
    FMonthCalendar->Invalidate();
    for (TVTCalendar* calendar : FYearCalendars)
        calendar->View()->Invalidate();
    FListGrid->Invalidate();
}

// This is false when the month calendar's date is outside its period, when no small calendar has
// the focus, or when no list row with data is selected.
bool TFormCalendar::SelectedDate(TDateTime& ADate) const {
    if (FViewMode == vmMonth) {
        ADate = FMonthCalendar->Date();
        return FMonthCalendar->InPeriod(ADate);
    }
    if (FViewMode == vmYear) {
        if (!FYearFocus) return false;
        ADate = FYearFocus->Date();
        return FYearFocus->InPeriod(ADate);
    }
    const QVariant day = FListGrid->Objects(0, FListGrid->Row());
    // A missing object means a heading or empty row.
    if (FListGrid->Row() < 1 || day.isNull()) return false;
    ADate = TDateTime::FromDays(day.toInt());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Actions

void TFormCalendar::RunChange(const std::function<bool()>& AChange) {
    try {
        // An edit that reports no change triggers neither a reload nor a change notice.
        if (!AChange()) return;
        Reload();
        DoDataChange();
    } catch (const std::exception& error) {
        ShowErrorMessage(this, ErrorText(error));
    }
}

void TFormCalendar::ActionEditExecute() {
    TDateTime date;
    TAppData* data = AppData();
    if (!data || !SelectedDate(date)) return;
    // The lambda runs synchronously inside RunChange, so capturing by reference is enough.
    RunChange([&] { return EditCalendarDay(*data, FCalendar, date, this); });
}

void TFormCalendar::SetSelectedBusinessKind(TBusinessKind AKind) {
    TDateTime date;
    TAppData* data = AppData();
    if (!data || !SelectedDate(date)) return;
    RunChange([&] { return SetCalendarBusinessKind(*data, FCalendar, date, AKind, this); });
}

void TFormCalendar::SetSelectedHoliday(bool AHoliday) {
    TDateTime date;
    TAppData* data = AppData();
    if (!data || !SelectedDate(date)) return;
    RunChange([&] { return SetCalendarHoliday(*data, FCalendar, date, AHoliday, this); });
}

void TFormCalendar::ActionInputExecute() {
    TAppData* data = AppData();
    if (!data) return;
    // The list view uses the year form of bulk input.
    const TCalendarViewMode mode = FViewMode == vmMonth ? vmMonth : vmYear;
    const int year = mode == vmMonth ? FMonthCalendar->Year() : FYear;
    const int month = mode == vmMonth ? FMonthCalendar->Month() : 1;
    RunChange([&] {
        // The first Saturday of the given month is passed as the starting day. The reload callback
        // lets the dialog refresh the views as it works. Only a positive count counts as a change.
        return InputRepeatedDays(*data, mode, year, month, FirstSaturday(year, month), this, [this] { Reload(); }) > 0;
    });
}

void TFormCalendar::ActionHolidayExecute() {
    TAppData* data = AppData();
    if (!data) return;
    RunChange([&] {
        // The business year's period and its label are passed, and only a positive count of filled
        // days counts as a change.
        return FillPublicHolidays(*data, FYearSelector->Period(), QString("%1年度").arg(FYear), this,
                                  [this] { Reload(); }) > 0;
    });
}

void TFormCalendar::PopupCalendarPopup() {
    TDateTime date;
    const bool any = SelectedDate(date);
    // Without a selected day, every choice is disabled.
    popHolidayEnabled->setEnabled(any);
    for (QAction* item : popBusinessKinds)
        item->setEnabled(any);
    if (!any) return;
    // The checks come from the day's entry, or from the rule set's default when it has none.
    const TCalendarItem day = CalendarDayOf(FCalendar, date, ActiveCalcSetting());
    popHolidayEnabled->setChecked(day.DayKind != dkNormal);
    for (QAction* item : popBusinessKinds)
        item->setChecked(item->data().toInt() == day.BusinessKind);
}

void TFormCalendar::ChooseLegendColor(int ATag) {
    // Tag 0 is the statutory holiday swatch; any other tag is the scheduled holiday swatch.
    QFrame* shape = ATag == 0 ? ShapeLegalHoliday : ShapeScheduledHoliday;
    ColorDialog1->setCurrentColor(shape->palette().color(QPalette::Window));
    // Cancelling leaves the swatch and the style as they were.
    if (ColorDialog1->exec() != QDialog::Accepted) return;
    const QColor color = ColorDialog1->currentColor();
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, color);
    shape->setPalette(palette);
    // The new colour goes into the program's style, which Look reads. Without a style, only the
    // swatch changes.
    if (TKestDriverStyle* style = KestDriverStyle())
        (ATag == 0 ? style->FCalendarLegalHolidayBackColor : style->FCalendarScheduledHolidayBackColor) =
            FromQColor(color);
    Repaint();
}

bool TFormCalendar::OnEvent(QObject* watched, QEvent* event) {
    // A press on a swatch is consumed, so it opens only the colour dialog.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == ShapeLegalHoliday || watched == ShapeScheduledHoliday)) {
        ChooseLegendColor(watched->property("Tag").toInt());
        return true;
    }
    // A resize of the viewport is not consumed; it only triggers a new layout.
    if (SCBoxCalendars && watched == SCBoxCalendars->viewport() && event->type() == QEvent::Resize)
        LayoutYearCalendars();
    // The small calendar used last is the one the actions work on.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        QObject* owner =
            watched->parent() && qobject_cast<TVTCalendarView*>(watched->parent()) ? watched->parent() : watched;
        // The month calendar is excluded. The repaint moves the selection frame to the newly
        // chosen calendar.
        if (auto* view = qobject_cast<TVTCalendarView*>(owner); view && view != FMonthCalendar && FYearFocus != view) {
            FYearFocus = view;
            Repaint();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return or Enter on a calendar or the list edits the selected day and is consumed. Other
        // keys pass on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (qobject_cast<TVTCalendarView*>(watched) || watched == FListGrid)) {
            ActionEditExecute();
            return true;
        }
    }
    // Everything else goes on to the watched widget.
    return false;
}
