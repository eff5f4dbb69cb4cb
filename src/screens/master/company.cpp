/*
 * Builds the company screen inside the child form's content area. A large name label sits above a
 * scroll area that holds the address text, an edit button, a seven-row read-only grid summing up
 * the active calculation settings, and a second edit button. RefreshData reads the shared company
 * from AppData and refills the labels and the grid. Each edit command refreshes and calls
 * DoDataChange only after its edit succeeds. A resize watcher on the content panel keeps the left
 * margins at a fifth of its width.
 */
#include "screens/master/company.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "domain/numfmt.h"
#include "screens/master/companyeditor.h"
#include "screens/rules/ruleactions.h"
#include "screens/rules/ruleinputs.h"
#include "store/appdata.h"

namespace {

// FillGrid's icon and label arrays and the list from CompanyRuleTexts must each hold this many
// entries, since FillGrid indexes all three by row.
constexpr int kRuleRows = 7;

// A panel holding one edit button at its left.
QWidget* ButtonPanel(QWidget* parent, const char* name, TVTImageButton*& button, const char* buttonName) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 8, 0, 0);
    // EditButton's result is also handed back through the reference parameter, which is how the
    // caller's button member gets set.
    button = EditButton(panel, buttonName, "編集");
    layout->addWidget(button);
    layout->addStretch(1);
    return panel;
}

// Runs a function whenever the watched widget changes its size.
class TResizeWatch : public QObject {
public:
    // Parented to the watched widget, the watcher is deleted with it. The filter returns false, so
    // the resize still reaches the widget.
    TResizeWatch(QWidget* watched, std::function<void()> onResize) : QObject(watched), FOnResize(std::move(onResize)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) FOnResize();
        return false;
    }

private:
    std::function<void()> FOnResize;
};

} // namespace

QStringList CompanyRuleTexts(const TCalcSetting& s) {
    // With a closing day of 20 the text is "20日"; without one it is the month end.
    const QString closing = s.HasClosingDay() ? QString("%1日").arg(s.ClosingDay) : QString("月末");
    // Minutes are turned into hours: 450 gives 7.5. A value of 0 leaves the cell blank.
    const QString hours = s.RegularMinutes == 0 ? QString() : Q(FormatFloat("0.##", s.RegularMinutes / 60.0) + " 時間");
    // The order must match the labels array in FillGrid row by row.
    return {Q(LongDayName(s.StartOfWeek)),
            Q(LongDayName(s.LegalHoliday)),
            QString("%1月").arg(s.BeginningOfPeriod),
            closing,
            s.AdjustSalaryMonth ? "調整する" : "調整しない",
            hours,
            s.EnabledLegalOverMinutesPerMonth ? "割増を適用する" : "通常の金額"};
}

TFormCompany::TFormCompany(QWidget* parent) : TFormCustomChild(parent) {
    setObjectName("FormCompany");
    setWindowTitle("会社情報");
}

