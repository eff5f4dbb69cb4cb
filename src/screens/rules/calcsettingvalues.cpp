// The settings editor's values: filling the controls, checking them, taking them into the working copy, the
// withholding edition and insurance rate choices, and the read-only table grids.

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

#include "app/qtext.h"
#include "app/questions.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "domain/taxeditions.h"
#include "screens/rules/calcsettingeditor.h"
#include "screens/rules/driverlimitssheet.h"
#include "screens/rules/insurancesheet.h"

namespace {

const char* const kLegalWarning =
    "法律で定められている設定を変更しようとしています。\r\n"
    "これらを変更すると計算結果に重大な不具合が出る場合があります。\r\n本当に変更しますか?";
// The longest scheduled day, and the latest clock hour a late-night time may name (counted from the start of
// the previous day).
constexpr int kMinutesPerDay = 24 * 60;
constexpr int kLatestClockHour = 48;

// An amount of a range; 0 (the lower bound of the first range, the upper bound of the open one) shows empty.
QString Bound(int value) {
    // Used only by RefreshGrid, for the first two columns of each range row.
    return Q(FormatFloat(",#", value));
}

// Every rate box shows two decimals; FillBoxes records this text, so a box left untouched keeps
// the stored rate even when it has more decimals than shown.
QString Rate(double value) {
    return Q(FormatFloat("0.00", value));
}

// Maps a 1-based stored value onto the combo's 0-based index. A value outside 1..count leaves no
// selection (-1); Validate rejects that for the basic sheet's combos, and ApplyData keeps the
// stored resident tax month.
void SelectIndex(QComboBox* combo, int value, int count) {
    combo->setCurrentIndex(value >= 1 && value <= count ? value - 1 : -1);
}

} // namespace

// FOriginal is kept as a pointer, so the caller's setting must outlive the editor. All edits go to
// the FSetting copy, while FOriginal stays the reference that ConfirmLegalChange compares against.
void TCalcSettingEditor::SetSetting(const TCalcSetting& setting) {
    FOriginal = &setting;
    FSetting.Assign(setting);
}

// Rebuilds a grid from two header rows plus one row per range, with at least one body row so an
// empty table still shows a blank row. The deduction kind labels its formula with "(A)" and "0.#",
// the tax kind with "(B)" and "0.000".
void RefreshGrid(const TCalcTable& table, TExGrid* grid, TCalcTableKind kind) {
    const bool deduction = kind == ctkIncomeTaxDeduction;
    grid->Clear(false);
    grid->SetRowCount(2 + std::max<int>(1, int(table.size())));
    const QStringList top =
        deduction ? QStringList{"社会保険料等", "控除後金額(A)", ""} : QStringList{"課税給与", "所得金額(B)", ""};
    const QStringList second{"以上", "以下", deduction ? "給与所得控除の額" : "税額の算式"};
    for (int c = 0; c < 3; ++c) {
        grid->SetCells(c, 0, top[c]);
        grid->SetCells(c, 1, second[c]);
    }
    int row = 2;
    for (const auto& [range, calc] : table) { // ordered by lower bound
        grid->SetCells(0, row, Bound(range.MinValue));
        grid->SetCells(1, row, Bound(range.MaxValue));
        grid->SetCells(2, row, Q(deduction ? calc.GetCalcCaption("(A)", "0.#") : calc.GetCalcCaption("(B)", "0.000")));
        ++row;
    }
}

// ---------------------------------------------------------------------------------------------
// Filling the controls

