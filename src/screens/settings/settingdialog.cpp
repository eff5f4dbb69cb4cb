// The pages of the settings dialog and their controls.

#include "screens/settings/settingdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/resourcemodule.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "screens/link/linkcodebox.h"
#include "screens/settings/colorsquare.h"
#include "screens/timecards/timerangeedit.h"

namespace {

// The object name set on each control lets it be found by name.
QCheckBox* Check(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    // AdjustToContents makes the box as wide as its longest item.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QLineEdit* Edit(QWidget* parent, const char* name, int width = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // A width of 0 or less leaves the width to the layout.
    if (width > 0) edit->setFixedWidth(width);
    return edit;
}

// A box that takes digits only (it may still be left empty, which the check on OK refuses).
QLineEdit* NumberBox(QWidget* parent, const char* name) {
    QLineEdit* edit = Edit(parent, name, 60);
    edit->setAlignment(Qt::AlignRight);
    // The pattern also matches no characters, and it allows no sign or decimal point; the
    // validator is owned by the edit and goes with it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

QLabel* Text(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// A row of widgets and texts from the left, the rest of the row empty.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    // The layout has no parent of its own; the caller must add it to another layout or set it on a
    // widget.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (QWidget* w : widgets)
        row->addWidget(w);
    // The stretch after the widgets takes the spare width, so they stay packed at the left.
    row->addStretch(1);
    return row;
}

QWidget* Page(QVBoxLayout*& layout) {
    // The page has no parent here; addTab later makes the tab widget its parent.
    auto* page = new QWidget;
    // The page's layout is handed back through the reference so the caller can add rows to it.
    layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    return page;
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& title) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    return group;
}

TVTImageButton* ToolButton(QWidget* parent, const char* name, int icon, const QString& hint) {
    auto* button = new TVTImageButton(parent);
    button->setObjectName(name);
    // Without the resource module the button gets no image list, and the icon index then has
    // nothing to draw.
    if (const TResourceModule* module = ResourceModule()) button->SetImages(&module->ImageListButtons);
    button->SetByIndex(isLeft, icon);
    // An empty caption leaves only the icon, so the tooltip is the button's only text.
    button->SetCaption({});
    button->setToolTip(hint);
    button->setFixedSize(30, 28);
    button->SetFocusColor(QColor(0xCC, 0xE4, 0xF7));
    return button;
}

} // namespace

TSettingDialog::TSettingDialog(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("SettingDialog");
    // QColorDialog::getColor returns an invalid colour on cancel, so the passed colour stays
    // unchanged and false is returned.
    ChooseColor = [this](QColor& color) {
        const QColor chosen = QColorDialog::getColor(color, this);
        if (!chosen.isValid()) return false;
        color = chosen;
        return true;
    };
}

void TSettingDialog::InitEditor() {
    SetTitle("環境設定");
    SetIconPicture("SUB_SETTING");
    auto* layout = new QVBoxLayout(EditorArea());
    layout->setContentsMargins(0, 10, 0, 0);
    // The tab widget and its layout go on EditorArea(), the part of the editor that holds the
    // controls.
    PageMain = new QTabWidget(EditorArea());
    PageMain->setObjectName("PageMain");
    FocusFollowsPages(PageMain);
    // The tabs are added in this order, which fixes their indices from 0 for 全般 to 4 for データ連携.
    PageMain->addTab(BuildGeneralPage(), "全般");
    PageMain->addTab(BuildTimeCardPage(), "勤怠データ");
    PageMain->addTab(BuildSalaryPage(), "給与明細印刷");
    PageMain->addTab(BuildOtherPage(), "その他");
    PageMain->addTab(BuildLinkPage(), "データ連携");
    layout->addWidget(PageMain);
    // Must run after all the pages are built, as it reads the colour square pointers they set;
    // before that they are still null.
    ConnectColorSquares();
}

