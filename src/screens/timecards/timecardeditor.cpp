#include "screens/timecards/timecardeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/mainwindowlink.h"
#include "app/resourcemodule.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "screens/timecards/timerangeedit.h"
#include "store/appdata.h"

namespace {

const char* const ClockHint = "時刻を入力してください\r\n例)9時半→9:30\r\n「930」と入力することも可能です";
const char* const DurationHint = "時間を入力してください\r\n例)1時間半(90分)→1:30\r\n「130」と入力することも可能です";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

int DateRangeSetting() {
    TLocalSetting* settings = LocalSetting();
    return settings ? settings->Read(LocalKeys::TimeCard::DateRange) : LocalKeys::TimeCard::DateRange.Default;
}

} // namespace

bool IsWorkDayKind(TBusinessKind kind) {
    return kind == bkNormal || kind == bkLegalHoliday || kind == bkScheduledHoliday;
}

bool IsLeaveDayKind(TBusinessKind kind) {
    return kind == bkPaidHoliday || kind == bkSpecialHoliday || kind == bkSubstituteHoliday;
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
    BuildControls();
}

void TTimeCardEditor::BuildControls() {
    auto* area = EditorArea();
    auto* body = new QHBoxLayout(area);
    body->setContentsMargins(0, 8, 0, 0);

    auto* panelMain = new QWidget(area);
    panelMain->setObjectName("PanelMain");
    panelMain->setMinimumWidth(435);
    auto* mainLayout = new QVBoxLayout(panelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(8);

    auto label = [panelMain](const QString& text) {
        auto* l = new QLabel(text, panelMain);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    ComboBusinessKind = new QComboBox(panelMain);
    ComboBusinessKind->setObjectName("ComboBusinessKind");
    for (int k = BusinessKindFirst; k <= BusinessKindLast; ++k)
        ComboBusinessKind->addItem(Q(BusinessKindText(k)));
    CBoxWorkDay = new QCheckBox("出勤", panelMain);
    CBoxWorkDay->setObjectName("CBoxWorkDay");
    CBoxHalfDay = new QCheckBox("半日", panelMain);
    CBoxHalfDay->setObjectName("CBoxHalfDay");
    CBoxHalfDay->hide();
    ComboStartDate = new QComboBox(panelMain);
    ComboStartDate->setObjectName("ComboStartDate");
    ComboEndDate = new QComboBox(panelMain);
    ComboEndDate->setObjectName("ComboEndDate");
    auto edit = [panelMain](const char* name, const char* hint) {
        auto* e = new QLineEdit(panelMain);
        e->setObjectName(name);
        e->setToolTip(hint);
        InstallTimeKeyFilter(e);
        return e;
    };
    EBoxStartTime = edit("EBoxStartTime", ClockHint);
    EBoxEndTime = edit("EBoxEndTime", ClockHint);
    EBoxLateComing = edit("EBoxLateComing", DurationHint);
    EBoxLeaveEarly = edit("EBoxLeaveEarly", DurationHint);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBusinessKind, ComboStartDate, ComboEndDate, EBoxStartTime,
                                                      EBoxEndTime, EBoxLateComing, EBoxLeaveEarly})
        w->setFixedSize(110, 28);

    auto* checks = new QHBoxLayout;
    checks->addWidget(CBoxWorkDay);
    checks->addWidget(CBoxHalfDay);
    checks->addStretch();
    form->addWidget(label("種別"), 0, 0);
    form->addWidget(ComboBusinessKind, 0, 1);
    form->addLayout(checks, 0, 2, 1, 2);
    FWorkLabels = {label("始業日"),      label("終業日"), label("始業時刻"),
                   label("～ 終業時刻"), label("遅刻"),   label("早退")};
    form->addWidget(FWorkLabels[0], 1, 0);
    form->addWidget(ComboStartDate, 1, 1);
    form->addWidget(FWorkLabels[1], 1, 2);
    form->addWidget(ComboEndDate, 1, 3);
    form->addWidget(FWorkLabels[2], 2, 0);
    form->addWidget(EBoxStartTime, 2, 1);
    form->addWidget(FWorkLabels[3], 2, 2);
    form->addWidget(EBoxEndTime, 2, 3);
    form->addWidget(FWorkLabels[4], 3, 0);
    form->addWidget(EBoxLateComing, 3, 1);
    form->addWidget(FWorkLabels[5], 3, 2);
    form->addWidget(EBoxLeaveEarly, 3, 3);
    form->setColumnStretch(4, 1);
    mainLayout->addLayout(form);

    GroupBreak = new QGroupBox(" 休憩 ", panelMain);
    GroupBreak->setObjectName("GroupBreak");
    GroupBreak->setMinimumHeight(240);
    auto* breakLayout = new QHBoxLayout(GroupBreak);
    SCBoxBreak = new QScrollArea(GroupBreak);
    SCBoxBreak->setObjectName("SCBoxBreak");
    SCBoxBreak->setFrameShape(QFrame::NoFrame);
    SCBoxBreak->setWidgetResizable(true);
    FBreakHost = new QWidget(SCBoxBreak);
    FBreakLayout = new QVBoxLayout(FBreakHost);
    FBreakLayout->setContentsMargins(0, 0, 0, 0);
    FBreakLayout->setSpacing(0);
    FBreakLayout->addStretch(1);
    SCBoxBreak->setWidget(FBreakHost);
    breakLayout->addWidget(SCBoxBreak, 1);
    auto* strip = new QVBoxLayout;
    strip->addStretch(1);
    ButtonAddBreak = new TVTImageButton(GroupBreak);
    ButtonAddBreak->setObjectName("ButtonAddBreak");
    ButtonAddBreak->setToolTip("休憩時間を追加します");
    ButtonAddBreak->SetShowCaption(false);
    ButtonAddBreak->setFixedSize(32, 32);
    ButtonAddBreak->setFocusPolicy(Qt::StrongFocus);
    if (TResourceModule* resources = ResourceModule())
        ButtonAddBreak->SetPicture(isLeft, resources->ImageListButtons.Pixmap(iiAdd));
    strip->addWidget(ButtonAddBreak);
    breakLayout->addLayout(strip);
    mainLayout->addWidget(GroupBreak, 1);
    body->addWidget(panelMain, 1);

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

    setTabOrder(ComboBusinessKind, CBoxWorkDay);
    setTabOrder(CBoxWorkDay, CBoxHalfDay);
    setTabOrder(CBoxHalfDay, ComboStartDate);
    setTabOrder(ComboStartDate, ComboEndDate);
    setTabOrder(ComboEndDate, EBoxStartTime);
    setTabOrder(EBoxStartTime, EBoxEndTime);
    setTabOrder(EBoxEndTime, EBoxLateComing);
    setTabOrder(EBoxLateComing, EBoxLeaveEarly);

    connect(ComboBusinessKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        FDraft.BusinessKind = TBusinessKind(index);
        UpdateVisibility();
        UpdateSummary();
    });
    connect(ComboStartDate, &QComboBox::currentIndexChanged, this, [this] { ApplyDay(0); });
    connect(ComboEndDate, &QComboBox::currentIndexChanged, this, [this] { ApplyDay(1); });
    connect(EBoxStartTime, &QLineEdit::textChanged, this, [this] { ApplyStartText(); });
    connect(EBoxEndTime, &QLineEdit::textChanged, this, [this] { ApplyEndText(); });
    connect(CBoxWorkDay, &QCheckBox::toggled, this, [this] { UpdateVisibility(); });
    connect(CBoxHalfDay, &QCheckBox::toggled, this, [this] { UpdateVisibility(); });
    ButtonAddBreak->OnClick = [this] {
        TDateTime day = FDraft.Date.DateOnly();
        FDraft.Breaks.emplace_back(trkBreak, day, day);
        AddBreakRow();
    };
    for (QWidget* w :
         std::initializer_list<QWidget*>{ComboBusinessKind, CBoxWorkDay, CBoxHalfDay, ComboStartDate, ComboEndDate,
                                         EBoxStartTime, EBoxEndTime, EBoxLateComing, EBoxLeaveEarly})
        w->installEventFilter(this);
}