void TCalcSettingEditor::RefreshData() {
    TCustomEditor::RefreshData();
    // With no setting given, the main page is disabled and none of the controls are filled.
    FPageMain->setEnabled(FOriginal != nullptr);
    if (!FOriginal) return;
    const TCalcSetting& s = FSetting;
    SelectIndex(FComboStartOfWeek, s.StartOfWeek, 7);
    SelectIndex(FComboLegalHoliday, s.LegalHoliday, 7);
    SelectIndex(FComboBeginningOfPeriod, s.BeginningOfPeriod, 12);
    // A setting without a closing day selects index 30, so ApplyData later stores 31 as
    // ClosingDay.
    FComboClosingDay->setCurrentIndex(s.HasClosingDay() ? s.ClosingDay - 1 : 30);
    SelectIndex(FComboResidentTaxAdjustMonth, s.ResidentTaxAdjustMonth, 12);
    FComboEmploymentInsuranceRounding->setCurrentIndex(int(s.EmploymentInsuranceRounding));
    // Must run before ShowEditionChoice, which reads the basic deduction box back through IntOf
    // and so needs the box's shown text recorded.
    FillBoxes();
    FCBoxEnabledLegalOverMinutesPerMonth->setChecked(s.EnabledLegalOverMinutesPerMonth);
    FCBoxAdjustSalaryMonth->setChecked(s.AdjustSalaryMonth);
    FCBoxIncludeHolidayToOverMinimum->setChecked(s.IncludeHolidayToOverMinimum);
    // Index 0 is the entry that picks nothing; ChooseInsuranceYear only acts on indexes from 1.
    FComboEmploymentInsuranceYear->setCurrentIndex(0);
    UpdateMonthPremiumBoxes();
    RefreshGrids();
    ShowEditionChoice();
    FSheetInsurance->Load(s.SocialInsurance);
    FSheetDriver->Load(s.DriverLimits, s.DriverAgreement);
    FPageIncomeTax->setCurrentIndex(0);
    // The whole page of the mode stays readable on a small screen, where a dialog is otherwise fitted into it.
    setMinimumSize(0, 0);
    // The minimum is first cleared, then every layout from the main page upwards is invalidated
    // and the top layout activated, so the new minimum is taken from the size hint of the current
    // content.
    for (QWidget* w = FPageMain; w; w = w->parentWidget()) {
        w->updateGeometry();
        if (w->layout()) w->layout()->invalidate();
    }
    layout()->activate();
    setMinimumSize(sizeHint());
    // Focus goes to the first input of the sheet the mode edits; any other mode starts at the week
    // start combo.
    QWidget* first = FMode == csmLegal       ? static_cast<QWidget*>(FEBoxLegalMinutesPerDay)
                     : FMode == csmTax       ? static_cast<QWidget*>(FComboResidentTaxAdjustMonth)
                     : FMode == csmInsurance ? FSheetInsurance->FirstInput()
                     : FMode == csmDriver    ? FSheetDriver->FirstInput()
                                             : static_cast<QWidget*>(FComboStartOfWeek);
    first->setFocus();
}

// Clearing FShown makes every box count as unchanged right after a refresh; a box not set here
// never counts as unchanged, so its text is always parsed.
void TCalcSettingEditor::FillBoxes() {
    const TCalcSetting& s = FSetting;
    FShown.clear();
    SetBox(FEBoxRegularHour, Q(MinutesToHourText(s.RegularMinutes, false)));
    SetBox(FEBoxAbsenceRate, Rate(s.AbsenceRate));
    SetBox(FEBoxLateComingRate, Rate(s.LateComingRate));
    SetBox(FEBoxLeaveEarlyRate, Rate(s.LeaveEarlyRate));
    SetBox(FEBoxLegalMinutesPerDay, Q(MinutesToHourText(s.LegalMinutesPerDay(), false)));
    SetBox(FEBoxLegalMinutesPerWeek, Q(MinutesToHourText(s.LegalMinutesPerWeek(), false)));
    SetBox(FEBoxLegalOverMinutesPerMonth, Q(MinutesToHourText(s.LegalOverMinutesPerMonth(), false)));
    // Only the hour is shown; ApplyData keeps the stored minutes as long as this text stays as
    // shown.
    SetBox(FEBoxMidnightStart, QString::number(s.MidnightStart.Hour));
    SetBox(FEBoxMidnightEndFromYesterday, QString::number(s.MidnightEndFromYesterday.Hour));
    SetBox(FEBoxMidnightEnd, QString::number(s.MidnightEnd.Hour));
    // The month rate shows the stored rate also while the month premium is off.
    SetBox(FEBoxRateOverDay, Rate(s.StoredPayRate(wtkOverDay)));
    SetBox(FEBoxRateOverWeek, Rate(s.StoredPayRate(wtkOverWeek)));
    SetBox(FEBoxRateOverMonth, Rate(s.StoredPayRate(wtkOverMonth)));
    SetBox(FEBoxRateLegalHoliday, Rate(s.StoredPayRate(wtkLegalHoliday)));
    SetBox(FEBoxRateMidnight, Rate(s.StoredPayRate(wtkMidnight)));
    SetBox(FEBoxEmploymentInsuranceRate, Q(FormatFloat("0.000#", s.EmploymentInsuranceRate)));
    SetBox(FEBoxBaseDeduction, QString::number(s.BaseDeduction));
    SetBox(FEBoxSpouseDeduction, QString::number(s.SpouseDeduction));
    SetBox(FEBoxDependentDeduction, QString::number(s.DependentDeduction));
}

