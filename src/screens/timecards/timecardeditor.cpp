/*
 * Edits one time card in a dialog of three parts: the input panel working on a draft copy, a
 * summary grid with any problem that blocks saving, and the calculation breakdown. Each draft
 * change calls UpdateSummary, which calculates the draft, builds a preview through the input panel
 * and redraws the summary and the breakdown from it. SetTimeCard must come before the dialog runs;
 * the passed card is written only in ApplyData, so a cancelled dialog leaves it as it was. Stored
 * or locked cards open read-only, and printing uses the preview's figures.
 */
#include "screens/timecards/timecardeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "controls/exgrid.h"
#include "screens/compliance/historyview.h"
#include "screens/timecards/timecardbreakdown.h"
#include "store/appdata.h"

// Number of days around the card offered in the date list, from the local setting or its built-in
// default.
int DateRangeSetting() {
    TLocalSetting* settings = LocalSetting();
    return settings ? settings->Read(LocalKeys::TimeCard::DateRange) : LocalKeys::TimeCard::DateRange.Default;
}

int ScheduledMinutes(const TCalendarItem* item, const TTimeCard& card) {
    // A calendar entry's minutes come first; without one, the rule set's through SettingOr on the
    // card's Setting.
    return item ? item->RegularMinutes : SettingOr(card.Setting).RegularMinutes;
}

QString EmployeeCaption(const TEmployee& employee) {
    // The code is trimmed so a blank code adds no empty brackets.
    const QString name = Q(employee.Name), code = Q(employee.Code).trimmed();
    return code.isEmpty() ? name : name + " [" + code + "]";
}

// Ctrl+Shift with either Enter key clicks the given button, and only while it is enabled.
void AddSaveOtherShortcut(QWidget* dialog, QPushButton* saveOther) {
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | enter), dialog), &QShortcut::activated,
                         saveOther, [saveOther] {
                             if (saveOther->isEnabled()) saveOther->click();
                         });
}

TAnswer AskSaveChanges(QWidget* parent) {
    return AskYesNoCancel(parent, "変更を保存しますか？");
}

TTimeCardEditor::TTimeCardEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("TimeCardEditor");
}

TTimeCardEditor::~TTimeCardEditor() = default;

void TTimeCardEditor::SetTimeCard(TTimeCard* card) {
    FTimeCard = card;
    // The editor works on a copy; a null card leaves the previous draft in place.
    if (card) FDraft.Assign(*card);
}

