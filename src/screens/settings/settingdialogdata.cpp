// The settings dialog's filling from the settings file and the colour style, its checks, the break list and the
// colours while it is open, and the writing of everything after OK.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/color.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "domain/salary.h"
#include "screens/link/linkcodebox.h"
#include "screens/settings/colorsquare.h"
#include "screens/settings/settingdialog.h"
#include "screens/timecards/timerangeedit.h"
#include "screens/timecards/timetext.h"
#include "store/appdata.h"

namespace fs = std::filesystem;

namespace {

// Every read and write in this file goes through here, so a missing settings file stops the dialog
// with a message instead of a null dereference.
TLocalSetting& Local() {
    TLocalSetting* local = LocalSetting();
    if (!local) throw std::runtime_error("設定ファイルが開かれていません");
    return *local;
}

// Pads both parts to two digits: 9 hours 5 minutes gives "09:05". The same text is written back
// into the break grid after each edit.
QString ClockText(THMTime t) {
    return QString("%1:%2").arg(t.Hour, 2, 10, QChar('0')).arg(t.Minutes, 2, 10, QChar('0'));
}

// A typed clock time ("930" is 9:30), or the fall-back when it does not read (refused before saving).
THMTime ClockOf(const QLineEdit* box, THMTime fallback) {
    int hours = 0, minutes = 0;
    if (!ReadTimeText(box->text().toStdString(), hours, minutes)) return fallback;
    return THMTime(hours, minutes);
}

// Surrounding spaces are ignored, so " 12 " gives 12. Empty or non-numeric text, such as "abc",
// gives the fall-back.
int NumberOf(const QLineEdit* box, int fallback) {
    bool ok = false;
    const int value = box->text().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// A stored index outside the list falls back to the first item. With three items, a stored 5 or -1
// both select index 0.
void SetIndex(QComboBox* combo, int index) {
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Filling

void TSettingDialog::RefreshData() {
    // Every control is set from the settings file, and the colour squares from the style. Nothing
    // is written until ApplyData.
    const TLocalSetting& s = Local();
    namespace K = LocalKeys;
    SetIndex(ComboHomeType, s.Read(K::General::HomeType));
    SetIndex(ComboCsvEncoding, s.Read(K::Export::CsvEncoding));
    CBoxConfirmExit->setChecked(s.Read(K::General::ConfirmExit));
    CBoxCloseEmployeeList->setChecked(s.Read(K::General::CloseEmployeeList));
    CBoxCloseDateList->setChecked(s.Read(K::General::CloseDateList));
    CBoxCloseMasterMenu->setChecked(s.Read(K::General::CloseMasterMenu));
    EBoxHomeTimeCardDays->setText(QString::number(s.Read(K::Home::TimeCardDays)));
    EBoxHomeSalaryMonths->setText(QString::number(s.Read(K::Home::SalaryMonths)));
    // Shows only the caption when no data file is open.
    LabelDatabase->setText("データ：" + (AppData() ? Q(AppData()->FileName()) : QString()));

    EBoxDateRange->setText(QString::number(s.Read(K::TimeCard::DateRange)));
    EBoxStartTime->setText(ClockText(s.Read(K::TimeCard::DefaultStartTime)));
    EBoxEndTime->setText(ClockText(s.Read(K::TimeCard::DefaultEndTime)));
    // The breaks are edited as this in-memory list. The grid is only a view of it, so the list
    // must be loaded before FillBreakGrid draws it.
    FDefaultBreaks = s.ReadDefaultBreaks();
    FillBreakGrid(0);
    SetIndex(ComboInputInitDate, s.Read(K::InputData::InitDate));
    CBoxShowZero->setChecked(s.Read(K::TimeCardList::ShowZero));

    EBoxSalaryTitle->setText(Q(s.Read(K::Salary::TitleInDialog)));
    CBoxSalaryPrintCopy->setChecked(s.Read(K::Salary::PrintCopy));
    EBoxSalaryCopyTitleAdd->setText(Q(s.Read(K::Salary::CopyTitleAdd)));
    EBoxOverMinimumName->setText(Q(s.Read(K::Salary::OverMinimumName)));
    SetIndex(ComboCutLineType, s.Read(K::Salary::CutLineType));
    CBoxPrintEmploymentInsuranceRate->setChecked(s.Read(K::Salary::PrintEmploymentInsuranceRate));
    CBoxOverTimeAndMinusPrintLast->setChecked(s.Read(K::Salary::OverTimeAndMinusPrintLast));
    CBoxPrintPenaltyMinus->setChecked(s.Read(K::Salary::PrintPenaltyMinus));
    CBoxSalaryShowSexuality->setChecked(s.Read(K::Salary::ShowSexuality));
    CBoxPrintSelectedSupplyOnly->setChecked(s.Read(K::Salary::PrintSelectedSupplyOnly));
    CBoxPrintSelectedDeductionOnly->setChecked(s.Read(K::Salary::PrintSelectedDeductionOnly));
    EBoxSalaryPrintMarginLeft->setText(QString::number(s.Read(K::Salary::PrintMarginLeft)));
    EBoxSalaryPrintMarginTop->setText(QString::number(s.Read(K::Salary::PrintMarginTop)));

    CBoxShowDetail->setChecked(s.Read(K::Calendar::ShowDetail));
    EBoxPaidHolidayAllowFutureDays->setText(QString::number(s.Read(K::PaidHoliday::AllowFutureDays)));
    EBoxPrintMarginLeft->setText(QString::number(s.Read(K::Print::MarginLeftInDialog)));
    EBoxPrintMarginTop->setText(QString::number(s.Read(K::Print::MarginTopInDialog)));
    EBoxPrintMarginRight->setText(QString::number(s.Read(K::Print::MarginRightInDialog)));
    EBoxPrintMarginBottom->setText(QString::number(s.Read(K::Print::MarginBottomInDialog)));

    FillColors();
    FillLink();
    FillImport();
    // Each opening starts on the first tab, whichever tab was left open last time.
    PageMain->setCurrentIndex(0);
    TCustomEditor::RefreshData();
}

// One table pairs each colour square with a member pointer into the style. FillColors reads
// through it and ApplyColors writes through it, so a colour added here travels both ways. The text
// colours of the two time-card squares are handled outside this list.
std::vector<std::pair<TColorSquare*, TColor TKestDriverStyle::*>> TSettingDialog::ColorFields() const {
    return {
        {ShapeSavedTimeCardBackColor, &TKestDriverStyle::FSavedTimeCardBackColor},
        {ShapeNewTimeCardBackColor, &TKestDriverStyle::FNewTimeCardBackColor},
        {ShapePaidHoliday, &TKestDriverStyle::FPaidHolidayBackColor},
        {ShapeSpecialHoliday, &TKestDriverStyle::FSpecialHolidayBackColor},
        {ShapeSubstituteHoliday, &TKestDriverStyle::FSubstituteHolidayBackColor},
        {ShapeAbsence, &TKestDriverStyle::FAbsenceBackColor},
        {ShapeLateEarlyTextColor, &TKestDriverStyle::FLateEarlyTextColor},
        {ShapeStoredDataTextColor, &TKestDriverStyle::FStoredDataTextColor},
        {ShapeSalaryDarkColor, &TKestDriverStyle::FSalaryDarkColor},
        {ShapeSalaryLightColor, &TKestDriverStyle::FSalaryLightColor},
        {ShapeLegalHoliday, &TKestDriverStyle::FCalendarLegalHolidayBackColor},
        {ShapeScheduledHoliday, &TKestDriverStyle::FCalendarScheduledHolidayBackColor},
    };
}

void TSettingDialog::FillColors() {
    const TKestDriverStyle* current = KestDriverStyle();
    // Works on a copy: without a live style, it builds one from the settings file's path. The
    // squares can be changed freely until ApplyData replaces the live style.
    const TKestDriverStyle style = current ? *current : TKestDriverStyle(Local().FileName().string());
    for (const auto& [square, field] : ColorFields())
        square->SetColor(ToQColor(style.*field));
    ShapeSavedTimeCardBackColor->SetTextColor(ToQColor(style.FSavedTimeCardTextColor));
    ShapeNewTimeCardBackColor->SetTextColor(ToQColor(style.FNewTimeCardTextColor));
}

void TSettingDialog::FillLink() {
    LinkCodeBox->Load(Local());
}

void TSettingDialog::FillImport() {
    const TLocalSetting& s = Local();
    namespace K = LocalKeys::Import;
    // The stored choice is shown, so that OK without changes keeps it.
    (s.Read(K::HomeLast) ? RadioImportHomeLast : RadioImportHomeSetting)->setChecked(true);
    (s.Read(K::MainLast) ? RadioImportMainLast : RadioImportMainSetting)->setChecked(true);
    SetIndex(ComboImportHomeTerm, s.Read(K::HomeTerm));
    SetIndex(ComboImportHomeDriver, s.Read(K::HomeDriver));
    SetIndex(ComboImportMainTerm, s.Read(K::MainTerm));
    SetIndex(ComboImportMainDriver, s.Read(K::MainDriver));
    // Run after the radios are set, so the combo boxes' visibility matches the stored choice from
    // the start.
    UpdateImportCombos();
}

// Hides each term combo's parent widget, not the combo alone, so its caption disappears with it.
// Only the "setting" choice shows them.
void TSettingDialog::UpdateImportCombos() {
    // The combo boxes with their captions.
    ComboImportHomeTerm->parentWidget()->setVisible(RadioImportHomeSetting->isChecked());
    ComboImportMainTerm->parentWidget()->setVisible(RadioImportMainSetting->isChecked());
}

// ---------------------------------------------------------------------------------------------
// Breaks

void TSettingDialog::FillBreakGrid(int currentRow) {
    // FFillingBreaks is raised only while this code writes the cells.
    FFillingBreaks = true;
    // At least one row is always shown, so an empty list still offers a blank row to type into
    // (see BreakCellEdited). Columns 1 and 3 hold the times and column 2 the separator.
    const int rows = std::max<int>(1, int(FDefaultBreaks.size()));
    FBreakGrid->SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const bool has = r < int(FDefaultBreaks.size());
        FBreakGrid->SetCells(1, r, has ? ClockText(FDefaultBreaks[size_t(r)].StartTime) : QString());
        FBreakGrid->SetCells(2, r, "～");
        FBreakGrid->SetCells(3, r, has ? ClockText(FDefaultBreaks[size_t(r)].EndTime) : QString());
    }
    FFillingBreaks = false;
    // Keeps the caret in a data column and clamps the row into range. Deleting the last of three
    // breaks (row 2) leaves two rows, so clamp(2, 0, 1) puts the caret on row 1.
    FBreakGrid->SetCell(std::max(1, FBreakGrid->Col()), std::clamp(currentRow, 0, rows - 1));
    FBreakGrid->Invalidate();
}

void TSettingDialog::AddBreak() {
    // The new break is a default range at the end of the list. The caret moves to its row so it
    // can be typed into.
    FDefaultBreaks.push_back(THMTimeRange());
    FillBreakGrid(int(FDefaultBreaks.size()) - 1);
}

void TSettingDialog::DeleteBreak() {
    const int row = FBreakGrid->Row();
    // The blank row shown for an empty list has no break behind it, so deleting there does
    // nothing.
    if (row < 0 || row >= int(FDefaultBreaks.size())) return;
    FDefaultBreaks.erase(FDefaultBreaks.begin() + row);
    FillBreakGrid(row);
}

// Edits outside the two time columns are ignored.
void TSettingDialog::BreakCellEdited(int col, int row) {
    if (row < 0 || (col != 1 && col != 3)) return;
    // Typing into the empty row shown when there is no break makes one.
    if (row >= int(FDefaultBreaks.size())) {
        // Only the row just past the list's end can create a break, and only with some text. On an
        // empty list, typing "930" into row 0 appends a break, and the parse below sets its start
        // to 9:30.
        if (row > int(FDefaultBreaks.size()) || FBreakGrid->Cells(col, row).isEmpty()) return;
        FDefaultBreaks.push_back(THMTimeRange());
    }
    int hours = 0, minutes = 0;
    const QString text = FBreakGrid->Cells(col, row).trimmed();
    // Taken as a reference after any push_back, so it stays valid while the time is stored.
    THMTimeRange& range = FDefaultBreaks[size_t(row)];
    THMTime time = col == 1 ? range.StartTime : range.EndTime;
    // An emptied cell sets the default THMTime rather than being refused.
    if (text.isEmpty())
        time = THMTime();
    else if (ParseTimeText(text.toStdString(), hours, minutes))
        time = THMTime(hours, minutes);
    else
        // Refused with a word, never turned into 0:00: the time shown before stays.
        QTimer::singleShot(0, this, [this, text] {
            // singleShot(0) delays the warning until control is back in the event loop, so the
            // message box opens after this edit handler has returned.
            Inform(this, "「" + text + "」は時刻として読めません。9:30 や 930 のように入力してください",
                   TQuestionKind::Warning);
        });
    (col == 1 ? range.StartTime : range.EndTime) = time;
    FFillingBreaks = true;
    // The cell is rewritten from the stored value. A valid entry shows in normal form ("930"
    // becomes "09:30"), and a refused one shows the old time again.
    FBreakGrid->SetCells(col, row, ClockText(time));
    FFillingBreaks = false;
}

// ---------------------------------------------------------------------------------------------
// Colours

void TSettingDialog::PickColor(TColorSquare* square, bool textColor) {
    // The square's current colour is the picker's starting value, and the picker writes the choice
    // back into it.
    QColor color = textColor ? square->TextColor() : square->Color();
    // Nothing changes when no picker function is set or the picker is cancelled.
    if (!ChooseColor || !ChooseColor(color)) return;
    if (textColor)
        square->SetTextColor(color);
    else
        square->SetColor(color);
}

// ---------------------------------------------------------------------------------------------
// Checking and writing

bool TSettingDialog::Validate() {
    // Switches to the tab that holds the box, focuses it and selects its text, then throws with
    // the message. Validate therefore reports failure only by exception, and the first failing box
    // stops the check.
    const auto refuse = [this](QLineEdit* box, const QString& message) {
        for (int i = 0; i < PageMain->count(); ++i)
            if (PageMain->widget(i)->isAncestorOf(box)) PageMain->setCurrentIndex(i);
        box->setFocus();
        box->selectAll();
        throw std::runtime_error(message.toStdString());
    };
    // Order of checks: integers first, then the two clock times, then each number's range from its
    // key's Min and Max.
    for (QLineEdit* box : {EBoxHomeTimeCardDays, EBoxHomeSalaryMonths, EBoxDateRange, EBoxSalaryPrintMarginLeft,
                           EBoxSalaryPrintMarginTop}) {
        bool ok = false;
        box->text().trimmed().toInt(&ok);
        if (!ok) refuse(box, QString("'%1' は整数ではありません").arg(box->text()));
    }
    for (QLineEdit* box : {EBoxStartTime, EBoxEndTime}) {
        const QString fault = TimeBoxFault(box);
        if (!fault.isEmpty()) refuse(box, fault);
    }
    // A number the program would not take as it stands is refused rather than changed silently.
    namespace K = LocalKeys;
    const struct {
        QLineEdit* Box;
        const char* Caption;
        // Held by reference, so each bound is the key's own Min and Max, not a copy.
        const TIntKey& Key;
    } bounded[] = {
        {EBoxHomeTimeCardDays, "勤怠を表示する日数", K::Home::TimeCardDays},
        {EBoxHomeSalaryMonths, "給与を表示する月数", K::Home::SalaryMonths},
        {EBoxDateRange, "表示する前後の日数", K::TimeCard::DateRange},
        {EBoxSalaryPrintMarginLeft, "印刷開始位置の左", K::Salary::PrintMarginLeft},
        {EBoxSalaryPrintMarginTop, "印刷開始位置の上", K::Salary::PrintMarginTop},
        {EBoxPaidHolidayAllowFutureDays, "有給取得を許可する日数", K::PaidHoliday::AllowFutureDays},
        {EBoxPrintMarginLeft, "余白の左", K::Print::MarginLeft},
        {EBoxPrintMarginTop, "余白の上", K::Print::MarginTop},
        {EBoxPrintMarginRight, "余白の右", K::Print::MarginRight},
        {EBoxPrintMarginBottom, "余白の下", K::Print::MarginBottom},
    };
    for (const auto& b : bounded) {
        const int value = NumberOf(b.Box, b.Key.Min);
        // The message names the field and the key's limits, so changing a key's bounds changes
        // both the check and the text.
        if (value < b.Key.Min || value > b.Key.Max)
            refuse(b.Box,
                   QString("%1は%2から%3までの数を入力してください").arg(b.Caption).arg(b.Key.Min).arg(b.Key.Max));
    }
    return true;
}

void TSettingDialog::ApplyData() {
    namespace K = LocalKeys;
    // All of the dialog's settings are written into a staged copy of the settings file. Only when
    // that copy is complete does fs::rename put it in the file's place.
    TLocalSetting& local = Local();
    // Everything is written into a copy of the settings file that then replaces it: the settings change at
    // once, and a failure leaves them as they were.
    const fs::path file = local.FileName();
    fs::path staged = file;
    staged += ".staged~";
    std::error_code error;
    // Clears any leftover copy from an earlier failed save.
    fs::remove(staged, error);
    // The copy starts from the current file, so keys this dialog does not write keep their values.
    // If there is no file yet, the staged file starts fresh.
    if (fs::exists(file)) fs::copy_file(file, staged, error);
    if (error) throw std::runtime_error("設定を保存できませんでした: " + file.string());
    // Taken before the writes, so the colours are applied onto the current style and only replace
    // the live one after the rename succeeds.
    TKestDriverStyle style = KestDriverStyle() ? *KestDriverStyle() : TKestDriverStyle(file.string());
    try {
        TLocalSetting s(staged);
        s.Write(K::General::ConfirmExit, CBoxConfirmExit->isChecked());
        s.Write(K::General::CloseEmployeeList, CBoxCloseEmployeeList->isChecked());
        s.Write(K::General::CloseDateList, CBoxCloseDateList->isChecked());
        s.Write(K::General::CloseMasterMenu, CBoxCloseMasterMenu->isChecked());
        s.Write(K::General::HomeType, ComboHomeType->currentIndex());
        s.Write(K::Export::CsvEncoding, ComboCsvEncoding->currentIndex());
        // Validate has already refused unreadable numbers and times. These fall-backs are used
        // only when a box still does not read.
        s.Write(K::TimeCard::DateRange, NumberOf(EBoxDateRange, 5));
        s.Write(K::TimeCard::DefaultStartTime, ClockOf(EBoxStartTime, THMTime(9, 0)));
        s.Write(K::TimeCard::DefaultEndTime, ClockOf(EBoxEndTime, THMTime(18, 0)));
        s.Write(K::TimeCardList::ShowZero, CBoxShowZero->isChecked());
        s.Write(K::Calendar::ShowDetail, CBoxShowDetail->isChecked());
        s.Write(K::Home::TimeCardDays, NumberOf(EBoxHomeTimeCardDays, 7));
        s.Write(K::Home::SalaryMonths, NumberOf(EBoxHomeSalaryMonths, 7));
        s.Write(K::Salary::Title, EBoxSalaryTitle->text().toStdString());
        s.Write(K::Salary::PrintCopy, CBoxSalaryPrintCopy->isChecked());
        s.Write(K::Salary::CopyTitleAdd, EBoxSalaryCopyTitleAdd->text().toStdString());
        s.Write(K::Salary::CutLineType, ComboCutLineType->currentIndex());
        s.Write(K::Salary::PrintEmploymentInsuranceRate, CBoxPrintEmploymentInsuranceRate->isChecked());
        s.Write(K::Salary::OverTimeAndMinusPrintLast, CBoxOverTimeAndMinusPrintLast->isChecked());
        s.Write(K::Salary::PrintPenaltyMinus, CBoxPrintPenaltyMinus->isChecked());
        s.Write(K::Salary::ShowSexuality, CBoxSalaryShowSexuality->isChecked());
        s.Write(K::Salary::OverMinimumName, EBoxOverMinimumName->text().toStdString());
        s.Write(K::Salary::PrintSelectedSupplyOnly, CBoxPrintSelectedSupplyOnly->isChecked());
        s.Write(K::Salary::PrintSelectedDeductionOnly, CBoxPrintSelectedDeductionOnly->isChecked());
        s.Write(K::Salary::PrintMarginLeft, NumberOf(EBoxSalaryPrintMarginLeft, 15));
        s.Write(K::Salary::PrintMarginTop, NumberOf(EBoxSalaryPrintMarginTop, 0));
        s.Write(K::Print::MarginLeft, NumberOf(EBoxPrintMarginLeft, 0));
        s.Write(K::Print::MarginTop, NumberOf(EBoxPrintMarginTop, 0));
        s.Write(K::Print::MarginRight, NumberOf(EBoxPrintMarginRight, 0));
        s.Write(K::Print::MarginBottom, NumberOf(EBoxPrintMarginBottom, 0));
        s.Write(K::PaidHoliday::AllowFutureDays, NumberOf(EBoxPaidHolidayAllowFutureDays, 7));
        s.Write(K::InputData::InitDate, ComboInputInitDate->currentIndex());
        // The break list is written as edited in the grid, including any breaks left with default
        // times.
        s.WriteDefaultBreaks(FDefaultBreaks);
        s.Write(K::Import::HomeLast, RadioImportHomeLast->isChecked());
        s.Write(K::Import::MainLast, RadioImportMainLast->isChecked());
        s.Write(K::Import::HomeTerm, ComboImportHomeTerm->currentIndex());
        s.Write(K::Import::HomeDriver, ComboImportHomeDriver->currentIndex());
        s.Write(K::Import::MainTerm, ComboImportMainTerm->currentIndex());
        s.Write(K::Import::MainDriver, ComboImportMainDriver->currentIndex());
        ApplyColors(style);
        // The colours go into the same staged file, so they are replaced in the same rename as the
        // settings.
        style.SaveToFile(staged.string());
        // The throwing form of rename: a failure lands in the catch below, which removes the
        // staged copy.
        fs::rename(staged, file);
    } catch (const std::exception& e) {
        fs::remove(staged, error);
        // Wraps the cause under a general heading, so the caller shows one message whichever write
        // failed.
        throw std::runtime_error(std::string("設定を保存できませんでした。\r\n") + e.what());
    }
    // The link goes in once the other settings are in place: a changed account clears the employees' driver ties.
    if (TAppData* data = AppData()) LinkCodeBox->Apply(local, *data);
    // The live style changes only after the file was replaced, so on a failed save the screens
    // keep their colours.
    if (TKestDriverStyle* current = KestDriverStyle()) *current = style;
    // Updated in memory as well, so salary screens use the new name without rereading the file.
    SalaryCaptions().OverMinimumName = EBoxOverMinimumName->text().toStdString();
}

// The reverse of FillColors: the same ColorFields table, plus the two text colours.
void TSettingDialog::ApplyColors(TKestDriverStyle& style) const {
    for (const auto& [square, field] : ColorFields())
        style.*field = FromQColor(square->Color());
    style.FSavedTimeCardTextColor = FromQColor(ShapeSavedTimeCardBackColor->TextColor());
    style.FNewTimeCardTextColor = FromQColor(ShapeNewTimeCardBackColor->TextColor());
}
