// The settings editor's pages and modes; its values are in calcsettingvalues.cpp.

#include "screens/rules/calcsettingeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/resourcemodule.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "domain/datetime.h"
#include "domain/taxeditions.h"
#include "screens/rules/calctableeditor.h"
#include "screens/rules/driverlimitssheet.h"
#include "screens/rules/insurancesheet.h"
#include "screens/rules/ruleinputs.h"

namespace {

// Creates a combo with the items in the given order and a minimum width of 120.
QComboBox* DropDownList(QWidget* parent, const char* name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setMinimumWidth(120);
    return combo;
}

// Follows LongDayName's numbering from 1 to 7, so combo index i names day i+1.
QStringList WeekdayNames() {
    QStringList names;
    for (int d = 1; d <= 7; ++d)
        names << QString::fromStdString(LongDayName(d));
    return names;
}

// Index 0 is 1月, so index i stands for month i+1.
QStringList MonthNames() {
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << QString("%1月").arg(m);
    return names;
}

// Column 3 takes all spare width, so captions and boxes stay at the left. The rows spanning four
// columns fill the full width.
QGridLayout* FormLayout(QWidget* parent) {
    auto* layout = new QGridLayout(parent);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(8);
    layout->setColumnStretch(3, 1);
    return layout;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// A sheet holding a read-only grid of a table.
QWidget* GridSheet(const char* sheetName, TExGrid*& grid, const char* gridName) {
    // The sheet has no parent until it is added to a tab widget.
    auto* sheet = new QWidget;
    sheet->setObjectName(sheetName);
    grid = new TExGrid(sheet);
    grid->setObjectName(gridName);
    // The grid has three columns: two bounds and the formula. Two fixed header rows come first,
    // and only a single data row exists until RefreshGrid fills the table.
    grid->SetColCount(3);
    grid->SetFixedCols(0);
    grid->SetFixedRows(2);
    grid->SetRowCount(3);
    grid->SetColWidths(0, 94);
    grid->SetColWidths(1, 94);
    grid->SetColWidths(2, 200);
    grid->SetReadOnly(true);
    grid->SetShowSelected(false);
    grid->setFrameShape(QFrame::NoFrame);
    // The minimum width is the sum of the column widths plus 20 pixels, so all three columns show
    // without scrolling horizontally.
    grid->setMinimumSize(grid->TotalGridWidth() + 20, 250);
    // Row 1 of the header is centred, and the two bound columns of the data rows are
    // right-aligned; row 0 keeps the default alignment.
    grid->OnGetCellParam = [](TExGrid*, int col, int row, TCellParam& p) {
        if (row == 1) p.Alignment = Qt::AlignHCenter;
        if (row >= 2 && col < 2) p.Alignment = Qt::AlignRight;
    };
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return sheet;
}

} // namespace

TCalcSettingEditor::TCalcSettingEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("CalcSettingEditor");
}

TCalcSettingEditor::~TCalcSettingEditor() = default;

// The sheets are built without a parent and placed into the tab widget by SetMode. SetMode runs
// last because it needs FPageMain and all five sheets. It also applies a mode set before the
// editor was built, since it returns early while FPageMain is null.
void TCalcSettingEditor::InitEditor() {
    SetIconPicture("SUB_SETTING");
    auto* layout = new QVBoxLayout(EditorArea());
    layout->setContentsMargins(0, 8, 0, 0);
    FPageMain = new QTabWidget(EditorArea());
    FPageMain->setObjectName("PageMain");
    FocusFollowsPages(FPageMain);
    FSheetBasic = CreateBasicSheet();
    FSheetLegal = CreateLegalSheet();
    FSheetTax = CreateTaxSheet();
    // The social insurance and driver sheets are separate classes built whole here.
    FSheetInsurance = new TInsuranceSheet;
    FSheetDriver = new TDriverLimitsSheet;
    layout->addWidget(FPageMain, 1);
    CreateChecks();
    SetMode(FMode);
}

