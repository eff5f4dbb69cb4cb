/*
 * Shows the settings screen as a scrolling column of sections. Each section has a picture, a
 * heading, a body text or rules grid, and a row of buttons. The two rules grids show the active
 * calculation setting: RefreshData refills them and scrolls back to the top. After any rules
 * editor is accepted, the screen refreshes and reports the change through DoDataChange. PrintPage
 * puts both grids on one page. The file choosers and the quit action are function members set in
 * the constructor.
 */
#include "screens/settings/formsetting.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "domain/calcsetting.h"
#include "domain/numfmt.h"
#include "screens/rules/ruleactions.h"
#include "screens/settings/screenevents.h"
#include "screens/settings/settingdialog.h"
#include "store/appdata.h"

namespace {

// Used both as the grids' row height and to compute their fixed heights.
const int kRowHeight = 32;

// One grid row: Icon is an index into the button image list drawn in column 0, Label goes in
// column 1 and Value in column 2.
struct TRuleRow {
    int Icon;
    QString Label;
    QString Value;
};

QString DurationText(int minutes) {
    return Q(MinutesToHourText(minutes, true)); // "8:00"; empty for 0
}

// Both parts are zero-padded to two digits: 5 hours 0 minutes gives "05:00".
QString ClockText(THMTime t) {
    return QString("%1:%2").arg(t.Hour, 2, 10, QChar('0')).arg(t.Minutes, 2, 10, QChar('0'));
}

// Always two decimals: 1.25 gives "1.25", and 1.5 gives "1.50".
QString RateText(double rate) {
    return Q(FormatFloat("0.00", rate));
}

std::vector<TRuleRow> CompanyRules(const TCalcSetting& s) {
    // Minutes become hours with up to two decimals: 480 gives "8" and 450 gives "7.5". Zero gives
    // an empty string, so that row reads " 時間".
    const QString hours = s.RegularMinutes == 0 ? QString() : Q(FormatFloat("0.##", s.RegularMinutes / 60.0));
    // A closing day of 0 or 31 is shown as month end; any other day shows as its number, such as
    // 25 as "25日".
    return {
        {iiDay, "週の起点となる曜日", Q(LongDayName(s.StartOfWeek))},
        {iiDay, "法定休日とする曜日", Q(LongDayName(s.LegalHoliday))},
        {iiMonth, "会計期間の開始月", QString("%1月").arg(s.BeginningOfPeriod)},
        {iiDay, "給与計算の締め日",
         s.ClosingDay == 0 || s.ClosingDay == 31 ? QString("月末") : QString("%1日").arg(s.ClosingDay)},
        {iiMonth, "給与計算時の表示月", s.AdjustSalaryMonth ? "調整する" : "調整しない"},
        {iiClock, "所定労働時間", hours + " 時間"},
        {iiRate, "法定月時間外残業時間を超えた時", s.EnabledLegalOverMinutesPerMonth ? "割増を適用する" : "通常の金額"},
        {iiEdit, "休日労働を固定残業に含めるか", s.IncludeHolidayToOverMinimum ? "含める" : "含めない"},
    };
}

// The rows keep a fixed order. The extra monthly-overtime rate row appears only when that rule is
// enabled, so the grid has 10 or 11 rows.
std::vector<TRuleRow> LegalRules(const TCalcSetting& s) {
    std::vector<TRuleRow> rows = {
        {iiDay, "法定日労働時間", DurationText(s.LegalMinutesPerDay())},
        {iiDay, "法定週労働時間", DurationText(s.LegalMinutesPerWeek())},
        {iiMonth, "法定月時間外労働時間", DurationText(s.LegalOverMinutesPerMonth())},
        {iiClock, "深夜労働になる時刻", ClockText(s.MidnightStart)},
        {iiClock, "前日から続く深夜早朝労働が終了する時刻", ClockText(s.MidnightEndFromYesterday)},
        {iiClock, "前日から続かない深夜早朝労働が終了する時刻", ClockText(s.MidnightEnd)},
        {iiRate, "通常残業の割増率", RateText(s.StoredPayRate(wtkOverDay))},
        {iiRate, "週労働時間超過分の割増率", RateText(s.StoredPayRate(wtkOverWeek))},
    };
    if (s.EnabledLegalOverMinutesPerMonth)
        rows.push_back({iiRate, "月時間外労働時間超過分の追加割増率", RateText(s.StoredPayRate(wtkOverMonth))});
    rows.push_back({iiRate, "法定休日の割増率", RateText(s.StoredPayRate(wtkLegalHoliday))});
    rows.push_back({iiRate, "深夜早朝労働の追加割増率", RateText(s.StoredPayRate(wtkMidnight))});
    return rows;
}

void FillGrid(TExGrid* grid, const std::vector<TRuleRow>& rows) {
    // The row count is set first, so rows left over from a longer previous fill disappear.
    grid->SetRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        grid->SetObjects(0, r, rows[size_t(r)].Icon);
        grid->SetCells(1, r, rows[size_t(r)].Label);
        grid->SetCells(2, r, rows[size_t(r)].Value);
    }
    // The height fits every row exactly: 10 rows with 1-pixel lines give 10 × (32 + 2) = 340. With
    // scrollbars off, the grid never scrolls itself, and the page's scroll area scrolls instead.
    grid->setFixedHeight(int(rows.size()) * (kRowHeight + 2 * grid->GridLineWidth()));
}