QWidget* TSettingDialog::BuildGeneralPage() {
    QVBoxLayout* layout;
    QWidget* page = Page(layout);
    ComboHomeType = Combo(page, "ComboHomeType",
                          {"ホーム画面", "本日の勤怠一覧", "昨日の勤怠一覧", "今月の勤怠集計", "先月の勤怠集計",
                           "カレンダー", "年間カレンダー", "会社情報"});
    layout->addLayout(Row({Text(page, "起動時に表示する画面"), ComboHomeType}));
    CBoxConfirmExit = Check(page, "CBoxConfirmExit", "終了時に確認ダイアログを表示する");
    CBoxCloseEmployeeList = Check(page, "CBoxCloseEmployeeList", "従業員を選択した時に一覧を閉じる");
    CBoxCloseDateList = Check(page, "CBoxCloseDateList", "日付や月を選択した時に一覧を閉じる");
    CBoxCloseMasterMenu = Check(page, "CBoxCloseMasterMenu", "マスター項目を選択した時にメニューを閉じる");
    for (QCheckBox* box : {CBoxConfirmExit, CBoxCloseEmployeeList, CBoxCloseDateList, CBoxCloseMasterMenu})
        layout->addWidget(box);
    ComboCsvEncoding = Combo(page, "ComboCsvEncoding", {"Shift_JIS", "UTF-8 (BOM付き)"});
    ComboCsvEncoding->setToolTip("CSV出力の文字コード\r\nUTF-8 (BOM付き) は最近の表計算ソフトでそのまま開け、文字が失われません");
    layout->addLayout(Row({Text(page, "CSVファイルの文字コード"), ComboCsvEncoding}));
    auto* home = Group(page, "GroupHome", "ホーム画面");
    auto* homeLayout = new QVBoxLayout(home);
    EBoxHomeTimeCardDays = NumberBox(home, "EBoxHomeTimeCardDays");
    EBoxHomeSalaryMonths = NumberBox(home, "EBoxHomeSalaryMonths");
    homeLayout->addLayout(Row({Text(home, "勤怠を表示する日数"), EBoxHomeTimeCardDays, Text(home, "日")}));
    homeLayout->addLayout(Row({Text(home, "給与を表示する月数"), EBoxHomeSalaryMonths, Text(home, "ヶ月")}));
    layout->addWidget(home);
    // The stretch sits above the database label, pushing the label to the foot of the page.
    layout->addStretch(1);
    LabelDatabase = Text(page, {});
    LabelDatabase->setObjectName("LabelDatabase");
    // Word wrap lets a long text break over lines, and selection by mouse lets it be copied.
    LabelDatabase->setWordWrap(true);
    LabelDatabase->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(LabelDatabase);
    return page;
}

QWidget* TSettingDialog::BuildTimeCardPage() {
    QVBoxLayout* layout;
    QWidget* page = Page(layout);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // Both columns get stretch 1, so they share the page's width equally.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    layout->addLayout(columns);

    EBoxDateRange = NumberBox(page, "EBoxDateRange");
    left->addLayout(Row({Text(page, "表示する前後の日数"), EBoxDateRange, Text(page, "日")}));
    EBoxStartTime = Edit(page, "EBoxStartTime", 60);
    EBoxEndTime = Edit(page, "EBoxEndTime", 60);
    for (QLineEdit* box : {EBoxStartTime, EBoxEndTime})
        InstallTimeKeyFilter(box, TTimeBoxKind::Clock);
    left->addLayout(Row({Text(page, "標準の始業時刻"), EBoxStartTime, Text(page, "～標準の終業時刻"), EBoxEndTime}));
    auto* breaks = Group(page, "GroupDefaultBreaks", "休憩時間の初期値");
    // BuildBreakGrid puts its own layout on the group, so the group needs no layout here.
    BuildBreakGrid(breaks);
    left->addWidget(breaks);
    ComboInputInitDate = Combo(page, "ComboInputInitDate", {"本日", "前日", "2日前", "3日前"});
    left->addLayout(Row({Text(page, "初期日付"), ComboInputInitDate}));
    left->addStretch(1);

    auto* state = Group(page, "GroupDataState", "データの状態表示");
    auto* stateLayout = new QHBoxLayout(state);
    // These two squares carry a caption; ConnectColorSquares makes a click on the caption choose a
    // text colour.
    ShapeSavedTimeCardBackColor = new TColorSquare("ShapeSavedTimeCardBackColor", state, "保存済み");
    ShapeSavedTimeCardBackColor->Caption()->setObjectName("LabelSavedTimecard");
    ShapeNewTimeCardBackColor = new TColorSquare("ShapeNewTimeCardBackColor", state, "新規データ");
    ShapeNewTimeCardBackColor->Caption()->setObjectName("LabelNewTimecard");
    stateLayout->addWidget(ShapeSavedTimeCardBackColor);
    stateLayout->addWidget(ShapeNewTimeCardBackColor);
    stateLayout->addStretch(1);
    right->addWidget(state);
    auto* lists = Group(page, "GroupLists", "一覧表");
    auto* listsLayout = new QGridLayout(lists);
    listsLayout->setHorizontalSpacing(8);
    // AddColorSquare puts each square in column 0 and its label in column 1, one per row from 0 to
    // 5.
    ShapePaidHoliday = AddColorSquare(listsLayout, 0, 0, "ShapePaidHoliday", "有給休暇");
    ShapeSpecialHoliday = AddColorSquare(listsLayout, 1, 0, "ShapeSpecialHoliday", "特別休暇");
    ShapeSubstituteHoliday = AddColorSquare(listsLayout, 2, 0, "ShapeSubstituteHoliday", "代休");
    ShapeAbsence = AddColorSquare(listsLayout, 3, 0, "ShapeAbsence", "欠勤");
    ShapeLateEarlyTextColor = AddColorSquare(listsLayout, 4, 0, "ShapeLateEarlyTextColor", "遅刻早退の文字色");
    ShapeStoredDataTextColor = AddColorSquare(listsLayout, 5, 0, "ShapeStoredDataTextColor", "確定済みの文字色");
    CBoxShowZero = Check(lists, "CBoxShowZero", "時間が0の場合も表示");
    // The check box spans three columns of row 6; column 2's stretch then keeps everything packed
    // to the left.
    listsLayout->addWidget(CBoxShowZero, 6, 0, 1, 3);
    listsLayout->setColumnStretch(2, 1);
    right->addWidget(lists);
    right->addStretch(1);
    return page;
}