// --- breaks

void TTimeCardEditor::ClearBreakRows() {
    for (auto it = FBreakControlList.rbegin(); it != FBreakControlList.rend(); ++it)
        delete *it;
    FBreakControlList.clear();
    FBreakID = 0;
}

// Rows stand in the order of the draft's breaks; the ranges live in the draft's list, so every row is pointed
// at its range again whenever the list changes.
void TTimeCardEditor::RebindBreakRows() {
    for (size_t i = 0; i < FBreakControlList.size() && i < FDraft.Breaks.size(); ++i)
        FBreakControlList[i]->RebindTimeRange(&FDraft.Breaks[i]);
}

void TTimeCardEditor::AddBreakRow() {
    ++FBreakID;
    auto* row = new TTimeRangeEdit(FBreakHost);
    row->setObjectName(QString("RangeEdit_%1").arg(FBreakID));
    row->SetDateList(FDateList);
    FBreakLayout->insertWidget(FBreakLayout->count() - 1, row);
    row->show();
    FBreakControlList.push_back(row);
    RebindBreakRows();
    row->SetTimeRange(&FDraft.Breaks[FBreakControlList.size() - 1]);
    row->ApplyEnabled(!ReadOnly());
    row->OnDeleteClick = [this](TTimeRangeEdit* r) { DeleteBreakRow(r); };
    row->OnTimeChange = [this](TTimeRangeEdit*) { UpdateSummary(); };
    row->OnSelectOther = [this](TTimeRangeEdit* r, bool forward) { SelectOther(r, forward); };
    QWidget* previous = FBreakControlList.size() > 1 ? FBreakControlList[FBreakControlList.size() - 2]->EBoxEndTime
                                                     : static_cast<QWidget*>(EBoxLeaveEarly);
    setTabOrder(previous, row->ComboStartDate);
    setTabOrder(row->EBoxEndTime, ButtonAddBreak);
}