void TTimeCardEditor::InitEditor() {
    SetIconPicture("MAIN_TIME");
    // The dialog keeps its height when the work inputs hide for a day off; its width is that of its three parts.
    setMinimumHeight(600);
    auto* area = EditorArea();
    auto* body = new QHBoxLayout(area);
    body->setContentsMargins(0, 8, 0, 0);
    FInput = new TTimeCardInput(FDraft, area);
    FInput->setMinimumWidth(435);
    FInput->ExitForward = ButtonOK();
    // Every draft change recalculates and redraws the summary and breakdown.
    FInput->OnDraftChange = [this] { UpdateSummary(); };
    body->addWidget(FInput, 1);

    auto* groupSummary = new QGroupBox(" 概要 ", area);
    groupSummary->setObjectName("GroupSummary");
    groupSummary->setFixedWidth(244);
    auto* summaryLayout = new QVBoxLayout(groupSummary);
    summaryLayout->setContentsMargins(4, 16, 4, 6);
    FSummaryGrid = new TExGrid(groupSummary);
    FSummaryGrid->setObjectName("FSummaryGrid");
    FSummaryGrid->SetColCount(3);
    // Eleven rows match the lines array; UpdateSummary resets the count when the monthly lines are
    // left out.
    FSummaryGrid->SetRowCount(11);
    FSummaryGrid->SetFixedRows(0);
    FSummaryGrid->SetFixedCols(2);
    FSummaryGrid->SetDefaultRowHeight(28);
    FSummaryGrid->SetColWidths(0, 28);
    FSummaryGrid->SetColWidths(1, 100);
    FSummaryGrid->SetColWidths(2, 88);
    FSummaryGrid->SetReadOnly(true);
    FSummaryGrid->SetHideSelection(true);
    FSummaryGrid->setFrameShape(QFrame::NoFrame);
    // The summary takes no input.
    FSummaryGrid->setFocusPolicy(Qt::NoFocus);
    FSummaryGrid->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (TResourceModule* resources = ResourceModule()) FSummaryGrid->SetImages(&resources->ImageListButtons);
    // Column 0 holds an icon index as text and is drawn as that image; column 2 holds values,
    // right-aligned, with the error value in red.
    FSummaryGrid->OnGetCellParam = [](TExGrid* grid, int col, int row, TCellParam& p) {
        if (col == 0) {
            p.DrawStyle = cdsImage;
            p.ImageIndex = grid->Cells(col, row).toInt();
            p.Text.clear();
            p.Alignment = Qt::AlignHCenter;
        } else if (col == 2) {
            p.Alignment = Qt::AlignRight;
            p.HMargin = 8;
            if (p.Text == "エラー") p.TextColor = QColor(192, 0, 0);
        }
    };
    summaryLayout->addWidget(FSummaryGrid, 1);
    // What keeps the card from being saved as it stands, while it is typed.
    FSummaryError = new QLabel(groupSummary);
    FSummaryError->setObjectName("LabelSummaryError");
    FSummaryError->setWordWrap(true);
    FSummaryError->setStyleSheet("color: #C00000;");
    summaryLayout->addWidget(FSummaryError);
    body->addWidget(groupSummary);

    auto* groupBreakdown = new QGroupBox(" 計算の内訳 ", area);
    groupBreakdown->setObjectName("GroupBreakdown");
    groupBreakdown->setMinimumWidth(420);
    auto* breakdownLayout = new QVBoxLayout(groupBreakdown);
    breakdownLayout->setContentsMargins(6, 16, 6, 6);
    FBreakdown = new TTimeCardBreakdown(groupBreakdown);
    breakdownLayout->addWidget(FBreakdown);
    body->addWidget(groupBreakdown, 1);

    auto* buttonPrint = new QPushButton("印刷", ButtonOK()->parentWidget());
    buttonPrint->setObjectName("ButtonPrint");
    buttonPrint->setToolTip("この勤怠データを計算の内訳とともに印刷します");
    buttonPrint->setMinimumSize(110, 32);
    buttonPrint->setAutoDefault(false);
    // The print button goes first in the button row when that row is a box layout.
    if (auto* bottom = qobject_cast<QBoxLayout*>(ButtonOK()->parentWidget()->layout()))
        bottom->insertWidget(0, buttonPrint);
    connect(buttonPrint, &QPushButton::clicked, this, [this] { Print(); });
    AddHistoryButton(this, [this] {
        ShowRecordHistory(this, hkTimeCard, FDraft.EmployeeID, FDraft.Date,
                          Q(FormatDateTime("yyyy年M月d日(ddd)の勤怠", FDraft.Date)));
    });
    ButtonOK()->setToolTip("保存して閉じます (Ctrl+Enter)");
}

void TTimeCardEditor::RefreshData() {
    TCustomEditor::RefreshData();
    TAppData* data = AppData();
    const TDateTime day = FDraft.Date.DateOnly();
    // Reset first so a failed load keeps no employee from an earlier card.
    FEmployee = TEmployee();
    if (data) data->LoadEmployee(FDraft.EmployeeID, FEmployee);
    SetTitle(Q(FormatDateTime("M月d日(ddd)", day) + " の " + FEmployee.Name));
    FCalendarItem = TCalendarItem(day);
    // A missing calendar entry is marked by Deleted, which RegularMinutesOfDay reads to fall back
    // to the rule set.
    if (!data || !data->LoadCalendarItem(day, FCalendarItem)) FCalendarItem.Deleted = true;
    FInput->SetDateList(BuildDateList(day, DateRangeSetting()));
    FInput->SetSchedule(FEmployee.ScheduledStart, FEmployee.ScheduledEnd);
    FInput->ShowDraft(true);
    UpdateSummary();
    // Set after the summary is built, so a confirmed card still shows its figures.
    SetReadOnly(FDraft.Status == dsStored || FDraft.Status == dsLocked);
}