void TSettingDialog::BuildBreakGrid(QWidget* parent) {
    auto* layout = new QHBoxLayout(parent);
    FBreakGrid = new TExGrid(parent);
    FBreakGrid->setObjectName("FBreakGrid");
    // Four columns: column 0 is fixed and shows the break icon, and columns 1 to 3 hold the time
    // cells.
    FBreakGrid->SetColCount(4);
    FBreakGrid->SetFixedCols(1);
    FBreakGrid->SetFixedRows(0);
    // The grid starts with one row; filling it with the breaks sets the real row count.
    FBreakGrid->SetRowCount(1);
    FBreakGrid->SetDefaultRowHeight(24);
    // The widths add up to 216 pixels; the grid is then fixed at TotalGridWidth() plus 20.
    const int widths[] = {28, 80, 28, 80};
    for (int c = 0; c < 4; ++c)
        FBreakGrid->SetColWidths(c, widths[c]);
    FBreakGrid->SetReadOnly(false);
    FBreakGrid->SetHideSelection(true);
    // Enter moves to the right, and at the end of a row wraps down to the next row.
    FBreakGrid->SetEnterDirection(doeRight);
    FBreakGrid->SetEnterWrapDirection(doeDown);
    if (const TResourceModule* module = ResourceModule()) FBreakGrid->SetImages(&module->ImageListButtons);
    FBreakGrid->setFixedWidth(FBreakGrid->TotalGridWidth() + 20);
    // The minimum height is 4 × 25 + 4 = 104 pixels.
    FBreakGrid->setMinimumHeight(4 * 25 + 4);
    // Column 0 draws only the centred image and returns before the edit settings; every other
    // column is centred and takes time keys with the IME off.
    FBreakGrid->OnGetCellParam = [](TExGrid*, int col, int, TCellParam& p) {
        if (col == 0) {
            p.DrawStyle = cdsImage;
            p.ImageIndex = iiBreak;
            p.Alignment = Qt::AlignHCenter;
            return;
        }
        p.Alignment = Qt::AlignHCenter;
        // Only columns 1 and 3 can be edited; column 2 is shown but not editable.
        p.AllowEdit = col != 2;
        p.AllowKeyType = aktTime;
        p.ImeMode = imDisable;
    };
    connect(FBreakGrid->Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex&, const QList<int>& roles) {
                // FFillingBreaks stops the dialog's own filling from counting as an edit. An empty
                // role list means every role changed, so it counts too. Only the top-left index of
                // the change is passed on.
                if (!FFillingBreaks && (roles.isEmpty() || roles.contains(Qt::EditRole)))
                    BreakCellEdited(from.column(), from.row());
            });
    layout->addWidget(FBreakGrid);
    // The add and delete buttons stand in a column to the right of the grid; the stretch below
    // them keeps them at the top.
    auto* buttons = new QVBoxLayout;
    ButtonAddBreak = ToolButton(parent, "ButtonAddBreak", iiAdd, "休憩時間を追加します");
    ButtonAddBreak->OnClick = [this] { AddBreak(); };
    ButtonDeleteBreak = ToolButton(parent, "ButtonDeleteBreak", iiDelete, "選択している休憩時間を削除します");
    ButtonDeleteBreak->OnClick = [this] { DeleteBreak(); };
    buttons->addWidget(ButtonAddBreak);
    buttons->addWidget(ButtonDeleteBreak);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The last stretch keeps the grid and its buttons at the left of the group.
    layout->addStretch(1);
}