void TFormCompany::InitChild() {
    SetTitleWithImage("会社情報", "SUB_COMPANY");
    FLabelName = BigLabel(FPanelChildMain, "LabelName", 27);
    FLabelName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FLabelName->setMinimumHeight(72);
    FContentLayout->addWidget(FLabelName);

    FSCBoxMain = new QScrollArea(FPanelChildMain);
    FSCBoxMain->setObjectName("SCBoxMain");
    FSCBoxMain->setFrameShape(QFrame::NoFrame);
    FSCBoxMain->setWidgetResizable(true);
    auto* box = new QWidget;
    box->setObjectName("SCBoxMainContent");
    auto* layout = new QVBoxLayout(box);
    FBoxLayout = layout;
    layout->setContentsMargins(0, 0, 16, 16);
    layout->setSpacing(0);
    FLabelInfo = BigLabel(box, "LabelInfo", 19);
    FLabelInfo->setWordWrap(true);
    layout->addWidget(FLabelInfo);
    layout->addWidget(ButtonPanel(box, "PanelInfoTool", FEditButton, "FEditButton"));
    FEditButton->OnClick = [this] { EditCompany(); };

    auto* calcPanel = new QWidget(box);
    calcPanel->setObjectName("PanelCalcSetting");
    auto* calcLayout = new QVBoxLayout(calcPanel);
    calcLayout->setContentsMargins(0, 44, 0, 0);
    auto* caption = BigLabel(calcPanel, "LabelCalcSetting", 19);
    caption->setText("計算規則");
    calcLayout->addWidget(caption);
    FGrid = new TExGrid(calcPanel);
    FGrid->setObjectName("FGrid");
    FGrid->SetColCount(3);
    FGrid->SetFixedRows(0);
    FGrid->SetFixedCols(0);
    FGrid->SetRowCount(kRuleRows);
    FGrid->SetDefaultRowHeight(32);
    FGrid->SetColWidths(0, 32);
    FGrid->SetColWidths(1, 200);
    FGrid->SetColWidths(2, 120);
    FGrid->SetReadOnly(true);
    FGrid->SetRowSelect(true);
    FGrid->SetHideSelection(true);
    FGrid->setFrameShape(QFrame::NoFrame);
    if (const TResourceModule* module = ResourceModule()) FGrid->SetImages(&module->ImageListButtons);
    // Each row takes 32 pixels plus two grid lines. With a line width of 1 the height is 34 × 7 =
    // 238, so all rows show without the grid scrolling.
    FGrid->setFixedSize(FGrid->TotalGridWidth() + 4, (32 + 2 * FGrid->GridLineWidth()) * kRuleRows);
    // Column 0 draws the image whose index FillGrid stores as text in the cell. The text is
    // cleared so the number itself is not drawn.
    FGrid->OnGetCellParam = [](TExGrid* grid, int col, int row, TCellParam& p) {
        if (col == 0) {
            p.DrawStyle = cdsImage;
            p.ImageIndex = grid->Cells(0, row).toInt();
            p.Alignment = Qt::AlignHCenter;
            p.Text.clear();
        } else if (col == 2) {
            p.Alignment = Qt::AlignHCenter;
        }
    };
    calcLayout->addWidget(FGrid);
    layout->addWidget(calcPanel);
    layout->addWidget(ButtonPanel(box, "PanelCalcSettingTool", FSettingButton, "FSettingButton"));
    FSettingButton->OnClick = [this] { EditCalcSetting(); };
    layout->addStretch(1);
    FSCBoxMain->setWidget(box);
    FContentLayout->addWidget(FSCBoxMain, 1);
    // The screen's content panel lives in the main window's work area.
    new TResizeWatch(FPanelChildMain, [this] { PlaceLeftMargins(); });
}

void TFormCompany::RefreshData() {
    TFormCustomChild::RefreshData();
    TAppData* data = AppData();
    // Without AppData a default company is shown, so the labels fall back to the fixed captions
    // around empty fields.
    const TCompany company = data ? data->Company() : TCompany();
    FLabelName->setText(Q(company.Name));
    FLabelInfo->setText(QStringList{"所在地", Q("〒 " + company.PostNo), Q(company.Address1 + " " + company.Address2),
                                    Q("TEL:" + company.Tel)}
                            .join('\n'));
    // The margins are also set on each refresh, not only on resize, so they are right before the
    // panel's next resize.
    PlaceLeftMargins();
    FillGrid();
}

void TFormCompany::FillGrid() {
    const int icons[kRuleRows] = {iiDay, iiDay, iiMonth, iiDay, iiMonth, iiClock, iiMonth};
    const char* const labels[kRuleRows] = {"週の起点となる曜日",      "法定休日とする曜日", "会計期間の開始月",
                                           "給与計算の締め日",        "給与計算時の表示月", "所定労働時間",
                                           "法定月残業時間を超えた時"};
    const QStringList values = CompanyRuleTexts(ActiveCalcSetting());
    for (int r = 0; r < kRuleRows; ++r) {
        FGrid->SetCells(0, r, QString::number(icons[r]));
        FGrid->SetCells(1, r, labels[r]);
        FGrid->SetCells(2, r, values[r]);
    }
}

// The name and the scroll box start a fifth of the screen's width in from the left.
void TFormCompany::PlaceLeftMargins() {
    // A panel 1000 pixels wide gives a left margin of 200 for both the name and the scroll
    // content.
    const int left = FPanelChildMain->width() / 5;
    FLabelName->setContentsMargins(left, 0, 0, 0);
    FBoxLayout->setContentsMargins(left, 0, 16, 16);
}

void TFormCompany::EditCompany() {
    TAppData* data = AppData();
    if (!data) return;
    // The editor works on a copy; the shared company takes it only once it is saved.
    TCompany edited;
    edited.Assign(data->Company());
    auto* editor = Screens().Get<TCompanyEditor>();
    editor->SetCompany(&edited);
    editor->SetTitle("会社情報");
    if (!editor->Execute()) return;
    // A negative result is a failed save: the error is shown, and the shared company and the
    // screen stay as they were.
    if (data->SaveCompany(edited) < 0) {
        ShowErrorMessage(this, Q(data->LastError()));
        return;
    }
    data->Company().Assign(edited);
    RefreshData();
    DoDataChange();
}

void TFormCompany::EditCalcSetting() {
    // The leading :: calls the free function from the rule actions, not this member. A false
    // return means nothing changed, so there is no refresh.
    if (!::EditCalcSetting(this, csmCompany)) return;
    RefreshData();
    DoDataChange();
}