QWidget* TCalcSettingEditor::CreateBasicSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName("SheetBasic");
    auto* form = FormLayout(sheet);
    FComboStartOfWeek = DropDownList(sheet, "ComboStartOfWeek", WeekdayNames());
    FComboLegalHoliday = DropDownList(sheet, "ComboLegalHoliday", WeekdayNames());
    FComboBeginningOfPeriod = DropDownList(sheet, "ComboBeginningOfPeriod", MonthNames());
    QStringList days;
    for (int d = 1; d <= 30; ++d)
        days << QString("%1日").arg(d);
    // The list has 31 entries: index 0..29 are the days 1 to 30, and index 30 is month end.
    FComboClosingDay = DropDownList(sheet, "ComboClosingDay", days << "月末");
    FEBoxRegularHour = NumberBox(sheet, "EBoxRegularHour", DecimalKeys);
    AddRow(form, "週の起点となる曜日", FComboStartOfWeek);
    AddRow(form, "法定休日とする曜日", FComboLegalHoliday);
    AddRow(form, "会計期間の開始月", FComboBeginningOfPeriod);
    AddRow(form, "給与計算の締め日", FComboClosingDay);
    AddRow(form, "標準の所定労働時間", FEBoxRegularHour, "時間");
    // This relies on AddRow having named the unit label LabelUnitRegularHour; findChild returns
    // null otherwise, and the result is dereferenced.
    sheet->findChild<QLabel*>("LabelUnitRegularHour")->setObjectName("LabelHour");

    FCBoxEnabledLegalOverMinutesPerMonth =
        CheckBox(sheet, "CBoxEnabledLegalOverMinutesPerMonth", "法定月時間外残業時間を超えた時の割増を適用する");
    FCBoxAdjustSalaryMonth = CheckBox(sheet, "CBoxAdjustSalaryMonth", "給与計算時の月表示を調整する");
    FCBoxIncludeHolidayToOverMinimum = CheckBox(sheet, "CBoxIncludeHolidayToOverMinimum", "休日労働を固定残業に含める");
    auto* overMinimum = CheckBox(sheet, "CBoxEnabledOverMinimum", "みなし残業を使用する");
    overMinimum->hide(); // kept for the layout of the page; not used
    // Each box goes on the next free row and spans all four columns; rowCount grows with every
    // addition.
    for (QCheckBox* box :
         {FCBoxEnabledLegalOverMinutesPerMonth, FCBoxAdjustSalaryMonth, FCBoxIncludeHolidayToOverMinimum})
        form->addWidget(box, form->rowCount(), 0, 1, 4);
    // toggled fires on programmatic changes as well as clicks, so the month-premium boxes follow
    // the check both when filled and when the user edits.
    connect(FCBoxEnabledLegalOverMinutesPerMonth, &QCheckBox::toggled, this, [this] { UpdateMonthPremiumBoxes(); });

    FEBoxAbsenceRate = NumberBox(sheet, "EBoxAbsenceRate", DecimalKeys);
    FEBoxLateComingRate = NumberBox(sheet, "EBoxLateComingRate", DecimalKeys);
    FEBoxLeaveEarlyRate = NumberBox(sheet, "EBoxLeaveEarlyRate", DecimalKeys);
    AddRow(form, "欠勤の単価比率", FEBoxAbsenceRate);
    AddRow(form, "遅刻の単価比率", FEBoxLateComingRate);
    AddRow(form, "早退の単価比率", FEBoxLeaveEarlyRate);
    // The stretch row under the last row keeps the form at the top of the page.
    form->setRowStretch(form->rowCount(), 1);
    return sheet;
}