TColorSquare* TSettingDialog::AddColorSquare(QGridLayout* layout, int row, int col, const char* name,
                                             const QString& label) {
    // The layout must already be set on a widget, since that widget becomes the parent of the
    // square and its label.
    QWidget* parent = layout->parentWidget();
    auto* square = new TColorSquare(name, parent);
    layout->addWidget(square, row, col);
    // The label goes in the next column, so a row can hold two pairs, at columns 0 and 2.
    layout->addWidget(Text(parent, label), row, col + 1);
    return square;
}

QWidget* TSettingDialog::BuildSalaryPage() {
    QVBoxLayout* layout;
    QWidget* page = Page(layout);
    EBoxSalaryTitle = Edit(page, "EBoxSalaryTitle", 200);
    layout->addLayout(Row({Text(page, "見出し"), EBoxSalaryTitle}));
    CBoxSalaryPrintCopy = Check(page, "CBoxSalaryPrintCopy", "控えを印刷する");
    EBoxSalaryCopyTitleAdd = Edit(page, "EBoxSalaryCopyTitleAdd", 80);
    // The check box, the text added to the copy's heading and its explanation share one row.
    layout->addLayout(Row({CBoxSalaryPrintCopy, EBoxSalaryCopyTitleAdd, Text(page, "を控えの見出しに追加")}));
    EBoxOverMinimumName = Edit(page, "EBoxOverMinimumName", 160);
    layout->addLayout(Row({Text(page, "固定残業代の表示名称"), EBoxOverMinimumName}));
    ComboCutLineType = Combo(page, "ComboCutLineType", {"印字しない", "実線", "点線", "目印のみ"});
    layout->addLayout(Row({Text(page, "切り取り線"), ComboCutLineType}));
    CBoxPrintEmploymentInsuranceRate = Check(page, "CBoxPrintEmploymentInsuranceRate", "雇用保険の料率を印字する");
    CBoxOverTimeAndMinusPrintLast =
        Check(page, "CBoxOverTimeAndMinusPrintLast", "残業手当と減額金を支給項目の最後に印字する");
    CBoxPrintPenaltyMinus = Check(page, "CBoxPrintPenaltyMinus", "減額金の「-」部分を印字する");
    CBoxSalaryShowSexuality = Check(page, "CBoxSalaryShowSexuality", "賃金台帳に性別を表示する");
    CBoxPrintSelectedSupplyOnly = Check(page, "CBoxPrintSelectedSupplyOnly", "選択した支給項目のみ印字する");
    CBoxPrintSelectedDeductionOnly = Check(page, "CBoxPrintSelectedDeductionOnly", "選択した控除項目のみ印字する");
    for (QCheckBox* box : {CBoxPrintEmploymentInsuranceRate, CBoxOverTimeAndMinusPrintLast, CBoxPrintPenaltyMinus,
                           CBoxSalaryShowSexuality, CBoxPrintSelectedSupplyOnly, CBoxPrintSelectedDeductionOnly})
        layout->addWidget(box);
    auto* bottom = new QHBoxLayout;
    auto* margins = Group(page, "GroupSalaryPrintMargin", "印刷開始位置");
    EBoxSalaryPrintMarginLeft = NumberBox(margins, "EBoxSalaryPrintMarginLeft");
    EBoxSalaryPrintMarginTop = NumberBox(margins, "EBoxSalaryPrintMarginTop");
    auto* marginsLayout = new QVBoxLayout(margins);
    marginsLayout->addLayout(Row({Text(margins, "左"), EBoxSalaryPrintMarginLeft, Text(margins, "mm"),
                                  Text(margins, "上"), EBoxSalaryPrintMarginTop, Text(margins, "mm")}));
    bottom->addWidget(margins);
    auto* colours = Group(page, "GroupSalaryColors", "色");
    auto* coloursLayout = new QGridLayout(colours);
    ShapeSalaryDarkColor = AddColorSquare(coloursLayout, 0, 0, "ShapeSalaryDarkColor", "分類の背景色");
    // The second pair starts at column 2, so its label falls in column 3.
    ShapeSalaryLightColor = AddColorSquare(coloursLayout, 0, 2, "ShapeSalaryLightColor", "項目名の背景色");
    bottom->addWidget(colours);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    layout->addStretch(1);
    return page;
}