int TTimeCardEditor::RegularMinutesOfDay() const {
    return ScheduledMinutes(FCalendarItem.Deleted ? nullptr : &FCalendarItem, FDraft);
}

std::vector<TSummaryLine> TTimeCardEditor::SummaryLines() const {
    const TTimeCard& card = FPreview;
    // Dashes replace figures on a non-working day kind unless the half-day box is ticked: a
    // holiday shows "-" for work time but still the week's minutes.
    const bool dashed = !IsWorkDayKind(card.BusinessKind) && !FInput->CBoxHalfDay->isChecked();
    // Both monthly lines are left out unless the rule set enables the monthly legal overtime
    // limit.
    const bool monthOn = SettingOr(card.Setting).EnabledLegalOverMinutesPerMonth;
    // A span that ends before it starts is shown as the error it is, not as a length.
    const bool reversed = FInput->WorkChecked() && !(FDraft.WorkTime.EndTime > FDraft.WorkTime.StartTime);
    struct Line {
        int icon;
        const char* caption;
        int minutes;
        bool always;
        bool shown;
    };
    const Line lines[] = {
        {iiClock, "勤務時間", card.WorkTime.Minutes(), false, true},
        {iiBreak, "休憩時間", card.BreakMinutes(), false, true},
        {iiClock, "労働時間", card.ActiveMinutes(), false, true},
        {iiScheduled, "所定労働時間", card.RegularMinutes, false, true},
        {iiScheduled, "法内残業時間", card.GetWorkDetail(wtkOverInLegal), false, true},
        {iiOverTime, "残業時間", card.GetWorkDetail(wtkOverDay), false, true},
        {iiDay, "週の労働時間", card.WeekMinutes, true, true},
        {iiOverTime, "週労働時間超過", card.GetWorkDetail(wtkOverWeek), false, true},
        {iiMonth, "今月の残業時間", card.MonthOverMinutes, true, monthOn},
        {iiOverTime, "月の残業超過", card.GetWorkDetail(wtkOverMonth), false, monthOn},
        {iiNight, "深夜早朝", card.GetWorkDetail(wtkMidnight) + card.GetWorkDetail(wtkHolidayMidnight), false, true},
    };
    std::vector<TSummaryLine> shown;
    for (const Line& line : lines) {
        if (!line.shown) continue;
        // Lines marked always, the week and month running totals, keep their figures even on a
        // dashed day.
        QString value = dashed && !line.always ? "-" : Q(MinutesToDurationText(line.minutes, false));
        // Compared by content, since caption is a pointer to a C string.
        if (reversed && line.caption == std::string_view("勤務時間")) value = "エラー";
        shown.push_back({line.icon, line.caption, value});
    }
    return shown;
}

