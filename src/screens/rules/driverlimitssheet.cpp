/*
 * Builds the drivers' limits page from two row tables, one line edit per TDriverLimits field
 * reached through a member pointer, and keeps each box in FBoxes with its field, kind and caption.
 * Load fills the boxes, remembers the loaded limits and the text each box then showed. Read starts
 * from those loaded limits and parses only the boxes whose text differs, so an untouched figure
 * keeps its loaded value rather than passing through its text again. A refused box is kept in
 * FFault so that FocusFault can return to it after the page is shown again.
 */
#include "screens/rules/driverlimitssheet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/qtext.h"
#include "controls/imagebutton.h"
#include "domain/numfmt.h"
#include "domain/timerange.h"
#include "screens/rules/ruleinputs.h"

namespace {

// Keys an hours box accepts: digits and the decimal point. Count boxes take DigitKeys from the
// rule inputs instead.
const QString HourKeys = QStringLiteral("0123456789.");

// One input of the page. Field is the TDriverLimits member it edits; when Hours is set, that
// member holds minutes shown as hour text, otherwise it holds a plain count.
struct TRow {
    const char* Name;
    const char* Caption;
    const char* Unit;
    int TDriverLimits::*Field;
    bool Hours;
};

// Each array becomes one group box in the order listed. That is also the order of FBoxes, so the
// first day row is the page's first input.
const TRow DayRows[] = {
    {"EBoxDriverDayRestraint", "1日の拘束時間", "時間以内", &TDriverLimits::DayRestraint, true},
    {"EBoxDriverDayRestraintMax", "1日の拘束時間の上限", "時間", &TDriverLimits::DayRestraintMax, true},
    {"EBoxDriverLongDayRestraint", "長い拘束とする時間", "時間を超える日", &TDriverLimits::LongDayRestraint, true},
    {"EBoxDriverLongDaysPerWeek", "長い拘束の日の回数", "回まで（1週間）", &TDriverLimits::LongDaysPerWeek, false},
    {"EBoxDriverRestTarget", "休息期間の目標", "時間以上", &TDriverLimits::RestTarget, true},
    {"EBoxDriverRestMin", "休息期間の下限", "時間", &TDriverLimits::RestMin, true},
    {"EBoxDriverHolidayWorkDays", "法定休日の労働", "日に1回まで", &TDriverLimits::HolidayWorkDays, false},
};

const TRow PeriodRows[] = {
    {"EBoxDriverMonthRestraint", "1か月の拘束時間", "時間以内", &TDriverLimits::MonthRestraint, true},
    {"EBoxDriverMonthRestraintAgreement", "協定による1か月の拘束時間", "時間以内",
     &TDriverLimits::MonthRestraintAgreement, true},
    {"EBoxDriverAgreementMonths", "協定で延長できる月数", "か月まで（1年）", &TDriverLimits::AgreementMonths, false},
    {"EBoxDriverMonthsInRow", "連続して延長できる月数", "か月まで", &TDriverLimits::MonthsInRow, false},
    {"EBoxDriverYearRestraint", "1年の拘束時間", "時間以内", &TDriverLimits::YearRestraint, true},
    {"EBoxDriverYearRestraintAgreement", "協定による1年の拘束時間", "時間以内", &TDriverLimits::YearRestraintAgreement,
     true},
    {"EBoxDriverYearOvertime", "1年の時間外労働", "時間以内", &TDriverLimits::YearOvertime, true},
};

// Column 3 takes all extra width, so the caption, box and unit that AddRow places in columns 0 to
// 3 stay packed at the left.
QGridLayout* GroupLayout(QGroupBox* group) {
    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(8);
    layout->setColumnStretch(3, 1);
    return layout;
}

// Hour fields hold minutes and are shown as hour text; count fields are shown as plain integers.
QString FigureText(int value, bool hours) {
    return hours ? Q(MinutesToHourText(value, false)) : QString::number(value);
}

} // namespace