void TCalcSettingEditor::SetBox(QLineEdit* box, const QString& text) {
    box->setText(text);
    // The text is remembered exactly as set, so Unchanged can tell later whether the user edited
    // the box.
    FShown[box] = text;
}

void TCalcSettingEditor::UpdateMonthPremiumBoxes() {
    // While the month premium is off, both boxes are disabled, so Validate skips them; their text
    // stays as shown, and ApplyData then keeps the stored values.
    const bool on = FCBoxEnabledLegalOverMinutesPerMonth->isChecked();
    FEBoxLegalOverMinutesPerMonth->setEnabled(on);
    FEBoxRateOverMonth->setEnabled(on);
}

// Both grids are redrawn from FSetting, so they follow an edition chosen through ChooseEdition at
// once.
void TCalcSettingEditor::RefreshGrids() {
    RefreshGrid(FSetting.IncomeTaxDeductionTable, FGridIncomeTaxDeduction1, ctkIncomeTaxDeduction);
    RefreshGrid(FSetting.IncomeTaxTable, FGridIncomeTax, ctkIncomeTax);
}

// The editions to choose from, the one the tables and the basic deduction box hold selected; tables of no
// edition show as one more entry.
void TCalcSettingEditor::ShowEditionChoice() {
    if (!FComboWithholdingEdition) return;
    // The blocker keeps clear, addItem and setCurrentIndex from emitting the combo's signals, so
    // refilling it does not count as a choice.
    QSignalBlocker block(FComboWithholdingEdition);
    FComboWithholdingEdition->clear();
    // WithholdingEditionOf judges a blank setting that carries only the two tables and the basic
    // deduction. The deduction comes from the box if it was edited into a valid amount, otherwise
    // from FSetting.
    TCalcSetting shown;
    shown.IncomeTaxDeductionTable = FSetting.IncomeTaxDeductionTable;
    shown.IncomeTaxTable = FSetting.IncomeTaxTable;
    shown.BaseDeduction = IntOf(FEBoxBaseDeduction, FSetting.BaseDeduction);
    const auto& editions = WithholdingEditions();
    for (const TWithholdingEdition& e : editions)
        FComboWithholdingEdition->addItem(Q(e.Name));
    const TWithholdingEdition* held = WithholdingEditionOf(shown);
    if (held) {
        // The returned pointer lies inside the editions vector, so its distance from data() is the
        // combo index, matching the order the names were added in.
        FComboWithholdingEdition->setCurrentIndex(int(held - editions.data()));
        return;
    }
    // This entry's index lies past the editions, so choosing it does nothing in ChooseEdition.
    FComboWithholdingEdition->addItem("独自の表");
    FComboWithholdingEdition->setCurrentIndex(FComboWithholdingEdition->count() - 1);
}

void TCalcSettingEditor::ChooseEdition(int index) {
    const auto& editions = WithholdingEditions();
    // Negative indexes and the extra entry for tables of no edition are ignored.
    if (index < 0 || index >= int(editions.size())) return;
    // ApplyTo rewrites the working copy at once, before any Validate; the box and the grids are
    // then refreshed from it.
    editions[size_t(index)].ApplyTo(FSetting);
    FEBoxBaseDeduction->setText(QString::number(FSetting.BaseDeduction)); // shows the choice again
    RefreshGrids();
    ShowEditionChoice();
}