void TTimeCardEditor::UpdateSummary() {
    // The draft is calculated first, then the preview is built from the input panel with the day's
    // scheduled minutes.
    FDraft.Calc();
    FPreview = FInput->Preview([this] { return RegularMinutesOfDay(); });
    const std::vector<TSummaryLine> lines = SummaryLines();
    // The row count comes from the lines because the monthly lines may be left out.
    FSummaryGrid->Clear(false);
    FSummaryGrid->SetRowCount(int(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = int(i);
        FSummaryGrid->SetCells(0, row, QString::number(lines[i].Icon));
        FSummaryGrid->SetCells(1, row, lines[i].Caption);
        FSummaryGrid->SetCells(2, row, lines[i].Value);
    }
    QString problem;
    // Validate's message is caught and shown in red under the grid instead of a dialog; the
    // over-24-hours check runs only once validation passed.
    try {
        FInput->Validate();
        if (FInput->WorkChecked() && FDraft.WorkTime.Minutes() > 24 * 60) problem = "勤務時間が24時間を超えています";
    } catch (const std::exception& error) {
        problem = ShownText(Q(error.what()));
    }
    FSummaryError->setText(problem);
    FSummaryError->setVisible(!problem.isEmpty());
    FBreakdown->ShowCard(FPreview);
}

bool TTimeCardEditor::Validate() {
    FInput->CheckBoxes();
    FInput->Validate();
    // ConfirmSave's question is reached only when CheckBoxes and Validate did not throw, and its
    // answer decides.
    return FInput->ConfirmSave(this);
}

void TTimeCardEditor::ApplyData() {
    // The inputs are written into the draft, then the draft into the caller's card, if one was
    // set.
    FInput->ApplyInputs([this] { return RegularMinutesOfDay(); });
    if (FTimeCard) FTimeCard->Assign(FDraft);
}

void TTimeCardEditor::reject() {
    // Only an editable, changed card asks first; a read-only or unchanged one closes at once.
    if (!ReadOnly() && FInput && FInput->Modified()) {
        switch (AskSaveChanges(this)) {
        case TAnswer::Yes:
            AcceptEditor(); // closes with OK when the checks pass; otherwise the editor stays with the input
            return;
        case TAnswer::No:
            break;
        // Cancel, or any other answer, keeps the editor open.
        default:
            return;
        }
    }
    TCustomEditor::reject();
}

void TTimeCardEditor::UpdateControls() {
    TCustomEditor::UpdateControls();
    if (FInput) FInput->SetInputsEnabled(!ReadOnly());
}

void TTimeCardEditor::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    // Deferred until the dialog is on screen, so the memo scrolls with its final size and focus
    // lands after showing.
    QTimer::singleShot(0, this, [this] {
        FBreakdown->ScrollToSplit();
        // A read-only card has no inputs to type in, so focus goes to the cancel button.
        if (ReadOnly())
            ButtonCancel()->setFocus();
        else
            FInput->FocusFirst();
    });
}

// ---------------------------------------------------------------------------------------------
// Printing

void TTimeCardEditor::PrintTo(QPrinter& printer) {
    // The preview is printed, so the sheet matches what the summary and breakdown showed.
    const TTimeCard& card = FPreview;
    TTimeCardSheet sheet;
    // The sheet's title is the dialog title with the employee's code in brackets when there is
    // one.
    sheet.Title = Title() + (Q(FEmployee.Code).trimmed().isEmpty() ? "" : " [" + Q(FEmployee.Code).trimmed() + "]");
    if (TAppData* data = AppData()) sheet.Company = Q(data->Company().Name);
    sheet.PrintDate = "印刷日 " + Q(FormatDateTime("yyyy年M月d日", Today()));
    // A day rate below 1, such as 0.5, marks a half day.
    sheet.Inputs.push_back({"種別", Q(BusinessKindText(card.BusinessKind)) + (card.DayRate < 1 ? " (半日)" : "")});
    // A span of zero or fewer minutes prints as none rather than as times.
    const bool worked = card.WorkTime.Minutes() > 0;
    sheet.Inputs.push_back({"勤務", worked ? Q(RelativeDayText(card.WorkTime.StartTime, card.Date)) + " ～ " +
                                                 Q(RelativeDayText(card.WorkTime.EndTime, card.Date))
                                           : QString("なし")});
    sheet.Inputs.push_back({"遅刻", Q(MinutesToDurationText(card.LateComingMinutes, false))});
    sheet.Inputs.push_back({"早退", Q(MinutesToDurationText(card.LeaveEarlyMinutes, false))});
    for (size_t i = 0; i < card.Breaks.size(); ++i)
        sheet.Inputs.push_back(
            {QString("休憩%1").arg(i + 1), Q(RelativeDayText(card.Breaks[i].StartTime, card.Date)) + " ～ " +
                                               Q(RelativeDayText(card.Breaks[i].EndTime, card.Date))});
    for (const TSummaryLine& line : SummaryLines())
        sheet.Summary.push_back({line.Caption, line.Value});
    PrintTimeCardSheet(printer, sheet, card);
}

void TTimeCardEditor::Print() {
    try {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        dialog.setObjectName("PrintDialog1");
        dialog.setWindowTitle("印刷");
        // Cancelling the print dialog prints nothing.
        if (dialog.exec() != QDialog::Accepted) return;
        PrintTo(printer);
    } catch (const std::exception& error) {
        // Printing errors, such as the printer refusing, are shown here instead of passed on.
        ShowErrorMessage(this, ErrorText(error));
    }
}
