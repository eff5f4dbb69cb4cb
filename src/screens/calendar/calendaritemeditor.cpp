/*
 * Builds the calendar day editor and moves a TCalendarItem through it. RefreshData fills the
 * controls from the item, Validate checks them, and ApplyData writes them back; a failed check
 * throws a message. TRepeatCalendarItemEditor reuses the same controls for bulk input: it shows
 * the weekday panel and hides the holiday and memo rows. On apply, it turns the chosen weekday and
 * the view's period into a list of dates. RepeatRange gives that period: one pay month, or the
 * twelve pay months of a business year.
 */
#include "screens/calendar/calendaritemeditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "domain/timerange.h"

namespace {

const char* const HolidayNames[] = {"元日",     "成人の日",     "建国記念の日", "天皇誕生日", "春分の日",
                                    "昭和の日", "憲法記念日",   "みどりの日",   "こどもの日", "振替休日",
                                    "海の日",   "スポーツの日", "山の日",       "敬老の日",   "秋分の日",
                                    "文化の日", "勤労感謝の日", "振替休日"};

// A row of controls with a caption of a fixed width at its left.
QWidget* CaptionedRow(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> controls) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, row);
    // 110 pixels, the same as the holiday check box, so every row's controls start in one column.
    label->setMinimumWidth(110);
    layout->addWidget(label);
    for (QWidget* control : controls) {
        // The controls are reparented into the row, so they can be created without a parent.
        control->setParent(row);
        layout->addWidget(control);
    }
    layout->addStretch(1);
    return row;
}

} // namespace

TCalendarItemEditor::TCalendarItemEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("CalendarItemEditor");
}

// Gives -1 before the group exists or while no radio is checked, as for a leave kind.
int TCalendarItemEditor::BusinessKindIndex() const {
    return FKindGroup ? FKindGroup->checkedId() : -1;
}

void TCalendarItemEditor::InitEditor() {
    SetIconPicture("MAIN_CALENDAR");
    QWidget* area = EditorArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(12);

    PanelRepeat = new QWidget(area);
    PanelRepeat->setObjectName("PanelRepeat");
    auto* repeat = new QHBoxLayout(PanelRepeat);
    repeat->setContentsMargins(0, 0, 0, 0);
    repeat->setSpacing(8);
    LabelRepeat1 = new QLabel(PanelRepeat);
    LabelRepeat1->setObjectName("LabelRepeat1");
    ComboDayOfWeek = new QComboBox(PanelRepeat);
    ComboDayOfWeek->setObjectName("ComboDayOfWeek");
    // Weekdays 1 to 7 sit at indexes 0 to 6; RefreshData and the repeat ApplyData rely on index =
    // weekday - 1.
    for (int weekday = 1; weekday <= 7; ++weekday)
        ComboDayOfWeek->addItem("毎週 " + Q(LongDayName(weekday)));
    LabelRepeat2 = new QLabel(PanelRepeat);
    LabelRepeat2->setObjectName("LabelRepeat2");
    repeat->addWidget(LabelRepeat1);
    repeat->addWidget(ComboDayOfWeek);
    repeat->addWidget(LabelRepeat2);
    repeat->addStretch(1);
    layout->addWidget(PanelRepeat);

    CBoxHoliday = new QCheckBox("祝日");
    CBoxHoliday->setObjectName("CBoxHoliday");
    // Tab skips the check box; it takes focus only from a click.
    CBoxHoliday->setFocusPolicy(Qt::ClickFocus);
    ComboName = new QComboBox;
    ComboName->setObjectName("ComboName");
    ComboName->setEditable(true);
    // Typed names stay as edit text and are not added to the list.
    ComboName->setInsertPolicy(QComboBox::NoInsert);
    ComboName->lineEdit()->setPlaceholderText("例)こどもの日");
    ComboName->setMinimumWidth(220);
    FRowHoliday = new QWidget(area);
    auto* holiday = new QHBoxLayout(FRowHoliday);
    holiday->setContentsMargins(0, 0, 0, 0);
    CBoxHoliday->setMinimumWidth(110);
    CBoxHoliday->setParent(FRowHoliday);
    ComboName->setParent(FRowHoliday);
    holiday->addWidget(CBoxHoliday);
    holiday->addWidget(ComboName);
    holiday->addStretch(1);
    layout->addWidget(FRowHoliday);
    connect(CBoxHoliday, &QCheckBox::toggled, this, [this] { CBoxHolidayClick(); });

    RadioBusinessKind = new QGroupBox("営業/休日", area);
    RadioBusinessKind->setObjectName("RadioBusinessKind");
    auto* kinds = new QHBoxLayout(RadioBusinessKind);
    FKindGroup = new QButtonGroup(this);
    // Each radio's id is its TBusinessKind value, so checkedId converts straight back in
    // ApplyData.
    for (int kind = bkNormal; kind <= bkScheduledHoliday; ++kind) {
        auto* radio = new QRadioButton(Q(BusinessKindText(kind)), RadioBusinessKind);
        radio->setObjectName(QString("RadioBusinessKind%1").arg(kind));
        FKindGroup->addButton(radio, kind);
        kinds->addWidget(radio);
    }
    layout->addWidget(RadioBusinessKind);

    EBoxRegularHour = new QLineEdit;
    EBoxRegularHour->setObjectName("EBoxRegularHour");
    EBoxRegularHour->setAlignment(Qt::AlignRight);
    EBoxRegularHour->setFixedWidth(90);
    EBoxRegularHour->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Only digits, the decimal point and the minus sign can be typed.
    EBoxRegularHour->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.\\-]*"), EBoxRegularHour));
    LabelHour = new QLabel("時間");
    LabelHour->setObjectName("LabelHour");
    FRowHour = CaptionedRow(area, "所定労働時間", {EBoxRegularHour, LabelHour});
    layout->addWidget(FRowHour);

    EBoxMemo = new QLineEdit;
    EBoxMemo->setObjectName("EBoxMemo");
    EBoxMemo->setMinimumWidth(320);
    FRowMemo = CaptionedRow(area, "備考", {EBoxMemo});
    layout->addWidget(FRowMemo);
    layout->addStretch(1);
    setMinimumWidth(600);
    SetupControls();
}