QWidget* TCalcSettingEditor::CreateLegalSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName("SheetLegal");
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* warning = new QLabel("法律で定められた項目のため通常は変更する必要はありません", sheet);
    warning->setObjectName("LabelWarning");
    warning->setAlignment(Qt::AlignCenter);
    // The label fills its background with the palette's button colour, setting it off as a banner
    // above the form.
    warning->setAutoFillBackground(true);
    warning->setBackgroundRole(QPalette::Button);
    warning->setStyleSheet("color: #D00000;");
    warning->setMinimumHeight(32);
    layout->addWidget(warning);

    // The fields sit in their own widget, so the banner spans the full width of the zero-margin
    // layout while the form keeps its margins.
    auto* fields = new QWidget(sheet);
    auto* form = FormLayout(fields);
    FEBoxLegalMinutesPerDay = NumberBox(fields, "EBoxLegalMinutesPerDay", DecimalKeys);
    FEBoxLegalMinutesPerWeek = NumberBox(fields, "EBoxLegalMinutesPerWeek", DecimalKeys);
    FEBoxLegalOverMinutesPerMonth = NumberBox(fields, "EBoxLegalOverMinutesPerMonth", DecimalKeys);
    // The three clock-hour boxes use DigitKeys, while the hour and rate boxes use DecimalKeys.
    FEBoxMidnightStart = NumberBox(fields, "EBoxMidnightStart", DigitKeys);
    FEBoxMidnightEndFromYesterday = NumberBox(fields, "EBoxMidnightEndFromYesterday", DigitKeys);
    FEBoxMidnightEnd = NumberBox(fields, "EBoxMidnightEnd", DigitKeys);
    AddRow(form, "法定日労働時間", FEBoxLegalMinutesPerDay, "時間");
    AddRow(form, "法定週労働時間", FEBoxLegalMinutesPerWeek, "時間");
    AddRow(form, "法定月時間外労働時間", FEBoxLegalOverMinutesPerMonth, "時間");
    AddRow(form, "深夜労働になる時刻", FEBoxMidnightStart, "時");
    AddRow(form, "前日から続く深夜早朝労働が終了する時刻", FEBoxMidnightEndFromYesterday, "時");
    AddRow(form, "前日から続かない深夜早朝労働が終了する時刻", FEBoxMidnightEnd, "時");

    auto* group = new QGroupBox("割増率", fields);
    group->setObjectName("GroupLegalRate");
    auto* rates = FormLayout(group);
    FEBoxRateOverDay = NumberBox(group, "EBoxRateOverDay", DecimalKeys);
    FEBoxRateOverWeek = NumberBox(group, "EBoxRateOverWeek", DecimalKeys);
    FEBoxRateOverMonth = NumberBox(group, "EBoxRateOverMonth", DecimalKeys);
    FEBoxRateLegalHoliday = NumberBox(group, "EBoxRateLegalHoliday", DecimalKeys);
    FEBoxRateMidnight = NumberBox(group, "EBoxRateMidnight", DecimalKeys);
    AddRow(rates, "通常残業", FEBoxRateOverDay);
    AddRow(rates, "週労働時間超過", FEBoxRateOverWeek);
    // The ※ in the unit column marks an additional rate, as the note added below the rates
    // explains.
    AddRow(rates, "月時間外労働時間超過", FEBoxRateOverMonth, "※");
    AddRow(rates, "法定休日", FEBoxRateLegalHoliday);
    AddRow(rates, "深夜早朝", FEBoxRateMidnight, "※");
    rates->addWidget(new QLabel("※は追加割増率", group), rates->rowCount(), 0, 1, 4);
    // The rate group takes the next row and spans all four columns.
    form->addWidget(group, form->rowCount(), 0, 1, 4);
    form->setRowStretch(form->rowCount(), 1);
    layout->addWidget(fields, 1);
    return sheet;
}

