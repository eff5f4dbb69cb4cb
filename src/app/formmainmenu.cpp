// The main window's controls, its action list and the main menu built from it.

#include <QAbstractScrollArea>
#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/activityindicator.h"
#include "app/appglobals.h"
#include "app/customchild.h"
#include "app/formmain.h"
#include "app/localsetting.h"
#include "app/periodselector.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/imagebutton.h"
#include "domain/calcsetting.h"

namespace {

// Builds the main window's widgets: a left menu strip, a hidden sub-menu column holding tool
// panels and a scrolling list, the main panel and a progress overlay. CreateActions turns the
// kActions table into QActions held in FActionListMain and wires their triggers to the OnShow
// callbacks, which UpdateActions uses to enable or disable them. BuildMainMenu then makes one
// image button per non-master action, and LayoutAppMenu stacks acMain buttons from the top and the
// kBottomOrder buttons from the bottom, rerunning on every action change and menu resize.
// CreateControls must run before CreateActions, and both before BuildMainMenu, because each uses
// widgets or actions the earlier step made.
constexpr int kButtonHeight = 40;
constexpr int kHeadingHeight = 25;
constexpr int kImportExportGap = 8;
constexpr int kOuterLeftMargin = 2;

// One row per action. CreateActions copies each field into the QAction's text, tips and dynamic
// properties, and the table order becomes the order of FActionListMain and of the top-stacked menu
// buttons.
struct TActionDef {
    const char* Name;
    TActionCategory Category;
    const char* Caption;
    const char* HelpKeyword; // the picture's name; for the two headings their short caption
    const char* Hint;
    int Tag; // 0: the button shows the picture named by the help keyword
};

// ActionListMain, in its order.
constexpr TActionDef kActions[] = {
    {"ActionMenu", acMain, "", "MAIN_MENU", "メインメニューの表示を切り替えます", 0},
    {"ActionHome", acMain, "ホーム", "MAIN_HOME", "ホーム画面を表示します", 0},
    {"ActionCalendar", acSystem, "カレンダー", "MAIN_CALENDAR", "営業カレンダーを表示します", 0},
    {"ActionTimecardCaption", acMain, "勤怠管理", "勤怠", "勤怠管理", 1},
    {"ActionInput", acMain, "データ入力", "MAIN_TIME", "データの入力を行います", 0},
    {"ActionEmployeeList", acMain, "従業員別入力", "MAIN_EMPLOYEE", "従業員一覧から入力します", 0},
    {"ActionDay", acMain, "日付別入力", "MAIN_DAY", "日付の一覧から入力します", 0},
    {"ActionMonth", acMain, "月別集計", "MAIN_MONTH", "月の一覧から入力します", 0},
    {"ActionWorkCheck", acMain, "労働時間のチェック", "MAIN_CHECK", "ドライバーの労働時間と有給休暇の取得を確認します", 0},
    {"ActionSalaryCaption", acMain, "給与管理", "給与", "給与管理", 1},
    {"ActionSalaryList", acMain, "従業員別賃金台帳", "MAIN_SALARY_EMPLOYEE", "指定した従業員の賃金台帳を表示します", 0},
    {"ActionData", acSystem, "マスター管理", "MAIN_DATA", "マスターデータの管理を行います", 0},
    {"ActionPrint", acSystem, "印刷", "MAIN_PRINT", "印刷を実行します", 0},
    {"ActionSetting", acSystem, "環境設定", "MAIN_SETTING", "環境設定画面を開きます", 0},
    {"ActionMasterCompany", acMaster, "会社情報", "SUB_COMPANY", "会社情報を表示・編集します", 0},
    {"ActionMasterDepartment", acMaster, "部署", "SUB_DEPARTMENT", "会社の部署を登録します", 0},
    {"ActionMasterEmployee", acMaster, "従業員", "SUB_EMPLOYEES", "従業員の登録を行います", 0},
    {"ActionMasterSalaryItem", acMaster, "給与項目", "SUB_SALARYITEM", "給与項目の登録を行います", 0},
    {"ActionMasterCalendar", acMaster, "カレンダー", "SUB_CALENDAR", "祝日や休業日の設定を行います", 0},
    {"ActionExit", acSystem, "終了", "MAIN_EXIT", "アプリケーションを終了します", 0},
    {"ActionExport", acSystem, "エクスポート", "MAIN_EXPORT", "データのエクスポートを行います", 0},
    {"ActionMonthSalaryList", acMain, "月別賃金台帳", "MAIN_SALARY", "指定した月の賃金台帳を表示します", 0},
    {"ActionImport", acSystem, "インポート", "MAIN_DOWNLOAD", "連携アプリケーションからデータをインポートします", 0},
    {"ActionInsuranceGrades", acMain, "標準報酬月額の算定", "MAIN_INSURANCE", "社会保険の標準報酬月額を算定します", 0},
};

// The bottom group of the main menu from top to bottom.
const char* const kBottomOrder[] = {"ActionCalendar", "ActionData",    "ActionPrint", "ActionImport",
                                    "ActionExport",   "ActionSetting", "ActionExit"};

// Headings are found by name alone; in the table only ActionTimecardCaption and
// ActionSalaryCaption match, and any later name containing "Caption" would be treated as a heading
// too.
bool IsHeading(const QAction* action) {
    return action->objectName().contains("Caption");
}

// Reads back the "Category" property that CreateActions stores as an int.
TActionCategory CategoryOf(const QAction* action) {
    return TActionCategory(action->property("Category").toInt());
}

// Buttons without a selected state.
bool Ungrouped(const QString& name) {
    // BuildMainMenu gives these group index 0 and every other button group index 1.
    return name == "ActionMenu" || name == "ActionPrint" || name == "ActionExport" || name == "ActionImport" ||
           name == "ActionInput";
}

// Takes a pointer to a colour member so one helper serves every style field; when
// KestDriverStyle() returns null, the given fallback colour is used instead.
QColor StyleColor(TColor TKestDriverStyle::*field, TColor fallback) {
    const TKestDriverStyle* style = KestDriverStyle();
    return ToQColor(style ? style->*field : fallback);
}

// A plain QWidget paints no Window background unless autoFillBackground is set, so the palette
// change alone would not show.
void FillBackground(QWidget* widget, const QColor& color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Controls

QWidget* TFormMain::CreateToolPanel(const QString& name, QLabel*& label, const QString& movePanelName) {
    // The panel is parented to FAppSubMenu, so that widget must already exist; it is not added to
    // any layout here and starts hidden.
    auto* panel = new QWidget(FAppSubMenu);
    panel->setObjectName(name);
    label = new QLabel(panel);
    // mid(5) drops the first five characters, so every panel name passed in must begin with
    // "Panel".
    label->setObjectName("Label" + name.mid(5)); // PanelDayListTool -> LabelDayListTool
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setBold(true);
    label->setFont(font);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(4);
    layout->addWidget(label);
    // The move panel is left empty here. CreateMoveButtons later looks it up by this name and
    // fills its horizontal layout with the prior and next buttons.
    if (!movePanelName.isEmpty()) {
        auto* move = new QWidget(panel);
        move->setObjectName(movePanelName);
        move->setFixedHeight(32);
        auto* moveLayout = new QHBoxLayout(move);
        moveLayout->setContentsMargins(0, 0, 0, 0);
        moveLayout->setSpacing(2);
        layout->addWidget(move);
    }
    panel->hide();
    return panel;
}

// The central row holds the menu strip, the sub-menu column and the main panel, which takes all
// the spare width. The progress panel is a child of the central widget but is kept out of the row,
// so it must be placed by hand.
void TFormMain::CreateControls() {
    auto* central = new QWidget(this);
    central->setObjectName("PanelClient");
    setCentralWidget(central);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    FAppMenu = new QWidget(central);
    FAppMenu->setObjectName("AppMenu");
    FAppMenu->setFixedWidth(kMenuOpenWidth);
    // The filter lets eventFilter lay out the menu buttons again whenever the strip is resized.
    FAppMenu->installEventFilter(this);
    row->addWidget(FAppMenu);

    FAppSubMenu = new QWidget(central);
    FAppSubMenu->setObjectName("AppSubMenu");
    FAppSubMenu->setFixedWidth(kSubMenuWidth);
    FSubMenuLayout = new QVBoxLayout(FAppSubMenu);
    FSubMenuLayout->setContentsMargins(0, 0, 0, 0);
    FSubMenuLayout->setSpacing(0);
    row->addWidget(FAppSubMenu);

    FPanelMonthListTool = CreateToolPanel("PanelMonthListTool", FLabelMonthListTool, "PanelYearMove");
    FPanelDayListTool = CreateToolPanel("PanelDayListTool", FLabelDayListTool, "PanelMonthMove");
    FPanelEmployeeListTool = CreateToolPanel("PanelEmployeeListTool", FLabelEmployeeListTool, {});
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(2);
    FEBoxEmployeeSearch = new QLineEdit(FPanelEmployeeListTool);
    FEBoxEmployeeSearch->setObjectName("EBoxEmployeeSearch");
    // Enables input-method composition so names can be typed with an IME.
    FEBoxEmployeeSearch->setAttribute(Qt::WA_InputMethodEnabled, true);
    FEBoxEmployeeSearch->setPlaceholderText("名前・コード・部署");
    FEBoxEmployeeSearch->setClearButtonEnabled(true);
    // Enter filters and takes the keyboard to the first employee found (Enter again opens it).
    connect(FEBoxEmployeeSearch, &QLineEdit::returnPressed, this, [this] {
        FilterEmployeeList();
        // Takes the first sub-menu button that is visible and can take focus. If none qualifies,
        // focus stays in the search box.
        for (TVTImageButton* button : SubMenuButtons())
            if (!button->isHidden() && button->focusPolicy() != Qt::NoFocus) {
                button->setFocus(Qt::TabFocusReason);
                break;
            }
    });
    FSearchButton = new TVTImageButton(FPanelEmployeeListTool);
    FSearchButton->setObjectName("ButtonEmployeeSearch");
    FSearchButton->setFixedSize(30, 30);
    FSearchButton->setToolTip("検索");
    FSearchButton->OnClick = [this] { FilterEmployeeList(); };
    searchRow->addWidget(FEBoxEmployeeSearch, 1);
    searchRow->addWidget(FSearchButton);
    // The cast relies on CreateToolPanel having given every panel a QVBoxLayout; the search row
    // goes below the heading label.
    static_cast<QVBoxLayout*>(FPanelEmployeeListTool->layout())->addLayout(searchRow);

    FSCBoxSubMenu = new QScrollArea(FAppSubMenu);
    FSCBoxSubMenu->setObjectName("SCBoxSubMenu");
    // The list widget is resized to the viewport width, and with the horizontal bar off the
    // entries never scroll sideways.
    FSCBoxSubMenu->setWidgetResizable(true);
    FSCBoxSubMenu->setFrameShape(QFrame::NoFrame);
    FSCBoxSubMenu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FSCBoxSubMenu->setFocusPolicy(Qt::StrongFocus);
    // The viewport, not the scroll area, receives the wheel events, so that is where the filter
    // has to be installed for eventFilter's scaled scrolling.
    FSCBoxSubMenu->viewport()->installEventFilter(this);
    FSubMenuList = new QWidget;
    FSubMenuList->setObjectName("SubMenuList");
    FSubMenuListLayout = new QVBoxLayout(FSubMenuList);
    FSubMenuListLayout->setContentsMargins(kOuterLeftMargin, 2, 0, 2);
    FSubMenuListLayout->setSpacing(0);
    // The stretch takes up any spare height, so the list's items do not spread out over a tall
    // viewport.
    FSubMenuListLayout->addStretch(1);
    FSCBoxSubMenu->setWidget(FSubMenuList);
    FSubMenuLayout->addWidget(FSCBoxSubMenu, 1);
    FAppSubMenu->hide();

    FPanelMain = new QWidget(central);
    FPanelMain->setObjectName("PanelMain");
    auto* mainLayout = new QVBoxLayout(FPanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FPanelMain, 1);

    FPanelProgress = new QWidget(central);
    FPanelProgress->setObjectName("PanelProgress");
    // Alpha 200 of 255 makes the overlay a mostly opaque white that dims whatever lies under it.
    FillBackground(FPanelProgress, QColor(255, 255, 255, 200));
    FActivityIndicator = new TActivityIndicator(FPanelProgress);
    FActivityIndicator->setObjectName("ActivityIndicator1");
    FPanelProgress->hide();
}

// ---------------------------------------------------------------------------------------------
// Actions

void TFormMain::CreateActions() {
    // Builds the actions in table order, which the main menu's button order depends on, then hides
    // the conditional entries and connects every trigger.
    for (const TActionDef& def : kActions) {
        auto* action = new QAction(QString::fromUtf8(def.Caption), this);
        action->setObjectName(def.Name);
        action->setToolTip(QString::fromUtf8(def.Hint));
        action->setStatusTip(QString::fromUtf8(def.Hint));
        action->setWhatsThis(QString::fromUtf8(def.HelpKeyword));
        action->setProperty("HelpKeyword", QString::fromUtf8(def.HelpKeyword));
        action->setProperty("Category", int(def.Category));
        action->setProperty("Tag", def.Tag);
        // Only tagged rows get a short caption. ApplyMenuCaptions shows it for headings while the
        // menu is closed.
        if (def.Tag != 0) action->setProperty("ShortCaption", QString::fromUtf8(def.HelpKeyword));
        FActionListMain.push_back(action);
    }
    // The calendar's place in the master menu is kept but not shown.
    Action("ActionMasterCalendar")->setVisible(false);
    // Print, export and import stay hidden until UpdatePrintButton, UpdateExportButton or
    // UpdateImportButton shows them.
    for (const char* name : {"ActionPrint", "ActionExport", "ActionImport"})
        Action(name)->setVisible(false);

    // Each handler captures this and reads the callback members when it is triggered, so callbacks
    // assigned after CreateActions still take effect.
    const auto on = [this](const char* name, std::function<void()> run) {
        connect(Action(name), &QAction::triggered, this, std::move(run));
    };
    on("ActionMenu", [this] { SetMenuOpen(!FMenuOpen); });
    on("ActionHome", [this] {
        FAppSubMenu->hide();
        RunShow(OnShowHome);
    });
    on("ActionCalendar", [this] {
        FAppSubMenu->hide();
        // When no calendar callback is set, RunShow receives an empty function; otherwise the
        // callback is called with false.
        RunShow(OnShowCalendar ? [this] { OnShowCalendar(false); } : std::function<void()>());
    });
    on("ActionSetting", [this] {
        FAppSubMenu->hide();
        RunShow(OnShowSetting);
    });
    on("ActionInput", [this] { RunDataEntry(); });
    on("ActionEmployeeList", [this] { ShowEmployeeList("EMPLOYEELIST"); });
    on("ActionSalaryList", [this] { ShowEmployeeList("SALARYLIST"); });
    on("ActionDay", [this] {
        const TDateTime today = Today();
        ShowDayList(YearOf(today), MonthOf(today));
    });
    // The business year is computed again on every trigger, so a window left open across a year
    // boundary still uses the current year.
    const auto businessYear = [] { return BusinessYearOf(Today()); };
    on("ActionMonth", [this, businessYear] { ShowMonthList(businessYear(), "TIMECARD"); });
    on("ActionMonthSalaryList", [this, businessYear] { ShowMonthList(businessYear(), "SALARYLIST"); });
    on("ActionWorkCheck", [this] {
        FAppSubMenu->hide();
        RunShow(OnShowWorkHoursCheck);
    });
    on("ActionInsuranceGrades", [this] {
        FAppSubMenu->hide();
        RunShow(OnShowInsuranceGrades);
    });
    on("ActionData", [this] { ShowMasterMenu(); });
    on("ActionExit", [this] { close(); });
    // Capturing a pointer to the member, not a copy, keeps a callback that is assigned later in
    // use; a copy taken now would stay empty.
    const auto master = [this](const char* name, const std::function<void()>* show) {
        connect(Action(name), &QAction::triggered, this, [this, show] {
            RunShow(*show);
            // With no local setting the argument is false; otherwise the CloseMasterMenu setting
            // decides whether the sub-menu closes after the form opens.
            HideSubMenuIf(FLocalSetting && FLocalSetting->Read(LocalKeys::General::CloseMasterMenu));
        });
    };
    master("ActionMasterCompany", &OnShowCompany);
    master("ActionMasterDepartment", &OnShowDepartments);
    master("ActionMasterEmployee", &OnShowEmployees);
    master("ActionMasterSalaryItem", &OnShowSalaryItems);
    connect(Action("ActionMasterCalendar"), &QAction::triggered, this,
            [this] { RunShow(OnShowCalendar ? [this] { OnShowCalendar(false); } : std::function<void()>()); });
    // i runs from 0 to 2 and indexes FMainButtonClicks. It is matched against mbPrint and
    // mbExport, and any other value maps to ActionImport, the same mapping SetMainButtonAction
    // uses.
    for (int i = 0; i < 3; ++i) {
        const char* name = i == mbPrint ? "ActionPrint" : i == mbExport ? "ActionExport" : "ActionImport";
        connect(Action(name), &QAction::triggered, this, [this, i] {
            // An empty callback makes the click do nothing, even while the action is enabled.
            if (!FMainButtonClicks[i]) return;
            // Only std::exception is caught and shown as an error dialog; any other exception type
            // passes on to the caller of the trigger.
            try {
                FMainButtonClicks[i]();
            } catch (const std::exception& e) {
                Dialogs.ShowError(QString::fromUtf8(e.what()));
            }
        });
    }
    // Sets the first enabled states. The callbacks are probably still empty at this point, so this
    // must be called again once they are assigned.
    UpdateActions();
}

// A linear search by object name that returns null when no action matches. The callers in this
// file dereference the result directly, so every name they pass must appear in kActions.
QAction* TFormMain::Action(const QString& name) const {
    for (QAction* action : FActionListMain)
        if (action->objectName() == name) return action;
    return nullptr;
}

// Each action is enabled exactly when its callback is set. Menu, exit, master data, the headings
// and print, export and import are not touched here and keep their own states.
void TFormMain::UpdateActions() {
    const auto enable = [this](const char* name, bool enabled) { Action(name)->setEnabled(enabled); };
    enable("ActionHome", bool(OnShowHome));
    enable("ActionCalendar", bool(OnShowCalendar));
    enable("ActionMasterCalendar", bool(OnShowCalendar));
    enable("ActionSetting", bool(OnShowSetting));
    enable("ActionInput", bool(OnDataEntry));
    enable("ActionEmployeeList", bool(OnShowTimeCardsByEmployee));
    enable("ActionDay", bool(OnShowTimeCardsByDate));
    enable("ActionMonth", bool(OnShowTimeCardsByMonth));
    enable("ActionWorkCheck", bool(OnShowWorkHoursCheck));
    enable("ActionSalaryList", bool(OnShowSalaryListByEmployee));
    enable("ActionMonthSalaryList", bool(OnShowSalaryListByMonth));
    enable("ActionInsuranceGrades", bool(OnShowInsuranceGrades));
    enable("ActionMasterCompany", bool(OnShowCompany));
    enable("ActionMasterDepartment", bool(OnShowDepartments));
    enable("ActionMasterEmployee", bool(OnShowEmployees));
    enable("ActionMasterSalaryItem", bool(OnShowSalaryItems));
}

// ---------------------------------------------------------------------------------------------
// Main menu

void TFormMain::BuildMainMenu() {
    // May be called again: the old buttons are deleted first and CreateMoveButtons replaces its
    // own buttons. The hex fallbacks apply only when no style is available.
    const QColor background = StyleColor(&TKestDriverStyle::FMainMenuBackgroundColor, 0x00884411);
    FillBackground(FAppMenu, background);
    FillBackground(FAppSubMenu, StyleColor(&TKestDriverStyle::FSubBackgroundColor, 0x00FFBB66));
    // The list inside the scroll area paints its own background, so it needs the sub-menu colour
    // as well.
    FillBackground(FSubMenuList, StyleColor(&TKestDriverStyle::FSubBackgroundColor, 0x00FFBB66));
    // The old buttons are deleted and the list cleared together, so the cached button pointers
    // below are taken only from the new set.
    qDeleteAll(FMenuButtons);
    FMenuButtons.clear();
    const TColor backgroundValue = FromQColor(background);
    for (QAction* action : FActionListMain) {
        // Master actions get no button on the main strip.
        if (CategoryOf(action) == acMaster) continue;
        auto* button = new TVTImageButton(FAppMenu);
        button->setObjectName(action->objectName() + "Button");
        button->SetAction(action);
        // Only untagged rows load a 32-pixel picture named by their help keyword; headings stay
        // text only.
        if (action->property("Tag").toInt() == 0 && ResourceModule()) {
            QPixmap picture;
            if (ResourceModule()->LoadPicture(action->property("HelpKeyword").toString(), picture, 32))
                button->SetPicture(isLeft, picture);
        }
        button->SetFocusColor(StyleColor(&TKestDriverStyle::FMainMenuFocusColor, 0x00FACE87));
        button->SetDownColor(StyleColor(&TKestDriverStyle::FMainMenuSelectedColor, 0x00FFBB66));
        button->setFont(font());
        button->SetFontColor(StyleColor(&TKestDriverStyle::FMainMenuTextColor, 0x00FFFFFF));
        button->CaptionLabel()->setContentsMargins(12, 0, 0, 2);
        button->SetGroupIndex(Ungrouped(action->objectName()) ? 0 : 1);
        if (IsHeading(action)) {
            button->CaptionLabel()->setContentsMargins(6, 0, 0, 2);
            // The OR sets 0x22 bits in every channel, so no channel gets darker. For the fallback
            // 0x00884411 the heading colour becomes 0x00AA6633.
            button->SetColor(ToQColor(backgroundValue | 0x222222));
            QFont heading = button->CaptionLabel()->font();
            heading.setBold(true);
            button->CaptionLabel()->setFont(heading);
            button->setFocusPolicy(Qt::NoFocus); // a heading does nothing
        }
        // Only the height matters here: 25 for headings and 40 for the rest. LayoutAppMenu sets
        // each button's width from the strip's current width.
        button->resize(kMenuOpenWidth - kOuterLeftMargin, IsHeading(action) ? kHeadingHeight : kButtonHeight);
        // The button follows the action's visibility and keeps the menu's caption form after every change.
        connect(button, &TVTImageButton::ActionChanged, this, [this] { ApplyMenuCaptions(); });
        // Any change to the action, such as a visibility change from UpdatePrintButton, reruns the
        // whole layout.
        connect(action, &QAction::changed, this, [this] { LayoutAppMenu(); });
        FMenuButtons.push_back(button);
    }
    // These pointers are null when the named action has no main-menu button.
    FPrintButton = MenuButton("ActionPrint");
    FExportButton = MenuButton("ActionExport");
    FImportButton = MenuButton("ActionImport");
    FMasterMenuButton = MenuButton("ActionData");
    FSettingButton = MenuButton("ActionSetting");
    CreateMoveButtons();
    ApplyMenuCaptions();
    LayoutAppMenu();
    FAppSubMenu->hide();
}

TVTImageButton* TFormMain::MenuButton(const QString& actionName) const {
    for (TVTImageButton* button : FMenuButtons)
        if (button->Action() && button->Action()->objectName() == actionName) return button;
    return nullptr;
}

// The first pass makes each button's visibility follow its action. The second pass stacks the
// visible acMain buttons from the top in list order. The last loop stacks the kBottomOrder buttons
// upward from the strip's bottom edge.
void TFormMain::LayoutAppMenu() {
    const int width = FAppMenu->width() - kOuterLeftMargin;
    // Null buttons and buttons without an action count as hidden, so a missing entry is simply
    // skipped.
    const auto shown = [](const TVTImageButton* b) { return b && b->Action() && b->Action()->isVisible(); };
    for (TVTImageButton* button : FMenuButtons)
        button->setVisible(shown(button));
    int top = 0;
    for (TVTImageButton* button : FMenuButtons) {
        if (CategoryOf(button->Action()) != acMain || !shown(button)) continue;
        button->setGeometry(kOuterLeftMargin, top, width, button->height());
        top += button->height();
    }
    // From the bottom up: exit, settings, then export and import each 8 pixels above the one below, then
    // print directly below the master data button, the master data button and the calendar.
    int bottom = FAppMenu->height();
    // Example with strip height H and all seven shown: exit at H-40, settings at H-80, export at
    // H-128, import at H-176, print at H-216, master data at H-256 and calendar at H-296.
    for (auto it = std::rbegin(kBottomOrder); it != std::rend(kBottomOrder); ++it) {
        TVTImageButton* button = MenuButton(*it);
        if (!shown(button)) continue;
        const QString name = *it;
        // The 8-pixel gap is taken before the button is placed, so it lies below export and below
        // import.
        if (name == "ActionExport" || name == "ActionImport") bottom -= kImportExportGap;
        bottom -= button->height();
        button->setGeometry(kOuterLeftMargin, bottom, width, button->height());
    }
}

// The strip's width changes first, so the captions and layout that follow use the new width.
void TFormMain::SetMenuOpen(bool open) {
    FMenuOpen = open;
    FAppMenu->setFixedWidth(open ? kMenuOpenWidth : kMenuClosedWidth);
    ApplyMenuCaptions();
    LayoutAppMenu();
}

// Called from ApplyMenuCaptions, so the faded look is updated only when that runs, such as after
// an ActionChanged signal.
void TFormMain::ShowEnabledLook(TVTImageButton* button) {
    // A disabled entry is drawn faded, pictures and caption alike.
    if (button->isEnabled())
        button->setGraphicsEffect(nullptr);
    else if (!button->graphicsEffect()) {
        // The button becomes the effect's parent. Setting a null effect later removes the fade,
        // and a second fade is never stacked because an existing effect is kept.
        auto* fade = new QGraphicsOpacityEffect(button);
        fade->setOpacity(0.4);
        button->setGraphicsEffect(fade);
    }
}

// Open: every caption. Closed: the pictures alone, the headings with their short captions.
void TFormMain::ApplyMenuCaptions() {
    for (TVTImageButton* button : FMenuButtons) {
        QAction* action = button->Action();
        if (!action) continue;
        // Headings always show text, switching between the full and the short caption. Other
        // buttons drop their caption while the menu is closed and keep only the picture.
        if (IsHeading(action)) {
            const QString caption = FMenuOpen ? action->text() : action->property("ShortCaption").toString();
            if (button->Caption() != caption) button->SetCaption(caption);
            button->SetShowCaption(true);
        } else {
            button->SetShowCaption(FMenuOpen);
        }
        ShowEnabledLook(button);
    }
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    // The resize is not consumed, so the strip still handles its own event.
    if (watched == FAppMenu && event->type() == QEvent::Resize) LayoutAppMenu();
    // The sub-menu list scrolls by a third of the wheel's distance.
    if (watched == FSCBoxSubMenu->viewport() && event->type() == QEvent::Wheel) {
        QScrollBar* bar = FSCBoxSubMenu->verticalScrollBar();
        bar->setValue(bar->value() - static_cast<QWheelEvent*>(event)->angleDelta().y() / 3);
        // Returning true stops the scroll area from also scrolling by its own default amount.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// A wheel step that no control under the mouse took scrolls the focused control of the screen one line.
void TFormMain::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    QWidget* focused = focusWidget();
    auto* area = focused ? qobject_cast<QAbstractScrollArea*>(focused) : nullptr;
    // Walks up from the focused widget to the nearest scroll area, so focus inside a table's child
    // still scrolls that table.
    for (QWidget* w = focused; w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(w);
    // Without a child form, without a scroll area, or with a purely horizontal wheel, the event
    // goes to the base handler.
    if (!FActiveChildForm || !area || steps == 0) {
        QMainWindow::wheelEvent(event);
        return;
    }
    // A negative delta, rolling toward the user, steps down. Every event moves exactly one line,
    // whatever its delta size.
    area->verticalScrollBar()->triggerAction(steps < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                       : QAbstractSlider::SliderSingleStepSub);
    event->accept();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A hidden overlay is not moved; it is presumably placed when shown.
    if (FPanelProgress->isVisible()) PlaceProgressPanel();
}

void TFormMain::CreateMoveButtons() {
    const TResourceModule* module = ResourceModule();
    const QColor focus = StyleColor(&TKestDriverStyle::FSubMenuFocusColor, 0x00FACE87);
    // Any earlier button of the same name is deleted first, so a rebuild never leaves duplicates;
    // delete does nothing when none is found.
    const auto make = [&](QWidget* panel, const QString& name, const QString& caption, int tag, int picture) {
        delete panel->findChild<TVTImageButton*>(name);
        auto* button = new TVTImageButton(panel);
        button->setObjectName(name);
        button->SetCaption(caption);
        // The Tag stores the direction: -1 for prior and 1 for next.
        button->setProperty("Tag", tag);
        button->SetFocusColor(focus);
        button->SetColor(ToQColor(0x00FFFFFF));
        if (module) {
            button->SetImages(&module->ImageListTool);
            button->SetByIndex(isLeft, picture);
        }
        return button;
    };
    QWidget* monthMove = FPanelDayListTool->findChild<QWidget*>("PanelMonthMove");
    QWidget* yearMove = FPanelMonthListTool->findChild<QWidget*>("PanelYearMove");
    FPriorMonthButton = make(monthMove, "ButtonPriorMonth", "前月", -1, iiLeft);
    FNextMonthButton = make(monthMove, "ButtonNextMonth", "次月", 1, iiRight);
    FPriorYearButton = make(yearMove, "ButtonPriorYear", "前年", -1, iiLeft);
    FNextYearButton = make(yearMove, "ButtonNextYear", "翌年", 1, iiRight);
    // After the deletions each move panel holds only the two new buttons, and they share its width
    // equally.
    for (QWidget* panel : {monthMove, yearMove}) {
        auto* layout = static_cast<QHBoxLayout*>(panel->layout());
        for (TVTImageButton* b : panel->findChildren<TVTImageButton*>())
            layout->addWidget(b, 1);
    }
    // The target is worked out from the month currently shown: month 1 of year Y steps back to
    // month 12 of year Y-1.
    FPriorMonthButton->OnClick = [this] {
        ShowDayList(YearOf(IncMonth(FDayListMonth, -1)), MonthOf(IncMonth(FDayListMonth, -1)));
    };
    FNextMonthButton->OnClick = [this] {
        ShowDayList(YearOf(IncMonth(FDayListMonth, 1)), MonthOf(IncMonth(FDayListMonth, 1)));
    };
    // Steps twelve months from the list's first month and keeps FMonthListKey, so a salary list
    // stays a salary list.
    FPriorYearButton->OnClick = [this] { ShowMonthList(YearOf(IncMonth(FMonthListFirst, -12)), FMonthListKey); };
    FNextYearButton->OnClick = [this] { ShowMonthList(YearOf(IncMonth(FMonthListFirst, 12)), FMonthListKey); };
    if (module) {
        FSearchButton->SetImages(&module->ImageListTool);
        FSearchButton->SetByIndex(isLeft, iiSearch);
        FSearchButton->SetColor(ToQColor(0x00FFFFFF));
        FSearchButton->SetFocusColor(focus);
    }
}

// ---------------------------------------------------------------------------------------------
// Print, export and import buttons

void TFormMain::UpdatePrintButton(bool visible) {
    // Repainting is suspended while the visibility change triggers LayoutAppMenu, so the strip
    // repaints once, with everything in place.
    FAppMenu->setUpdatesEnabled(false);
    Action("ActionPrint")->setVisible(visible);
    // Showing the button also clears any disable left by SetMainButtonAction.
    Action("ActionPrint")->setEnabled(true);
    FAppMenu->setUpdatesEnabled(true);
}

void TFormMain::UpdateExportButton(bool visible) {
    FAppMenu->setUpdatesEnabled(false);
    Action("ActionExport")->setVisible(visible);
    Action("ActionExport")->setEnabled(true);
    // Export also re-enables import here, but leaves import's visibility alone.
    Action("ActionImport")->setEnabled(true);
    FAppMenu->setUpdatesEnabled(true);
}

void TFormMain::UpdateImportButton(bool visible) {
    FAppMenu->setUpdatesEnabled(false);
    // Import appears only when the local setting holds a non-empty account. With no local setting
    // it stays hidden, whatever visible is.
    const bool linked = FLocalSetting && !FLocalSetting->Read(LocalKeys::Taldor::Account).empty();
    Action("ActionImport")->setVisible(visible && linked);
    Action("ActionImport")->setEnabled(true);
    FAppMenu->setUpdatesEnabled(true);
}

// Any button value other than mbPrint or mbExport maps to import. The callback is stored under the
// button's index, where the trigger handlers from CreateActions read it at click time.
void TFormMain::SetMainButtonAction(TMainButton button, bool enabled, std::function<void()> onClick) {
    const char* name = button == mbPrint ? "ActionPrint" : button == mbExport ? "ActionExport" : "ActionImport";
    Action(name)->setEnabled(enabled);
    FMainButtonClicks[button] = std::move(onClick);
}