QWidget* TSettingDialog::BuildOtherPage() {
    QVBoxLayout* layout;
    QWidget* page = Page(layout);
    auto* calendar = Group(page, "GroupCalendar", "カレンダー表示");
    auto* calendarLayout = new QGridLayout(calendar);
    ShapeLegalHoliday = AddColorSquare(calendarLayout, 0, 0, "ShapeLegalHoliday", "法定休日");
    ShapeScheduledHoliday = AddColorSquare(calendarLayout, 0, 2, "ShapeScheduledHoliday", "所定休日");
    ButtonDefaultColor = new QPushButton("標準の色", calendar);
    ButtonDefaultColor->setObjectName("ButtonDefaultColor");
    // The button takes column 4, after the two square-and-label pairs in columns 0 to 3; column 5
    // stretches to keep them at the left.
    calendarLayout->addWidget(ButtonDefaultColor, 0, 4);
    calendarLayout->setColumnStretch(5, 1);
    CBoxShowDetail = Check(calendar, "CBoxShowDetail", "詳細を表示する");
    // The check box spans the five columns of row 1, under the squares and the button.
    calendarLayout->addWidget(CBoxShowDetail, 1, 0, 1, 5);
    layout->addWidget(calendar);
    EBoxPaidHolidayAllowFutureDays = NumberBox(page, "EBoxPaidHolidayAllowFutureDays");
    layout->addLayout(
        Row({Text(page, "有給取得日を本日から"), EBoxPaidHolidayAllowFutureDays, Text(page, "日先まで許可する")}));
    auto* margins = Group(page, "GroupPrintMargin", "給与明細以外を印刷する時の余白");
    EBoxPrintMarginLeft = NumberBox(margins, "EBoxPrintMarginLeft");
    EBoxPrintMarginTop = NumberBox(margins, "EBoxPrintMarginTop");
    EBoxPrintMarginRight = NumberBox(margins, "EBoxPrintMarginRight");
    EBoxPrintMarginBottom = NumberBox(margins, "EBoxPrintMarginBottom");
    auto* marginsLayout = new QVBoxLayout(margins);
    marginsLayout->addLayout(
        Row({Text(margins, "左"), EBoxPrintMarginLeft, Text(margins, "上"), EBoxPrintMarginTop, Text(margins, "右"),
             EBoxPrintMarginRight, Text(margins, "下"), EBoxPrintMarginBottom, Text(margins, "[mm]")}));
    layout->addWidget(margins);
    layout->addStretch(1);
    connect(ButtonDefaultColor, &QPushButton::clicked, this, [this] {
        // Only the two squares' shown colours change here.
        ShapeLegalHoliday->SetColor(QColor(0xFF, 0x7F, 0x50));     // 0x00507FFF
        ShapeScheduledHoliday->SetColor(QColor(0x66, 0xCD, 0xAA)); // 0x00AACD66
    });
    return page;
}