QLabel* BodyText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Takes the font by value and returns an enlarged bold copy, leaving the caller's font unchanged.
QFont HeadingFont(QFont font, qreal larger) {
    font.setPointSizeF(font.pointSizeF() + larger);
    font.setBold(true);
    return font;
}

} // namespace

TFormSetting::TFormSetting(QWidget* parent) : TFormCustomChild(parent) {
    setObjectName("FormSetting");
    setWindowTitle("環境設定");
    ChooseBackupFile = [this](const QString& proposed) {
        QString file = QFileDialog::getSaveFileName(this, "バックアップの保存先", proposed, "ZIPファイル (*.zip)");
        // A name typed without an extension gets ".zip": "data" becomes "data.zip". A cancelled
        // dialog returns an empty string, which is passed on unchanged.
        if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += ".zip";
        return file;
    };
    ChooseRestoreFile = [this](const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, "バックアップファイルの選択", folder, filter);
    };
    OnQuit = [] { QCoreApplication::exit(0); };
}

void TFormSetting::InitChild() {
    SetTitleWithImage("環境設定", "SUB_SETTING");
    FEnabledPrint = true;
    SCBoxMain = new QScrollArea(FPanelChildMain);
    SCBoxMain->setObjectName("SCBoxMain");
    SCBoxMain->setFrameShape(QFrame::NoFrame);
    // Resizable content makes the section column follow the view's width, so the scroll area
    // scrolls only vertically.
    SCBoxMain->setWidgetResizable(true);
    SCBoxMain->setFocusPolicy(Qt::StrongFocus);
    ScrollByWheelThird(SCBoxMain);
    auto* content = new QWidget;
    content->setObjectName("PanelSections");
    FSections = new QVBoxLayout(content);
    FSections->setContentsMargins(24, 12, 16, 16);
    FSections->setSpacing(22);
    SCBoxMain->setWidget(content);
    FContentLayout->addWidget(SCBoxMain, 1);

    TSection local = AddSection("PanelLocalSetting", iiSetting, "入力・表示設定");
    // AddSection leaves the heading at index 0 and the button row at index 1, so inserting at 1
    // puts the body text between them.
    local.Column->insertWidget(
        1, BodyText("データ入力時の初期値や各画面の表示、アプリケーションの動作設定などを行います。", local.Panel));
    FLocalSettingButton = AddButton(local, "FLocalSettingButton", "編集", iiEdit, [this] { LocalSettingExecute(); });

    TSection maintenance = AddSection("PanelMaintenance", iiBackup, "バックアップと復元");
    maintenance.Column->insertWidget(
        1, BodyText("データのバックアップとバックアップデータからの復元を行います。", maintenance.Panel));
    FDataBackupButton =
        AddButton(maintenance, "FDataBackupButton", "バックアップ", iiBackup, [this] { BackupExecute(); });
    FDataRestoreButton =
        AddButton(maintenance, "FDataRestoreButton", "データの復元", iiRestore, [this] { RestoreExecute(); });

    TSection calc = AddSection("PanelCalcSetting", iiTotal, "計算規則");
    FCalcSettingGrid = AddRulesGrid(calc, "FCalcSettingGrid");
    FCalcSettingButton =
        AddButton(calc, "FCalcSettingButton", "編集", iiEdit, [this] { EditRulesExecute(csmCompany); });

    TSection legal = AddSection("PanelLegalSetting", iiLocked, "法律で定められている規則");
    FLegalSettingGrid = AddRulesGrid(legal, "FLegalSettingGrid");
    FLegalSettingButton =
        AddButton(legal, "FLegalSettingButton", "編集", iiEdit, [this] { EditRulesExecute(csmLegal); });
    FTaxSettingButton =
        AddButton(legal, "FTaxSettingButton", "税計算設定の変更", iiMoney, [this] { EditRulesExecute(csmTax); });
    FInsuranceSettingButton = AddButton(legal, "FInsuranceSettingButton", "社会保険の設定", iiMoney,
                                        [this] { EditRulesExecute(csmInsurance); });
    FDriverSettingButton = AddButton(legal, "FDriverSettingButton", "ドライバーの労働時間", iiClock,
                                     [this] { EditRulesExecute(csmDriver); });
    FSections->addStretch(1);
}