// The names are added after the controls exist; the repeat editor calls this first and then
// changes which rows are shown.
void TCalendarItemEditor::SetupControls() {
    PanelRepeat->hide();
    FRowMemo->show();
    for (const char* name : HolidayNames)
        ComboName->addItem(name);
}

void TCalendarItemEditor::CBoxHolidayClick() {
    ComboName->setVisible(CBoxHoliday->isChecked());
}

void TCalendarItemEditor::RefreshData() {
    TCustomEditor::RefreshData();
    const TCalendarItem* item = FCalendarItem;
    // Without an item, the controls are disabled, the hours row is hidden, and the title says no
    // date was given.
    CBoxHoliday->setEnabled(item);
    RadioBusinessKind->setEnabled(item);
    EBoxMemo->setEnabled(item);
    FRowHour->setVisible(item);
    if (!item) {
        SetTitle("日付が指定されていません");
        ComboName->hide();
        return;
    }
    SetTitle(Q(FormatDateTime("yyyy年M月d日(ddd)", item->Date)));
    CBoxHoliday->setChecked(item->DayKind != dkNormal);
    // Clearing the index first lets a name not in the list show as typed text.
    ComboName->setCurrentIndex(-1);
    ComboName->setEditText(Q(item->Name));
    // A kind without a radio item (a leave kind) leaves none chosen and is kept.
    FKindGroup->setExclusive(false);
    // Exclusivity is off while setting the states, because an exclusive group refuses to uncheck
    // its checked button.
    for (QAbstractButton* radio : FKindGroup->buttons())
        radio->setChecked(FKindGroup->id(radio) == item->BusinessKind);
    FKindGroup->setExclusive(true);
    EBoxRegularHour->setText(Q(MinutesToHourText(item->RegularMinutes, false)));
    EBoxMemo->setText(Q(item->Memo));
    // Called directly because toggled does not fire when the check state already matched the
    // item's.
    CBoxHolidayClick();
}

