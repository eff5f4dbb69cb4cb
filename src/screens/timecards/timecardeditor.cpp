#include "screens/timecards/timecardeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/mainwindowlink.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "controls/exgrid.h"
#include "store/appdata.h"

int DateRangeSetting() {
    TLocalSetting* settings = LocalSetting();
    return settings ? settings->Read(LocalKeys::TimeCard::DateRange) : LocalKeys::TimeCard::DateRange.Default;
}

int ScheduledMinutes(const TCalendarItem* item, const TTimeCard& card) {
    return item ? item->RegularMinutes : SettingOr(card.Setting).RegularMinutes;
}

TTimeCardEditor::TTimeCardEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("TimeCardEditor");
}

TTimeCardEditor::~TTimeCardEditor() = default;

void TTimeCardEditor::SetTimeCard(TTimeCard* card) {
    FTimeCard = card;
    if (card) FDraft.Assign(*card);
}

void TTimeCardEditor::InitEditor() {
    SetIconPicture("MAIN_TIME");
    // The dialog keeps its size when the work inputs hide for a day off.
    setMinimumSize(840, 560);
    auto* area = EditorArea();
    auto* body = new QHBoxLayout(area);
    body->setContentsMargins(0, 8, 0, 0);
    FInput = new TTimeCardInput(FDraft, area);
    FInput->setMinimumWidth(435);
    FInput->ExitForward = ButtonOK();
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
    FSummaryGrid->OnGetCellParam = [](TExGrid* grid, int col, int row, TCellParam& p) {
        if (col == 0) {
            p.DrawStyle = cdsImage;
            p.ImageIndex = grid->Cells(col, row).toInt();
            p.Text.clear();
            p.Alignment = Qt::AlignHCenter;
        } else if (col == 2) {
            p.Alignment = Qt::AlignRight;
            p.HMargin = 8;
        }
    };
    summaryLayout->addWidget(FSummaryGrid);
    body->addWidget(groupSummary);
}

void TTimeCardEditor::RefreshData() {
    TCustomEditor::RefreshData();
    TAppData* data = AppData();
    const TDateTime day = FDraft.Date.DateOnly();
    FEmployee = TEmployee();
    if (data) data->LoadEmployee(FDraft.EmployeeID, FEmployee);
    SetTitle(Q(FormatDateTime("M月d日(ddd)", day) + " の " + FEmployee.Name));
    FCalendarItem = TCalendarItem(day);
    if (!data || !data->LoadCalendarItem(day, FCalendarItem)) FCalendarItem.Deleted = true;
    FInput->SetDateList(BuildDateList(day, DateRangeSetting()));
    FInput->ShowDraft(true);
    UpdateSummary();
    SetReadOnly(FDraft.Status == dsStored || FDraft.Status == dsLocked);
}

void TTimeCardEditor::UpdateSummary() {
    FDraft.Calc();
    const bool dashed = !IsWorkDayKind(FDraft.BusinessKind) && !FInput->CBoxHalfDay->isChecked();
    const bool monthOn = SettingOr(FDraft.Setting).EnabledLegalOverMinutesPerMonth;
    struct Line {
        int icon;
        const char* caption;
        int minutes;
        bool always;
        bool shown;
    };
    const Line lines[] = {
        {iiClock, "勤務時間", FDraft.WorkTime.Minutes(), false, true},
        {iiBreak, "休憩時間", FDraft.BreakMinutes(), false, true},
        {iiClock, "労働時間", FDraft.ActiveMinutes(), false, true},
        {iiScheduled, "所定労働時間", FDraft.RegularMinutes, false, true},
        {iiScheduled, "法内残業時間", FDraft.GetWorkDetail(wtkOverInLegal), false, true},
        {iiOverTime, "残業時間", FDraft.GetWorkDetail(wtkOverDay), false, true},
        {iiDay, "週の労働時間", FDraft.WeekMinutes, true, true},
        {iiOverTime, "週労働時間超過", FDraft.GetWorkDetail(wtkOverWeek), false, true},
        {iiMonth, "今月の残業時間", FDraft.MonthOverMinutes, true, monthOn},
        {iiOverTime, "月の残業超過", FDraft.GetWorkDetail(wtkOverMonth), false, monthOn},
        {iiNight, "深夜早朝", FDraft.GetWorkDetail(wtkMidnight) + FDraft.GetWorkDetail(wtkHolidayMidnight), false,
         true},
    };
    FSummaryGrid->Clear(false);
    int row = 0;
    for (const Line& line : lines) {
        if (!line.shown) continue;
        FSummaryGrid->SetRowCount(row + 1);
        FSummaryGrid->SetCells(0, row, QString::number(line.icon));
        FSummaryGrid->SetCells(1, row, line.caption);
        FSummaryGrid->SetCells(2, row, dashed && !line.always ? "-" : Q(MinutesToDurationText(line.minutes, false)));
        ++row;
    }
    FSummaryGrid->SetRowCount(row);
}

bool TTimeCardEditor::Validate() {
    FInput->Validate();
    return true;
}

void TTimeCardEditor::ApplyData() {
    FInput->ApplyInputs([this] { return ScheduledMinutes(FCalendarItem.Deleted ? nullptr : &FCalendarItem, FDraft); });
    if (FTimeCard) FTimeCard->Assign(FDraft);
}

void TTimeCardEditor::UpdateControls() {
    TCustomEditor::UpdateControls();
    if (FInput) FInput->SetInputsEnabled(!ReadOnly());
}

void TTimeCardEditor::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (ReadOnly())
            ButtonCancel()->setFocus();
        else
            FInput->FocusFirst();
    });
}