QWidget* TCalcSettingEditor::CreateTaxSheet() {
    auto* sheet = new QWidget;
    sheet->setObjectName("SheetTax");
    auto* form = FormLayout(sheet);
    FComboResidentTaxAdjustMonth = DropDownList(sheet, "ComboResidentTaxAdjustMonth", MonthNames());
    AddRow(form, "住民税の調整月", FComboResidentTaxAdjustMonth);

    // The rate box, and beside it the rates of recent fiscal years to choose from.
    auto* insurance = new QWidget(sheet);
    // The rate box and the year combo share one row widget, added as a single form row.
    auto* insuranceRow = new QHBoxLayout(insurance);
    insuranceRow->setContentsMargins(0, 0, 0, 0);
    FEBoxEmploymentInsuranceRate = NumberBox(insurance, "EBoxEmploymentInsuranceRate", DecimalKeys);
    FComboEmploymentInsuranceYear = new QComboBox(insurance);
    FComboEmploymentInsuranceYear->setObjectName("ComboEmploymentInsuranceYear");
    // Item 0 is a prompt, so the fiscal-year rates start at index 1 in the order
    // EmploymentInsuranceRates returns them.
    FComboEmploymentInsuranceYear->addItem("年度の料率から選ぶ");
    for (const TEmploymentInsuranceRate& rate : EmploymentInsuranceRates())
        FComboEmploymentInsuranceYear->addItem(QString::fromStdString(rate.Caption()));
    // activated fires only on a user choice, not on a programmatic index change.
    connect(FComboEmploymentInsuranceYear, &QComboBox::activated, this, [this](int i) { ChooseInsuranceYear(i); });
    insuranceRow->addWidget(FEBoxEmploymentInsuranceRate);
    insuranceRow->addWidget(FComboEmploymentInsuranceYear);
    // Giving focus to the row widget passes it to the rate box.
    insurance->setFocusProxy(FEBoxEmploymentInsuranceRate);
    AddRow(form, "標準の雇用保険料率", insurance);
    FComboEmploymentInsuranceRounding =
        DropDownList(sheet, "ComboEmploymentInsuranceRounding", {"50銭以下切り捨て、50銭超切り上げ", "切り捨て"});
    AddRow(form, "雇用保険料の端数", FComboEmploymentInsuranceRounding);

    auto* incomeTax = new QLabel("所得税", sheet);
    QFont bold = incomeTax->font();
    bold.setBold(true);
    incomeTax->setFont(bold);
    form->addWidget(incomeTax, form->rowCount(), 0, 1, 4);
    FComboWithholdingEdition = new QComboBox(sheet);
    FComboWithholdingEdition->setObjectName("ComboWithholdingEdition");
    FComboWithholdingEdition->setMinimumWidth(240);
    connect(FComboWithholdingEdition, &QComboBox::activated, this, [this](int i) { ChooseEdition(i); });
    AddRow(form, "源泉徴収税額の計算に使う表", FComboWithholdingEdition);
    // The income tax pages go in the next row. Stretching that row (rowCount() - 1) gives them the
    // remaining height.
    form->addWidget(CreateIncomeTaxPages(sheet), form->rowCount(), 0, 1, 4);
    form->setRowStretch(form->rowCount() - 1, 1);
    return sheet;
}

QWidget* TCalcSettingEditor::CreateIncomeTaxPages(QWidget* parent) {
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    FPageIncomeTax = new QTabWidget(panel);
    FPageIncomeTax->setObjectName("PageIncomeTax");
    // The tabs in order are the deduction table grid, the personal deductions form and the tax
    // table grid.
    FPageIncomeTax->addTab(GridSheet("SheetIncomeTaxDeduction1", FGridIncomeTaxDeduction1, "FGridIncomeTaxDeduction1"),
                           " 給与所得控除計算表 ");

    FSheetIncomeTaxDeduction2 = new QWidget;
    FSheetIncomeTaxDeduction2->setObjectName("SheetIncomeTaxDeduction2");
    auto* deductions = FormLayout(FSheetIncomeTaxDeduction2);
    FEBoxBaseDeduction = NumberBox(FSheetIncomeTaxDeduction2, "EBoxBaseDeduction", DigitKeys);
    FEBoxSpouseDeduction = NumberBox(FSheetIncomeTaxDeduction2, "EBoxSpouseDeduction", DigitKeys);
    FEBoxDependentDeduction = NumberBox(FSheetIncomeTaxDeduction2, "EBoxDependentDeduction", DigitKeys);
    AddRow(deductions, "基礎控除額", FEBoxBaseDeduction, "円");
    AddRow(deductions, "配偶者控除額", FEBoxSpouseDeduction, "円");
    AddRow(deductions, "扶養控除額", FEBoxDependentDeduction, "円");
    deductions->setRowStretch(deductions->rowCount(), 1);
    // textChanged also fires when the box is filled by code, so the edition choice is re-shown
    // after every fill as well as after typing.
    connect(FEBoxBaseDeduction, &QLineEdit::textChanged, this, [this] { ShowEditionChoice(); });
    FPageIncomeTax->addTab(FSheetIncomeTaxDeduction2, " 扶養控除 ");

    FPageIncomeTax->addTab(GridSheet("SheetIncomeTax", FGridIncomeTax, "FGridIncomeTax"), " 所得税計算表 ");
    layout->addWidget(FPageIncomeTax, 1);

    // The edit button belongs to the sheets with a table.
    FPanelIncomeTaxTool = new QWidget(panel);
    FPanelIncomeTaxTool->setObjectName("PanelIncomeTaxTool");
    auto* tool = new QHBoxLayout(FPanelIncomeTaxTool);
    tool->setContentsMargins(0, 4, 0, 0);
    FButtonEditTable = EditButton(FPanelIncomeTaxTool, "FButtonEditTable", "計算表を変更", 160);
    FButtonEditTable->OnClick = [this] { EditTable(); };
    tool->addWidget(FButtonEditTable);
    tool->addStretch(1);
    layout->addWidget(FPanelIncomeTaxTool);
    // The edit button shows only on the two tabs with a grid. EditTable picks the tax table for
    // any tab other than the deduction grid's.
    connect(FPageIncomeTax, &QTabWidget::currentChanged, this,
            [this] { FPanelIncomeTaxTool->setVisible(FPageIncomeTax->currentWidget() != FSheetIncomeTaxDeduction2); });
    return panel;
}