void TTimeCardEditor::DeleteBreakRow(TTimeRangeEdit* row) {
    auto it = std::find(FBreakControlList.begin(), FBreakControlList.end(), row);
    if (it == FBreakControlList.end()) return;
    size_t index = size_t(it - FBreakControlList.begin());
    FDraft.Breaks.erase(FDraft.Breaks.begin() + std::ptrdiff_t(index));
    FBreakControlList.erase(it);
    row->deleteLater();
    row->hide();
    RebindBreakRows();
    UpdateSummary();
}

void TTimeCardEditor::SelectOther(TTimeRangeEdit* row, bool forward) {
    auto it = std::find(FBreakControlList.begin(), FBreakControlList.end(), row);
    if (it == FBreakControlList.end()) return;
    if (forward) {
        if (it + 1 != FBreakControlList.end())
            (*(it + 1))->ComboStartDate->setFocus(Qt::TabFocusReason);
        else
            ButtonOK()->setFocus(Qt::TabFocusReason);
    } else {
        if (it != FBreakControlList.begin())
            (*(it - 1))->EBoxEndTime->setFocus(Qt::BacktabFocusReason);
        else
            EBoxLeaveEarly->setFocus(Qt::BacktabFocusReason);
    }
}

// --- showing the draft

void TTimeCardEditor::RefreshData() {
    TCustomEditor::RefreshData();
    TAppData* data = AppData();
    const TDateTime day = FDraft.Date.DateOnly();
    FEmployee = TEmployee();
    if (data) data->LoadEmployee(FDraft.EmployeeID, FEmployee);
    SetTitle(Q(FormatDateTime("M月d日(ddd)", day) + " の " + FEmployee.Name));
    FCalendarItem = TCalendarItem(day);
    if (!data || !data->LoadCalendarItem(day, FCalendarItem)) FCalendarItem.Deleted = true;

    FShowing = true;
    FDateList = BuildDateList(day, DateRangeSetting());
    FillDaySelector(ComboStartDate, FDateList);
    FillDaySelector(ComboEndDate, FDateList);
    {
        QSignalBlocker b(ComboBusinessKind);
        ComboBusinessKind->setCurrentIndex(FDraft.BusinessKind);
    }
    ::SelectDay(ComboStartDate, FDraft.WorkTime.StartTime);
    ::SelectDay(ComboEndDate, FDraft.WorkTime.EndTime);
    for (QLineEdit* box : {EBoxStartTime, EBoxEndTime, EBoxLateComing, EBoxLeaveEarly})
        box->blockSignals(true);
    EBoxStartTime->setText(ClockText(FDraft.WorkTime.StartTime));
    EBoxEndTime->setText(ClockText(FDraft.WorkTime.EndTime));
    EBoxLateComing->setText(Q(MinutesToDurationText(FDraft.LateComingMinutes, false)));
    EBoxLeaveEarly->setText(Q(MinutesToDurationText(FDraft.LeaveEarlyMinutes, false)));
    for (QLineEdit* box : {EBoxStartTime, EBoxEndTime, EBoxLateComing, EBoxLeaveEarly})
        box->blockSignals(false);

    ClearBreakRows();
    for (size_t i = 0; i < FDraft.Breaks.size(); ++i)
        AddBreakRow();
    {
        QSignalBlocker b1(CBoxHalfDay), b2(CBoxWorkDay);
        CBoxHalfDay->setChecked(FDraft.DayRate < 1);
        CBoxWorkDay->setChecked(FDraft.WorkTime.Minutes() > 0);
    }
    FShowing = false;
    UpdateVisibility();
    UpdateSummary();
    SetReadOnly(FDraft.Status == dsStored || FDraft.Status == dsLocked);
}