// A section: its picture on the left; on the right the heading, the body and a row of buttons.
TFormSetting::TSection TFormSetting::AddSection(const char* name, int icon, const QString& heading) {
    TSection section;
    section.Panel = new QWidget;
    section.Panel->setObjectName(name);
    auto* row = new QHBoxLayout(section.Panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* image = new QLabel(section.Panel);
    image->setFixedSize(40, 40);
    QPixmap picture;
    // Without a resource module the picture stays empty, but the label keeps its 40×40 size, so
    // the headings still line up.
    if (const TResourceModule* module = ResourceModule()) module->AttachImage(rkAppMenuLight, icon, picture);
    image->setPixmap(picture);
    row->addWidget(image, 0, Qt::AlignTop);
    section.Column = new QVBoxLayout;
    section.Column->setSpacing(8);
    auto* label = new QLabel(heading, section.Panel);
    label->setFont(HeadingFont(label->font(), 4));
    section.Column->addWidget(label);
    section.Buttons = new QHBoxLayout;
    section.Buttons->setSpacing(16);
    // The stretch is added first. AddButton inserts each button just before it, so buttons line up
    // from the left in the order added, and the stretch stays last.
    section.Buttons->addStretch(1);
    section.Column->addLayout(section.Buttons);
    row->addLayout(section.Column, 1);
    FSections->addWidget(section.Panel);
    return section;
}

TVTImageButton* TFormSetting::AddButton(TSection& section, const char* name, const QString& caption, int icon,
                                        std::function<void()> onClick) {
    auto* button = new TVTImageButton(section.Panel);
    button->setObjectName(name);
    if (const TResourceModule* module = ResourceModule()) button->SetImages(&module->ImageListAppMenuLight);
    button->SetByIndex(isLeft, icon);
    button->SetCaption(caption);
    button->SetColor(QColor(0xF0, 0xF0, 0xF0));
    button->SetFocusColor(QColor(0xCC, 0xE4, 0xF7));
    // A button is 48 pixels wider than its caption, but never narrower than 130 pixels.
    button->setFixedSize(std::max(130, button->CaptionWidth() + 48), 40);
    button->OnClick = std::move(onClick);
    section.Buttons->insertWidget(section.Buttons->count() - 1, button);
    return button;
}

TExGrid* TFormSetting::AddRulesGrid(TSection& section, const char* name) {
    auto* grid = new TExGrid(section.Panel);
    grid->setObjectName(name);
    grid->SetColCount(3);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetDefaultRowHeight(kRowHeight);
    // The three widths add up to 452 pixels. The grid's fixed width is taken from them after they
    // are set.
    const int widths[] = {32, 300, 120};
    for (int c = 0; c < 3; ++c)
        grid->SetColWidths(c, widths[c]);
    grid->SetReadOnly(true);
    grid->SetRowSelect(true);
    grid->SetHideSelection(true);
    grid->SetShowSelected(false);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFixedWidth(grid->TotalGridWidth());
    if (const TResourceModule* module = ResourceModule()) grid->SetImages(&module->ImageListButtons);
    // Column 0 draws the image whose index FillGrid stored in Objects. Column 2, the value, is
    // centred like the icon.
    grid->OnGetCellParam = [](TExGrid* g, int col, int row, TCellParam& p) {
        if (col == 0) {
            p.DrawStyle = cdsImage;
            p.ImageIndex = g->Objects(0, row).toInt();
            p.Alignment = Qt::AlignHCenter;
        }
        if (col == 2) p.Alignment = Qt::AlignHCenter;
    };
    // The edit buttons sit 8 pixels below the grid.
    section.Column->insertWidget(section.Column->count() - 1, grid);
    return grid;
}

void TFormSetting::RefreshData() {
    TFormCustomChild::RefreshData();
    FillRulesGrids();
    // Each refresh returns the page to its first section.
    SCBoxMain->verticalScrollBar()->setValue(0);
}

void TFormSetting::FillRulesGrids() {
    const TCalcSetting& setting = ActiveCalcSetting();
    FillGrid(FCalcSettingGrid, CompanyRules(setting));
    FillGrid(FLegalSettingGrid, LegalRules(setting));
}

void TFormSetting::UpdateMainButtons() {
    TFormCustomChild::UpdateMainButtons();
    // Focus goes to the scroll area after the base class has updated its buttons.
    SCBoxMain->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Printing: both rules tables, each under its heading, on one page.

bool TFormSetting::PrintPage(QPainter& canvas, int) {
    // The first heading starts 16 pixels below where PrintTitle finished.
    int top = PrintTitle(canvas) + 16;
    const std::pair<const char*, TExGrid*> parts[] = {{"計算規則", FCalcSettingGrid},
                                                      {"法律で定められている規則", FLegalSettingGrid}};
    for (const auto& [heading, grid] : parts) {
        // The heading font is set between save and restore, so the grid is drawn in the canvas's
        // original font.
        canvas.save();
        canvas.setFont(HeadingFont(canvas.font(), 2));
        // The heading is measured in a very wide box so it stays on one line, and it is drawn in
        // the same measured rectangle.
        const QRect bounds = canvas.boundingRect(QRect(0, top, 10000, 1000), Qt::AlignLeft | Qt::AlignTop, heading);
        canvas.drawText(bounds, Qt::AlignLeft | Qt::AlignTop, heading);
        canvas.restore();
        top = bounds.bottom() + 6;
        // Without the icons.
        const int iconWidth = grid->ColWidths(0);
        // The icon column is set to zero width only for drawing, then restored, so the screen grid
        // keeps its icons. Draw's bottom edge plus 20 pixels places the next heading.
        grid->SetColWidths(0, 0);
        top = grid->Draw(&canvas, 0, top).bottom() + 20;
        grid->SetColWidths(0, iconWidth);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The editors

void TFormSetting::LocalSettingExecute() {
    try {
        // An error from the dialog is shown as a message and does not leave this handler.
        Screens().Get<TSettingDialog>()->Execute();
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
    }
}

void TFormSetting::EditRulesExecute(TCalcSettingMode mode) {
    try {
        // A cancelled editor returns false and leaves the screen as it was. Only an accepted edit
        // refills the grids and reports the change.
        if (!EditCalcSetting(this, mode)) return;
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
        return;
    }
    RefreshData();
    DoDataChange();
}

// completeBaseName drops only the last extension of the running program's file: "payroll.exe"
// becomes "payroll".
QString TFormSetting::ProgramName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}