QWidget* TSettingDialog::BuildLinkPage() {
    QVBoxLayout* layout;
    QWidget* page = Page(layout);
    LinkCodeBox = new TLinkCodeBox(page);
    layout->addWidget(LinkCodeBox);

    // The reference members bind to the dialog's pointer fields, so creating a control through g
    // also fills the matching member.
    struct TImportGroup {
        const char* Name;
        const char* Title;
        QRadioButton*& Last;
        QRadioButton*& Setting;
        QComboBox*& Term;
        QComboBox*& Driver;
        const char* TermCaption;
        QStringList TermItems;
        const char* DriverCaption;
        QStringList DriverItems;
    };
    // Name is spliced into every object name, giving for example RadioImportHomeLast, the same as
    // the member it fills.
    TImportGroup groups[] = {
        {"Home",
         "ホーム画面のインポート",
         RadioImportHomeLast,
         RadioImportHomeSetting,
         ComboImportHomeTerm,
         ComboImportHomeDriver,
         "期間：",
         {"当日", "前日", "当月", "前月"},
         "従業員：",
         {"全て", "選択中の1人"}},
        {"Main",
         "メインメニューのインポート",
         RadioImportMainLast,
         RadioImportMainSetting,
         ComboImportMainTerm,
         ComboImportMainDriver,
         "従業員別：",
         {"1ヶ月分", "選択中の1日"},
         "日付別：",
         {"全ての従業員", "選択中の従業員"}},
    };
    // The loop takes each entry by reference, as the entries hold references.
    for (TImportGroup& g : groups) {
        const QString name = g.Name;
        // The temporary UTF-8 bytes live until the end of the statement, long enough for the name
        // to be copied.
        auto* group = Group(page, ("GroupImport" + name).toUtf8().constData(), g.Title);
        auto* groupLayout = new QVBoxLayout(group);
        g.Last = new QRadioButton("前回の設定を読み込む", group);
        g.Last->setObjectName("RadioImport" + name + "Last");
        g.Setting = new QRadioButton("個別に指定する", group);
        g.Setting->setObjectName("RadioImport" + name + "Setting");
        // The button group makes the two radios exclusive; it is a child of the group box and goes
        // with it.
        auto* radios = new QButtonGroup(group);
        radios->addButton(g.Last);
        radios->addButton(g.Setting);
        g.Term = Combo(group, ("ComboImport" + name + "Term").toUtf8().constData(), g.TermItems);
        g.Driver = Combo(group, ("ComboImport" + name + "Driver").toUtf8().constData(), g.DriverItems);
        groupLayout->addLayout(Row({g.Last, g.Setting}));
        // The combo boxes with their captions on a panel of their own, shown only while "個別に指定する" is chosen.
        auto* panel = new QWidget(group);
        panel->setObjectName("PanelImport" + name + "Setting");
        // The combos were created on the group box and are moved onto the panel before the row is
        // built.
        g.Term->setParent(panel);
        g.Driver->setParent(panel);
        auto* combos = Row({Text(panel, g.TermCaption), g.Term, Text(panel, g.DriverCaption), g.Driver});
        // The 24-pixel left margin indents the combos under the radios.
        combos->setContentsMargins(24, 0, 0, 0);
        panel->setLayout(combos);
        groupLayout->addWidget(panel);
        // Only Setting's toggled signal is connected: the radios are exclusive, so choosing Last
        // also toggles Setting, and one connection covers both.
        connect(g.Setting, &QRadioButton::toggled, this, [this] { UpdateImportCombos(); });
        layout->addWidget(group);
    }
    layout->addStretch(1);
    return page;
}

void TSettingDialog::ConnectColorSquares() {
    // All 12 colour squares pick their colour with textColor false on a click on the square.
    for (TColorSquare* square :
         {ShapeSavedTimeCardBackColor, ShapeNewTimeCardBackColor, ShapePaidHoliday, ShapeSpecialHoliday,
          ShapeSubstituteHoliday, ShapeAbsence, ShapeLateEarlyTextColor, ShapeStoredDataTextColor, ShapeSalaryDarkColor,
          ShapeSalaryLightColor, ShapeLegalHoliday, ShapeScheduledHoliday})
        square->OnClick = [this, square] { PickColor(square, false); };
    // Only the two time card squares also have a caption; a click on it picks a colour with
    // textColor true.
    for (TColorSquare* square : {ShapeSavedTimeCardBackColor, ShapeNewTimeCardBackColor})
        square->OnCaptionClick = [this, square] { PickColor(square, true); };
}