void TCalcSettingEditor::SetMode(TCalcSettingMode mode) {
    // The mode is stored even before the pages exist; InitEditor applies it later.
    FMode = mode;
    if (!FPageMain) return; // applied at creation
    // The titles are indexed by the mode's enum value, from csmFull = 0 to csmDriver = 5.
    const char* const titles[] = {"計算規則の設定",   "基本計算規則の設定", "法律で定められた規則の設定",
                                  "税などの計算設定", "社会保険の設定",     "ドライバーの労働時間の基準"};
    // The page control holds the pages of the mode only, so that a page alone sizes the dialog by itself; the
    // others stay the editor's, hidden.
    FPageMain->clear();
    // The sheets go in tab order; csmCompany shows the basic sheet.
    const std::pair<QWidget*, const char*> sheets[] = {{FSheetBasic, "基本設定"},
                                                       {FSheetLegal, "法律で定められた設定"},
                                                       {FSheetTax, "税などの計算設定"},
                                                       {FSheetInsurance, "社会保険"},
                                                       {FSheetDriver, "ドライバーの労働時間"}};
    for (const auto& [sheet, caption] : sheets) {
        // QTabWidget::clear removes the tabs without deleting the pages. Reparenting keeps every
        // sheet owned by the tab widget, and a widget becomes hidden when its parent changes.
        sheet->setParent(FPageMain);
        if (Takes(sheet))
            FPageMain->addTab(sheet, caption);
        else
            sheet->hide();
    }
    FPageMain->setCurrentWidget(ModeSheet());
    // Single-page modes hide the tab bar and switch to document mode, so the page looks like a
    // plain dialog.
    FPageMain->tabBar()->setVisible(mode == csmFull);
    FPageMain->setDocumentMode(mode != csmFull);
    SetTitle(titles[mode]);
}

QWidget* TCalcSettingEditor::ModeSheet() const {
    if (FMode == csmInsurance) return FSheetInsurance;
    if (FMode == csmDriver) return FSheetDriver;
    // csmFull and csmCompany both give the basic sheet, which is also the first page shown in full
    // mode.
    return FMode == csmLegal ? FSheetLegal : FMode == csmTax ? FSheetTax : FSheetBasic;
}

bool TCalcSettingEditor::Takes(const QWidget* sheet) const {
    // For example, in csmTax only FSheetTax qualifies, while csmFull accepts all five sheets.
    return FMode == csmFull || sheet == ModeSheet();
}

QWidget* TCalcSettingEditor::SheetOf(const QWidget* box) const {
    for (QWidget* sheet : {FSheetBasic, FSheetLegal, FSheetTax, static_cast<QWidget*>(FSheetInsurance),
                           static_cast<QWidget*>(FSheetDriver)})
        if (sheet->isAncestorOf(box)) return sheet;
    return nullptr;
}

void TCalcSettingEditor::EditTable() {
    // The deduction table is chosen only when the current tab contains its grid; any other tab
    // edits the tax table.
    const bool deduction = FPageIncomeTax->currentWidget()->isAncestorOf(FGridIncomeTaxDeduction1);
    // The table editor works directly on the working copy's table, never on the caller's original.
    TCalcTable& table = deduction ? FSetting.IncomeTaxDeductionTable : FSetting.IncomeTaxTable;
    auto* editor = Screens().Get<TCalcTableEditor>();
    editor->SetTable(&table);
    // The tab captions carry padding spaces, trimmed here; for example, " 扶養控除 " would give
    // 扶養控除の編集.
    editor->SetTitle(FPageIncomeTax->tabText(FPageIncomeTax->currentIndex()).trimmed() + "の編集");
    if (!editor->Execute()) return;
    // After OK, both grids are redrawn from FSetting, and the edition choice is re-shown because
    // the tables may now match a different edition.
    RefreshGrids();
    ShowEditionChoice();
}