void TCalcSettingEditor::ChooseInsuranceYear(int index) {
    const auto& rates = EmploymentInsuranceRates();
    // Index 0 and any index past the list leave the rate box as it is; index n picks rates[n-1].
    if (index >= 1 && index <= int(rates.size()))
        FEBoxEmploymentInsuranceRate->setText(Q(FormatFloat("0.000#", rates[size_t(index - 1)].Rate)));
    // Resetting to 0 makes the combo a one-shot picker: it never keeps a selection, and the same
    // year can be picked again.
    FComboEmploymentInsuranceYear->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------------------------
// Checking

void TCalcSettingEditor::CreateChecks() {
    // Each entry ties a box to a number kind and to the message thrown when its text fails.
    // Validate runs the checks in this order, so the first failing box is the one reported.
    FChecks = {
        {FEBoxRegularHour, nkScheduledHours, "所定労働時間の入力が不正です"},
        {FEBoxAbsenceRate, nkRate, "欠勤の単価比率が不正です"},
        {FEBoxLateComingRate, nkRate, "遅刻の単価比率が不正です"},
        {FEBoxLeaveEarlyRate, nkRate, "早退の単価比率が不正です"},
        {FEBoxLegalMinutesPerDay, nkHours, "法定日労働時間の入力が不正です"},
        {FEBoxLegalMinutesPerWeek, nkHours, "法定週労働時間の入力が不正です"},
        {FEBoxLegalOverMinutesPerMonth, nkHours, "法定月時間外労働時間の入力が不正です"},
        {FEBoxMidnightStart, nkClockHour, "深夜労働になる時刻の入力が不正です"},
        {FEBoxMidnightEndFromYesterday, nkClockHour, "前日から続く深夜早朝労働が終了する時刻の入力が不正です"},
        {FEBoxMidnightEnd, nkClockHour, "前日から続かない深夜早朝労働が終了する時刻の入力が不正です"},
        {FEBoxRateOverDay, nkRate, "通常残業の割増率が不正です"},
        {FEBoxRateOverWeek, nkRate, "週労働時間超過の割増率が不正です"},
        {FEBoxRateOverMonth, nkRate, "月時間外労働時間の割増率が不正です"},
        {FEBoxRateLegalHoliday, nkRate, "法定休日の割増率が不正です"},
        {FEBoxRateMidnight, nkRate, "深夜早朝の割増率が不正です"},
        {FEBoxEmploymentInsuranceRate, nkInsuranceRate, "標準の雇用保険料率が不正です"},
        {FEBoxBaseDeduction, nkYen, "基礎控除額の入力が不正です"},
        {FEBoxSpouseDeduction, nkYen, "配偶者控除額の入力が不正です"},
        {FEBoxDependentDeduction, nkYen, "扶養控除額の入力が不正です"},
    };
}

void TCalcSettingEditor::CheckNumber(const TNumberCheck& check) {
    // Surrounding spaces are ignored for every kind.
    const std::string text = check.Box->text().trimmed().toStdString();
    double number = 0;
    int whole = 0;
    bool ok = false;
    switch (check.Kind) {
    case nkScheduledHours: {
        const int minutes = HourTextToMinutes(text, false);
        // The text must parse as a number, and its converted minutes must lie strictly between 0
        // and kMinutesPerDay.
        ok = TryStrToFloat(text, number) && minutes > 0 && minutes < kMinutesPerDay;
        break;
    }
    case nkHours:
        ok = IsNonNegativeNumberText(text);
        break;
    case nkClockHour:
        // Needs an integer from 0 to kLatestClockHour inclusive, so a fraction such as "22.5"
        // fails.
        ok = TryStrToInt(text, whole) && whole >= 0 && whole <= kLatestClockHour;
        break;
    case nkRate:
        ok = TryStrToFloat(text, number) && number >= 0;
        break;
    case nkInsuranceRate:
        // Must stay strictly below 1, unlike the premium rates, which only must not be negative.
        ok = TryStrToFloat(text, number) && number >= 0 && number < 1;
        break;
    case nkYen:
        ok = TryStrToInt(text, whole) && whole >= 0;
        break;
    }
    if (ok) return;
    // On failure, the sheet holding the box is brought forward (the main page only in the full
    // mode, then the deduction tab) and the box is focused before the message is thrown to
    // Validate's caller.
    if (FMode == csmFull) FPageMain->setCurrentWidget(SheetOf(check.Box));
    if (FSheetIncomeTaxDeduction2->isAncestorOf(check.Box)) FPageIncomeTax->setCurrentWidget(FSheetIncomeTaxDeduction2);
    check.Box->setFocus();
    throw std::runtime_error(check.Message.toStdString());
}

bool TCalcSettingEditor::Validate() {
    // Without a setting nothing is checked or taken, and the editor reports itself not valid.
    if (!FOriginal) return false;
    // Each of the four combos needs a selection; a stored value outside its range (see
    // SelectIndex) arrives here as index -1.
    if (Takes(FSheetBasic)) {
        const std::pair<QComboBox*, const char*> combos[] = {
            {FComboStartOfWeek, "週の起点となる曜日の指定が不正です"},
            {FComboLegalHoliday, "法定休日とする曜日の指定が不正です"},
            {FComboBeginningOfPeriod, "会計期間の開始月の指定が不正です"},
            {FComboClosingDay, "給与計算の締め日の指定が不正です"},
        };
        for (const auto& [combo, message] : combos)
            if (combo->currentIndex() < 0) throw std::runtime_error(message);
    }
    // A box disabled with the month premium keeps its stored value and is not checked.
    for (const TNumberCheck& check : FChecks)
        if (Takes(SheetOf(check.Box)) && check.Box->isEnabled()) CheckNumber(check);
    if (Takes(FSheetInsurance)) {
        try {
            // Read throws on a bad entry; the focus goes to that entry and the same exception is
            // rethrown.
            FSetting.SocialInsurance = FSheetInsurance->Read();
        } catch (const std::exception&) {
            if (FMode == csmFull) FPageMain->setCurrentWidget(FSheetInsurance); // the fault where it is
            FSheetInsurance->FocusFault();
            throw;
        }
    }
    if (Takes(FSheetDriver)) {
        try {
            FSetting.DriverLimits = FSheetDriver->Read();
        } catch (const std::exception&) {
            if (FMode == csmFull) FPageMain->setCurrentWidget(FSheetDriver);
            FSheetDriver->FocusFault();
            throw;
        }
        FSetting.DriverAgreement = FSheetDriver->Agreement();
    }
    // ApplyData runs before the question, so the working copy holds the entered values even when
    // the answer is no.
    ApplyData();
    return ConfirmLegalChange();
}

// Choosing a withholding edition is itself the decision to use the law's tables; any other change of a value
// fixed by law asks first.
bool TCalcSettingEditor::ConfirmLegalChange() {
    // Expected is the original, plus the chosen edition when it differs from the original's. If
    // the only change is picking a new edition, FSetting matches expected and no question is
    // asked.
    TCalcSetting expected;
    expected.Assign(*FOriginal);
    const TWithholdingEdition* chosen = WithholdingEditionOf(FSetting);
    if (chosen && !chosen->IsHeldBy(*FOriginal)) chosen->ApplyTo(expected);
    if (FSetting.IsSameLegal(expected)) return true;
    return Ask(this, kLegalWarning, TQuestionKind::Warning);
}

// ---------------------------------------------------------------------------------------------
// Taking the values

bool TCalcSettingEditor::Unchanged(QLineEdit* box) const {
    const auto shown = FShown.find(box);
    // A box never set through SetBox counts as changed.
    return shown != FShown.end() && box->text() == shown->second;
}

double TCalcSettingEditor::RateOf(QLineEdit* box, double stored) const {
    double value = 0;
    // An unchanged, unreadable or negative text keeps the stored value, so the two-decimal display
    // never rounds a stored rate.
    if (Unchanged(box) || !TryStrToFloat(box->text().trimmed().toStdString(), value) || value < 0) return stored;
    return value;
}

int TCalcSettingEditor::HoursOf(QLineEdit* box, int storedMinutes) const {
    double hours = 0;
    const std::string text = box->text().trimmed().toStdString();
    if (Unchanged(box) || !TryStrToFloat(text, hours) || hours < 0) return storedMinutes;
    // The float parse only screens the text; the minutes themselves come from HourTextToMinutes.
    return HourTextToMinutes(text, false);
}

int TCalcSettingEditor::IntOf(QLineEdit* box, int stored) const {
    int value = 0;
    // Also used by ShowEditionChoice before any check has run, where an invalid text has to fall
    // back to the stored amount.
    if (Unchanged(box) || !TryStrToInt(box->text().trimmed().toStdString(), value) || value < 0) return stored;
    return value;
}

void TCalcSettingEditor::ApplyData() {
    TCalcSetting& s = FSetting;
    if (Takes(FSheetBasic)) {
        // Indexes are 0-based and the stored values 1-based; Validate has already refused an empty
        // selection on this sheet.
        s.StartOfWeek = FComboStartOfWeek->currentIndex() + 1;
        s.LegalHoliday = FComboLegalHoliday->currentIndex() + 1;
        s.BeginningOfPeriod = FComboBeginningOfPeriod->currentIndex() + 1;
        s.ClosingDay = FComboClosingDay->currentIndex() + 1;
        s.RegularMinutes = HoursOf(FEBoxRegularHour, s.RegularMinutes);
        s.EnabledLegalOverMinutesPerMonth = FCBoxEnabledLegalOverMinutesPerMonth->isChecked();
        s.AdjustSalaryMonth = FCBoxAdjustSalaryMonth->isChecked();
        s.IncludeHolidayToOverMinimum = FCBoxIncludeHolidayToOverMinimum->isChecked();
        s.AbsenceRate = RateOf(FEBoxAbsenceRate, s.AbsenceRate);
        s.LateComingRate = RateOf(FEBoxLateComingRate, s.LateComingRate);
        s.LeaveEarlyRate = RateOf(FEBoxLeaveEarlyRate, s.LeaveEarlyRate);
    }
    if (Takes(FSheetLegal)) {
        s.SetLegalMinutesPerDay(HoursOf(FEBoxLegalMinutesPerDay, s.LegalMinutesPerDay()));
        s.SetLegalMinutesPerWeek(HoursOf(FEBoxLegalMinutesPerWeek, s.LegalMinutesPerWeek()));
        s.SetLegalOverMinutesPerMonth(HoursOf(FEBoxLegalOverMinutesPerMonth, s.LegalOverMinutesPerMonth()));
        // A time whose hour box was not changed keeps its minutes.
        for (auto [box, time] : {std::pair{FEBoxMidnightStart, &s.MidnightStart},
                                 std::pair{FEBoxMidnightEndFromYesterday, &s.MidnightEndFromYesterday},
                                 std::pair{FEBoxMidnightEnd, &s.MidnightEnd}})
            if (!Unchanged(box)) *time = THMTime(std::min(IntOf(box, time->Hour), kLatestClockHour), 0);
        // The normal and in-legal overtime rates are always stored as 1.0, whatever they held.
        s.SetPayRate(wtkNormal, 1.0);
        s.SetPayRate(wtkOverInLegal, 1.0);
        s.SetPayRate(wtkOverDay, RateOf(FEBoxRateOverDay, s.StoredPayRate(wtkOverDay)));
        s.SetPayRate(wtkOverWeek, RateOf(FEBoxRateOverWeek, s.StoredPayRate(wtkOverWeek)));
        s.SetPayRate(wtkOverMonth, RateOf(FEBoxRateOverMonth, s.StoredPayRate(wtkOverMonth)));
        s.SetPayRate(wtkLegalHoliday, RateOf(FEBoxRateLegalHoliday, s.StoredPayRate(wtkLegalHoliday)));
        // Only an edited night rate is written, and then to both the midnight and the holiday
        // midnight kinds; when untouched, both keep their own stored rates.
        if (!Unchanged(FEBoxRateMidnight)) {
            const double night = RateOf(FEBoxRateMidnight, s.StoredPayRate(wtkMidnight));
            s.SetPayRate(wtkMidnight, night);
            s.SetPayRate(wtkHolidayMidnight, night);
        }
    }
    if (Takes(FSheetTax)) {
        if (FComboResidentTaxAdjustMonth->currentIndex() >= 0)
            s.ResidentTaxAdjustMonth = FComboResidentTaxAdjustMonth->currentIndex() + 1;
        s.EmploymentInsuranceRate = RateOf(FEBoxEmploymentInsuranceRate, s.EmploymentInsuranceRate);
        s.EmploymentInsuranceRounding =
            FComboEmploymentInsuranceRounding->currentIndex() == irTruncate ? irTruncate : irHalfDown;
        s.BaseDeduction = IntOf(FEBoxBaseDeduction, s.BaseDeduction);
        s.SpouseDeduction = IntOf(FEBoxSpouseDeduction, s.SpouseDeduction);
        s.DependentDeduction = IntOf(FEBoxDependentDeduction, s.DependentDeduction);
    }
}