bool TCalendarItemEditor::Validate() {
    if (CBoxHoliday->isChecked() && ComboName->currentText().trimmed().isEmpty()) {
        ComboName->setFocus();
        throw std::runtime_error("祝日の名称を入力してください");
    }
    // The hours are checked only for a business day. The text must parse and lie strictly between
    // 0 and 24, so 8.5 passes while 24, 0 and an empty box fail.
    if (BusinessKindIndex() == bkNormal) {
        bool ok = false;
        const double hours = EBoxRegularHour->text().toDouble(&ok);
        if (!ok || hours <= 0 || hours >= 24) {
            EBoxRegularHour->setFocus();
            throw std::runtime_error("所定労働時間の入力が不正です");
        }
    }
    return true;
}

void TCalendarItemEditor::ApplyData() {
    if (!FCalendarItem) return;
    TCalendarItem& item = *FCalendarItem;
    if (CBoxHoliday->isChecked()) {
        item.DayKind = dkPublicHoliday;
        item.Name = ComboName->currentText().trimmed().toStdString();
    } else {
        item.DayKind = dkNormal;
        item.Name.clear();
    }
    // With no radio checked, the stored kind stays. The hours are written for every kind, though
    // they are checked only for business days.
    if (BusinessKindIndex() >= 0) item.BusinessKind = TBusinessKind(BusinessKindIndex());
    item.RegularMinutes = HourTextToMinutes(EBoxRegularHour->text().toStdString(), false);
    item.Memo = EBoxMemo->text().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Bulk input

TPeriod RepeatRange(TCalendarViewMode viewMode, int year, int month, const TCalcSetting& rule) {
    // Outside the year view, the range is the month's pay period. In the year view it runs from
    // the start of the first business month's period to the end of the period eleven months later,
    // with BeginningOfPeriod clamped to 1..12: with 4, year Y spans April of Y to March of Y + 1.
    if (viewMode != vmYear) return rule.PeriodOfMonth(year, month);
    const TDateTime first = EncodeDate(year, std::clamp(rule.BeginningOfPeriod, 1, 12), 1);
    const TDateTime last = IncMonth(first, 11);
    return {rule.PeriodOfMonth(YearOf(first), MonthOf(first)).Start,
            rule.PeriodOfMonth(YearOf(last), MonthOf(last)).End};
}

TRepeatCalendarItemEditor::TRepeatCalendarItemEditor(QWidget* parent) : TCalendarItemEditor(parent) {
    setObjectName("RepeatCalendarItemEditor");
}

void TRepeatCalendarItemEditor::SetupControls() {
    TCalendarItemEditor::SetupControls();
    // The base hides PanelRepeat and shows the memo row; this reverses both afterwards.
    PanelRepeat->show();
    FRowMemo->hide();
    // The bulk input sets the business kind and the hours only; the public holiday is a single day's entry.
    FRowHoliday->hide();
}

void TRepeatCalendarItemEditor::RefreshData() {
    TCalendarItemEditor::RefreshData();
    // Replaced below once an item is given; the weekday combo starts at the template date's
    // weekday.
    SetTitle("一括入力");
    const TCalendarItem* item = CalendarItem();
    if (!item) return;
    ComboDayOfWeek->setCurrentIndex(DayOfWeek(item->Date) - 1);
    const QString p = Q(FormatDateTime(ViewMode == vmYear ? "yyyy年" : "yyyy年M月", item->Date));
    SetTitle(p + " の一括入力");
    LabelRepeat1->setText(p + "の");
    LabelRepeat2->setText("を以下のように設定します");
}

void TRepeatCalendarItemEditor::ApplyData() {
    // The base writes the kind and hours into the template item first. The dates are rebuilt on
    // every apply: each day of the range whose weekday matches the chosen one.
    TCalendarItemEditor::ApplyData();
    if (Year <= 0) throw std::runtime_error("年の指定が不正です");
    if (ViewMode != vmYear && Month <= 0) throw std::runtime_error("月の指定が不正です");
    const TPeriod range = RepeatRange(ViewMode, Year, Month, ActiveCalcSetting());
    FStartDate = range.Start;
    FEndDate = range.End;
    FDays.clear();
    const int weekday = ComboDayOfWeek->currentIndex() + 1;
    for (TDateTime d = FStartDate; d <= FEndDate; d = d.AddDays(1))
        if (DayOfWeek(d) == weekday) FDays.push_back(d);
}