TDriverLimitsSheet::TDriverLimitsSheet(QWidget* parent) : QWidget(parent) {
    setObjectName("SheetDriver");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    auto* note = new QLabel("ドライバーの労働時間のチェックに使う基準です。初期値はトラック運転者の基準"
                            "（2024年4月から）です。バス・タクシーなどの基準に合わせて変更できます。",
                            this);
    note->setObjectName("LabelDriverNote");
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* groups = new QHBoxLayout;
    groups->setSpacing(12);
    // The generic lambda deduces rows as a reference to each fixed-size array, so the range-for
    // works over both tables.
    const auto addGroup = [&](const char* name, const char* title, const auto& rows) {
        auto* group = new QGroupBox(title, this);
        group->setObjectName(name);
        QGridLayout* form = GroupLayout(group);
        for (const TRow& r : rows) {
            QLineEdit* box = NumberBox(group, r.Name, r.Hours ? HourKeys : DigitKeys, 64);
            AddRow(form, r.Caption, box, r.Unit);
            FBoxes.push_back({box, r.Field, r.Hours, r.Caption});
        }
        // The empty stretch row below the last input keeps the rows at the top when the other
        // group is taller.
        form->setRowStretch(form->rowCount(), 1);
        groups->addWidget(group, 1);
    };
    addGroup("GroupDriverDay", "1日の拘束時間と休息期間", DayRows);
    addGroup("GroupDriverPeriod", "1か月・1年の拘束時間と時間外労働", PeriodRows);
    layout->addLayout(groups);

    FCBoxAgreement = new QCheckBox("1か月・1年の拘束時間の延長に関する労使協定がある", this);
    FCBoxAgreement->setObjectName("CBoxDriverAgreement");
    layout->addWidget(FCBoxAgreement);

    auto* tools = new QHBoxLayout;
    FButtonDefaults = EditButton(this, "ButtonDriverDefaults", "トラック運転者の基準に戻す", 240);
    // Only the box texts change; FLoaded and FShown stay as loaded, so Read parses every box whose
    // text now differs from what Load showed.
    FButtonDefaults->OnClick = [this] { Show(TDriverLimits()); };
    tools->addWidget(FButtonDefaults);
    tools->addStretch(1);
    layout->addLayout(tools);
    layout->addStretch(1);
}

void TDriverLimitsSheet::Load(const TDriverLimits& limits, bool agreement) {
    FLoaded = limits;
    Show(limits);
    // FShown is rebuilt after Show, so it records the texts exactly as formatted, which is what
    // Read compares against.
    FShown.clear();
    for (const TBox& b : FBoxes)
        FShown[b.Edit] = b.Edit->text();
    FCBoxAgreement->setChecked(agreement);
}

void TDriverLimitsSheet::Show(const TDriverLimits& limits) {
    for (const TBox& b : FBoxes)
        b.Edit->setText(FigureText(limits.*b.Field, b.Hours));
}

TDriverLimits TDriverLimitsSheet::Read() const {
    // Starting from FLoaded lets every skipped box keep its loaded value; FFault is cleared so a
    // stale fault is not focused again.
    TDriverLimits limits = FLoaded;
    FFault = nullptr;
    for (const TBox& b : FBoxes) {
        if (const auto shown = FShown.find(b.Edit); shown != FShown.end() && shown->second == b.Edit->text()) continue;
        const std::string text = b.Edit->text().trimmed().toStdString();
        double number = 0;
        int whole = 0;
        // An hours box must first parse as a number and is then converted to minutes; a count box
        // must parse as an integer. Unreadable text becomes 0, and any result of 0 or less is
        // refused, so every figure must be positive: "abc" and "0" both fail.
        const int value = b.Hours ? (TryStrToFloat(text, number) ? HourTextToMinutes(text, false) : 0)
                                  : (TryStrToInt(text, whole) ? whole : 0);
        if (value <= 0) {
            FFault = b.Edit;
            FocusFault();
            throw std::runtime_error((b.Caption + "の入力が不正です").toStdString());
        }
        limits.*b.Field = value;
    }
    // Once each box is valid on its own, CheckDriverLimits judges the figures together; its Field
    // member pointer names the box that gets the focus.
    const TDriverLimitFault fault = CheckDriverLimits(limits);
    if (fault.Field) {
        FFault = BoxOf(fault.Field).Edit;
        FocusFault();
        throw std::runtime_error(fault.Message);
    }
    return limits;
}

void TDriverLimitsSheet::FocusFault() const {
    if (FFault) FFault->setFocus();
}

bool TDriverLimitsSheet::Agreement() const {
    return FCBoxAgreement->isChecked();
}

QWidget* TDriverLimitsSheet::FirstInput() const {
    // FBoxes is filled in the constructor, so front() always exists here.
    return FBoxes.front().Edit;
}

const TDriverLimitsSheet::TBox& TDriverLimitsSheet::BoxOf(int TDriverLimits::*field) const {
    for (const TBox& b : FBoxes)
        if (b.Field == field) return b;
    // When the field has no box on the page, the first box is returned, so the focus still lands
    // on an input.
    return FBoxes.front();
}
