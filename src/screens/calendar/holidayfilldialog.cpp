/*
 * Builds the dialog's options (two exclusive radio buttons and a checkbox) and a four-column grid
 * of planned changes. SetPlan stores what the plan is made from, RefreshData sets the title and
 * draws the first plan, and every toggle of an option reruns PlanPublicHolidays and refills the
 * count label and the grid. The stored days and the rule set are only pointed to, never copied or
 * freed. Validate refuses OK while the plan changes no day, so a caller only ever receives a
 * non-empty Changes().
 */
#include "screens/calendar/holidayfilldialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/qtext.h"
#include "controls/exgrid.h"

namespace {

QString KindText(TBusinessKind kind) {
    return Q(BusinessKindText(kind));
}

// What the change does to the business kind, and what else the day had.
QString KindChangeText(const THolidayChange& c) {
    // When the kind stays the same (for example with "変更しない"), only the name changes, so the kind
    // is shown once with "（変更なし）" instead of an arrow.
    if (c.Before.BusinessKind == c.After.BusinessKind) return KindText(c.After.BusinessKind) + "（変更なし）";
    return KindText(c.Before.BusinessKind) + " → " + KindText(c.After.BusinessKind);
}

QString NoteText(const THolidayChange& c) {
    // The note is only for days already stored; it also names a stored, non-empty name that the
    // holiday replaces, e.g. stored name A and holiday name B give "入力済みの日（名称 A を変更）".
    QString note = c.Stored ? "入力済みの日" : "";
    if (c.Stored && !c.Before.Name.empty() && c.Before.Name != c.After.Name)
        note += "（名称 " + Q(c.Before.Name) + " を変更）";
    return note;
}

} // namespace

THolidayFillDialog::THolidayFillDialog(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("HolidayFillDialog");
}

// The holidays are moved in; the stored days and the setting stay as pointers, so a null stored
// map is planned as if no day were stored.
void THolidayFillDialog::SetPlan(const QString& caption, std::vector<TPublicHoliday> holidays,
                                 const std::map<int, std::unique_ptr<TCalendarItem>>* stored,
                                 const TCalcSetting* setting) {
    FCaption = caption;
    FHolidays = std::move(holidays);
    FStored = stored;
    FSetting = setting;
}

void THolidayFillDialog::InitEditor() {
    SetIconPicture("MAIN_CALENDAR");
    QWidget* area = EditorArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(10);

    auto* group = new QGroupBox("祝日の営業種別", area);
    group->setObjectName("GroupBusinessKind");
    auto* groupLayout = new QVBoxLayout(group);
    RadioScheduled = new QRadioButton("所定休日にする", group);
    RadioScheduled->setObjectName("RadioScheduled");
    RadioUnchanged = new QRadioButton("変更しない（祝日の名称だけを設定）", group);
    RadioUnchanged->setObjectName("RadioUnchanged");
    CBoxIncludeEntered = new QCheckBox("入力済みの日も所定休日にする", group);
    CBoxIncludeEntered->setObjectName("CBoxIncludeEntered");
    // The group keeps the two radios exclusive; the checkbox stays outside it and is only indented
    // under RadioScheduled.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(RadioScheduled);
    kinds->addButton(RadioUnchanged);
    // Checked before the toggled connections below exist, so this initial check does not run
    // UpdatePlan before LabelCount and FChangeGrid are created.
    RadioScheduled->setChecked(true);
    groupLayout->addWidget(RadioScheduled);
    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(24, 0, 0, 0);
    indented->addWidget(CBoxIncludeEntered);
    groupLayout->addLayout(indented);
    groupLayout->addWidget(RadioUnchanged);
    auto* note = new QLabel("法定休日の日は法定休日のままです。", group);
    groupLayout->addWidget(note);
    layout->addWidget(group);
    // Any change of an option replans at once; switching radios toggles both buttons, so the plan
    // is rebuilt twice with the same result.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(RadioScheduled), static_cast<QAbstractButton*>(RadioUnchanged),
          static_cast<QAbstractButton*>(CBoxIncludeEntered)})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdatePlan(); });

    LabelCount = new QLabel(area);
    LabelCount->setObjectName("LabelCount");
    layout->addWidget(LabelCount);
    FChangeGrid = new TExGrid(area);
    FChangeGrid->setObjectName("FChangeGrid");
    FChangeGrid->SetColCount(4);
    FChangeGrid->SetFixedCols(0);
    FChangeGrid->SetFixedRows(1);
    FChangeGrid->SetRowSelect(true);
    FChangeGrid->SetHideSelection(true);
    FChangeGrid->SetDefaultRowHeight(24);
    // The four widths add up to 710, which fits within the grid's minimum width of 730.
    const int widths[] = {150, 150, 190, 220};
    const char* captions[] = {"日付", "祝日名", "営業種別", "備考"};
    for (int c = 0; c < 4; ++c) {
        FChangeGrid->SetColWidths(c, widths[c]);
        FChangeGrid->SetCells(c, 0, captions[c]);
    }
    FChangeGrid->setMinimumSize(730, 300);
    layout->addWidget(FChangeGrid, 1);
}

THolidayFillOptions THolidayFillDialog::Options() const {
    THolidayFillOptions options;
    options.MakeScheduledHoliday = RadioScheduled->isChecked();
    options.IncludeEnteredDays = CBoxIncludeEntered->isChecked();
    return options;
}

void THolidayFillDialog::RefreshData() {
    TCustomEditor::RefreshData();
    SetTitle(FCaption + "の祝日を設定");
    UpdatePlan();
}

void THolidayFillDialog::UpdatePlan() {
    // Entered days can only be made 所定休日 when that kind is chosen, so the checkbox is disabled
    // under "変更しない".
    CBoxIncludeEntered->setEnabled(RadioScheduled->isChecked());
    // A static empty map stands in when no stored days were given, so PlanPublicHolidays always
    // gets a map reference.
    static const std::map<int, std::unique_ptr<TCalendarItem>> none;
    FChanges = PlanPublicHolidays(FHolidays, FStored ? *FStored : none, SettingOr(FSetting), Options());
    // E.g. 16 holidays of which 3 change gives "祝日16日のうち、次の3日を変更します。"; no change gives the
    // "すべて設定済み" text.
    LabelCount->setText(
        FChanges.empty()
            ? QString("祝日%1日はすべて設定済みです。変更する日はありません。").arg(FHolidays.size())
            : QString("祝日%1日のうち、次の%2日を変更します。").arg(FHolidays.size()).arg(FChanges.size()));
    FChangeGrid->Clear();
    // One header row plus one row per change, but never fewer than 2, so the fixed header keeps a
    // body row below it: 3 changes give 4 rows, none gives 2.
    FChangeGrid->SetRowCount(std::max<int>(2, int(FChanges.size()) + 1));
    int row = 1;
    for (const THolidayChange& c : FChanges) {
        FChangeGrid->SetCells(0, row, Q(FormatDateTime("yyyy年M月d日(ddd)", c.After.Date)));
        FChangeGrid->SetCells(1, row, Q(c.After.Name));
        FChangeGrid->SetCells(2, row, KindChangeText(c));
        FChangeGrid->SetCells(3, row, NoteText(c));
        ++row;
    }
}

bool THolidayFillDialog::Validate() {
    // Throwing with the message, rather than returning false, refuses OK when the plan is empty.
    if (FChanges.empty()) throw std::runtime_error("変更する日はありません");
    return true;
}