bool TTimeCardEditor::WorkInputsVisible() const {
    const bool halfVisible = IsLeaveDayKind(FDraft.BusinessKind) || FDraft.BusinessKind == bkAbsence;
    const bool workVisible = FDraft.BusinessKind == bkLegalHoliday || FDraft.BusinessKind == bkScheduledHoliday;
    return !((halfVisible && !CBoxHalfDay->isChecked()) || (workVisible && !CBoxWorkDay->isChecked()));
}

void TTimeCardEditor::UpdateVisibility() {
    CBoxHalfDay->setVisible(IsLeaveDayKind(FDraft.BusinessKind) || FDraft.BusinessKind == bkAbsence);
    CBoxWorkDay->setVisible(FDraft.BusinessKind == bkLegalHoliday || FDraft.BusinessKind == bkScheduledHoliday);
    const bool show = WorkInputsVisible();
    for (QWidget* w : std::initializer_list<QWidget*>{EBoxStartTime, EBoxEndTime, ComboStartDate, ComboEndDate,
                                                      GroupBreak, EBoxLateComing, EBoxLeaveEarly})
        w->setVisible(show);
    for (QLabel* l : FWorkLabels)
        l->setVisible(show);
}

void TTimeCardEditor::UpdateSummary() {
    if (FShowing) return;
    FDraft.Calc();
    const bool dashed = !IsWorkDayKind(FDraft.BusinessKind) && !CBoxHalfDay->isChecked();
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

// --- typed changes

void TTimeCardEditor::ApplyDay(int tag) {
    QComboBox* combo = tag == 0 ? ComboStartDate : ComboEndDate;
    if (combo->currentIndex() < 0) return;
    TDateTime& t = tag == 0 ? FDraft.WorkTime.StartTime : FDraft.WorkTime.EndTime;
    t = WithDay(t, combo->currentData().toInt());
    UpdateSummary();
}

void TTimeCardEditor::ApplyStartText() {
    int h, m;
    if (ParseTimeText(EBoxStartTime->text().toStdString(), h, m))
        FDraft.WorkTime.StartTime = WithTypedTime(FDraft.WorkTime.StartTime, h, m);
    UpdateSummary();
}

// An end of 24 hours or more lies on a later day: "2530" is 1:30 on the next day.
void TTimeCardEditor::ApplyEndText() {
    int h, m;
    if (ParseTimeText(EBoxEndTime->text().toStdString(), h, m)) {
        TDateTime& end = FDraft.WorkTime.EndTime;
        if (h >= 24) {
            const int days = h / 24;
            h %= 24;
            const TDateTime day = FDraft.Date.DateOnly().AddDays(days);
            ::SelectDay(ComboEndDate, day);
            {
                QSignalBlocker b(EBoxEndTime);
                EBoxEndTime->setText(Q(THMTime(h, m).ToString()));
            }
            end = WithDay(end, day.DayNumber());
        }
        end = WithTypedTime(end, h, m);
    }
    UpdateSummary();
}

// --- OK

bool TTimeCardEditor::Validate() {
    const bool workDay = IsWorkDayKind(FDraft.BusinessKind);
    if (FDraft.BusinessKind != bkNormal &&
        !((workDay && CBoxWorkDay->isChecked()) || (CBoxHalfDay->isVisibleTo(this) && CBoxHalfDay->isChecked())))
        return true;
    const TTimeRange& work = FDraft.WorkTime;
    if (!(work.EndTime > work.StartTime)) throw std::runtime_error("出勤/退勤時刻の入力を確認してください");
    for (size_t i = 0; i < FDraft.Breaks.size(); ++i) {
        const TTimeRange& b = FDraft.Breaks[i];
        if (!b.IsValid(true)) throw std::runtime_error("休憩時間の入力を確認してください");
        if (b.StartTime < work.StartTime || b.EndTime > work.EndTime) throw std::runtime_error("休憩時間が範囲外です");
        for (size_t j = 0; j < FDraft.Breaks.size(); ++j)
            if (j != i && b.IsOverlap(FDraft.Breaks[j])) throw std::runtime_error("休憩時間に重複があります");
    }
    return true;
}

void TTimeCardEditor::FillRegularMinutes() {
    if (FDraft.RegularMinutes > 0) return;
    FDraft.RegularMinutes =
        FCalendarItem.Deleted ? SettingOr(FDraft.Setting).RegularMinutes : FCalendarItem.RegularMinutes;
}

void TTimeCardEditor::ClearWork() {
    TDateTime day = FDraft.WorkTime.StartTime.DateOnly();
    FDraft.WorkTime.StartTime = day;
    FDraft.WorkTime.EndTime = day;
    FDraft.RegularMinutes = 0;
    FDraft.Breaks.clear();
    FDraft.LateComingMinutes = 0;
    FDraft.LeaveEarlyMinutes = 0;
}

void TTimeCardEditor::ApplyInputs() {
    FDraft.LateComingMinutes = DurationTextToMinutes(EBoxLateComing->text().toStdString());
    FDraft.LeaveEarlyMinutes = DurationTextToMinutes(EBoxLeaveEarly->text().toStdString());
    if (IsWorkDayKind(FDraft.BusinessKind)) {
        if (!CBoxWorkDay->isVisibleTo(this) || CBoxWorkDay->isChecked())
            FillRegularMinutes();
        else
            ClearWork();
    } else if (CBoxHalfDay->isVisibleTo(this) && CBoxHalfDay->isChecked()) {
        FDraft.DayRate = 0.5;
        FillRegularMinutes();
    } else {
        FDraft.DayRate = 1;
        ClearWork();
    }
}

void TTimeCardEditor::ApplyData() {
    ApplyInputs();
    if (FTimeCard) FTimeCard->Assign(FDraft);
}

void TTimeCardEditor::UpdateControls() {
    TCustomEditor::UpdateControls();
    if (!ComboBusinessKind) return;
    const bool enabled = !ReadOnly();
    for (QWidget* w :
         std::initializer_list<QWidget*>{ComboBusinessKind, ComboStartDate, ComboEndDate, CBoxHalfDay, EBoxStartTime,
                                         EBoxEndTime, EBoxLateComing, EBoxLeaveEarly, ButtonAddBreak, GroupBreak})
        w->setEnabled(enabled);
    for (TTimeRangeEdit* row : FBreakControlList)
        row->ApplyEnabled(enabled);
}

// --- keyboard

bool TTimeCardEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        for (QLineEdit* box : {EBoxStartTime, EBoxEndTime, EBoxLateComing, EBoxLeaveEarly})
            if (watched == box && !box->text().isEmpty()) box->setText(Q(NormalizeTimeText(box->text().toStdString())));
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            if (!shift && watched == EBoxLeaveEarly && !FBreakControlList.empty())
                FBreakControlList.front()->ComboStartDate->setFocus(Qt::TabFocusReason);
            else
                focusNextPrevChild(!shift);
            return true;
        }
    }
    return TCustomEditor::eventFilter(watched, event);
}

void TTimeCardEditor::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        if (!ComboBusinessKind->isEnabled())
            ButtonCancel()->setFocus();
        else if (EBoxStartTime->isVisible())
            EBoxStartTime->setFocus();
        else
            ComboBusinessKind->setFocus();
    });
}

TTimeCardEditor* TimeCardEditor() {
    static QPointer<TTimeCardEditor> editor;
    if (!editor) {
        editor = CreateForm<TTimeCardEditor>(dynamic_cast<QWidget*>(MainWindowLink()));
        // Without a main window to own it, the editor goes with the application.
        if (!editor->parent()) qAddPostRoutine([] { delete editor.data(); });
    }
    return editor;
}
