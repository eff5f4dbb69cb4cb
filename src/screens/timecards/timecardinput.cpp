/*
 * The input panel of one time card: it builds the form (kind, worked and half-day ticks, start and
 * end day selectors, time and duration boxes, a scrolling list of break rows) and writes each
 * change straight into the draft card it holds by reference. Every change passes through Changed,
 * which refreshes the late and early boxes from the schedule and then calls OnDraftChange so the
 * owner can recalculate. ShowDraft fills the controls from the draft and records SavedForm as the
 * baseline that Modified compares with. CheckBoxes, Validate and ConfirmSave refuse or question
 * the input on OK, ApplyTo settles day rate, regular minutes and cleared work by kind, and Preview
 * calculates a copy without touching the draft. Break rows point into the draft's Breaks vector,
 * so they are rebound whenever that vector changes.
 */
#include "screens/timecards/timecardinput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "controls/imagebutton.h"
#include "screens/timecards/timerangeedit.h"

namespace {

const char* const ClockHint = "時刻を入力してください\r\n例)9時半→9:30\r\n「930」と入力することも可能です";
const char* const DurationHint = "時間を入力してください\r\n例)1時間半(90分)→1:30\r\n「130」と入力することも可能です";

// The next (or previous) control in tab order, as the Tab key would move.
void MoveFocus(QWidget* from, bool forward) {
    // Builds a Tab (or Shift+Tab) key press and sends it to the widget, so Qt's own focus chain,
    // including the orders set with setTabOrder, picks the next control.
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(from, &tab);
}

} // namespace

// The kinds on which work can be recorded: a normal day always, the two holiday kinds only when
// ticked as worked (see ApplyTo).
bool IsWorkDayKind(TBusinessKind kind) {
    return kind == bkNormal || kind == bkLegalHoliday || kind == bkScheduledHoliday;
}

// Together with absence these are the kinds that show the half-day tick (HalfDayShown).
bool IsLeaveDayKind(TBusinessKind kind) {
    return kind == bkPaidHoliday || kind == bkSpecialHoliday || kind == bkSubstituteHoliday;
}

// FDraft is a reference: the draft must outlive this panel, and the inputs write into it directly,
// not into a copy.
TTimeCardInput::TTimeCardInput(TTimeCard& draft, QWidget* parent) : QWidget(parent), FDraft(draft) {
    setObjectName("PanelMain");
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    FormLayout = new QGridLayout;
    FormLayout->setHorizontalSpacing(8);
    FormLayout->setVerticalSpacing(8);

    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    ComboBusinessKind = new QComboBox(this);
    ComboBusinessKind->setObjectName("ComboBusinessKind");
    // The combo index and the business kind are used as one value below (cast in the change
    // handler, set from the kind in ShowDraft), so the items must stay in this order.
    for (int k = BusinessKindFirst; k <= BusinessKindLast; ++k)
        ComboBusinessKind->addItem(Q(BusinessKindText(k)));
    CBoxWorkDay = new QCheckBox("出勤", this);
    CBoxWorkDay->setObjectName("CBoxWorkDay");
    CBoxHalfDay = new QCheckBox("半日", this);
    CBoxHalfDay->setObjectName("CBoxHalfDay");
    // Shown by UpdateVisibility only for leave kinds and absence.
    CBoxHalfDay->hide();
    ComboStartDate = new QComboBox(this);
    ComboStartDate->setObjectName("ComboStartDate");
    ComboEndDate = new QComboBox(this);
    ComboEndDate->setObjectName("ComboEndDate");
    auto edit = [this](const char* name, const char* hint, TTimeBoxKind kind) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setToolTip(hint);
        InstallTimeKeyFilter(e, kind);
        return e;
    };
    EBoxStartTime = edit("EBoxStartTime", ClockHint, TTimeBoxKind::Clock);
    EBoxEndTime = edit("EBoxEndTime", ClockHint, TTimeBoxKind::Clock);
    EBoxLateComing = edit("EBoxLateComing", DurationHint, TTimeBoxKind::Duration);
    EBoxLeaveEarly = edit("EBoxLeaveEarly", DurationHint, TTimeBoxKind::Duration);
    InstallDaySelectorFilter(ComboStartDate);
    InstallDaySelectorFilter(ComboEndDate);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBusinessKind, ComboStartDate, ComboEndDate, EBoxStartTime,
                                                      EBoxEndTime, EBoxLateComing, EBoxLeaveEarly})
        w->setFixedSize(110, 28);

    auto* checks = new QHBoxLayout;
    checks->addWidget(CBoxWorkDay);
    checks->addWidget(CBoxHalfDay);
    checks->addStretch();
    FormLayout->addWidget(label("種別"), 0, 0);
    FormLayout->addWidget(ComboBusinessKind, 0, 1);
    FormLayout->addLayout(checks, 0, 2, 1, 2);
    // Six labels, two per row: row r uses FWorkLabels[2r] and [2r+1]; they are hidden and shown
    // together with the work inputs.
    FWorkLabels = {label("始業日"),      label("終業日"), label("始業時刻"),
                   label("～ 終業時刻"), label("遅刻"),   label("早退")};
    QWidget* grid[3][2] = {
        {ComboStartDate, ComboEndDate}, {EBoxStartTime, EBoxEndTime}, {EBoxLateComing, EBoxLeaveEarly}};
    for (int r = 0; r < 3; ++r) {
        FormLayout->addWidget(FWorkLabels[size_t(2 * r)], r + 1, 0);
        FormLayout->addWidget(grid[r][0], r + 1, 1);
        FormLayout->addWidget(FWorkLabels[size_t(2 * r + 1)], r + 1, 2);
        FormLayout->addWidget(grid[r][1], r + 1, 3);
    }
    // The empty fifth column takes the spare width, so the form stays packed to the left.
    FormLayout->setColumnStretch(4, 1);
    mainLayout->addLayout(FormLayout);

    GroupBreak = new QGroupBox(" 休憩 ", this);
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
    // The trailing stretch keeps break rows at the top; AddBreakRow inserts each row before it
    // (count() - 1).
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
    // Without a resource module the button is left without a picture.
    if (TResourceModule* resources = ResourceModule())
        ButtonAddBreak->SetPicture(isLeft, resources->ImageListButtons.Pixmap(iiAdd));
    strip->addWidget(ButtonAddBreak);
    breakLayout->addLayout(strip);
    mainLayout->addWidget(GroupBreak, 1);

    QWidget* order[] = {ComboBusinessKind, CBoxWorkDay, CBoxHalfDay,    ComboStartDate, ComboEndDate,
                        EBoxStartTime,     EBoxEndTime, EBoxLateComing, EBoxLeaveEarly};
    // Tab order of the fixed controls only; AddBreakRow chains each break row after
    // EBoxLeaveEarly.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Every fixed control passes its keys through eventFilter, which takes over Enter.
    for (QWidget* w : order)
        w->installEventFilter(this);

    connect(ComboBusinessKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 comes when the combo has no selection; the draft's kind is then kept.
        if (index < 0) return;
        FDraft.BusinessKind = TBusinessKind(index);
        UpdateVisibility();
        Changed();
    });
    connect(ComboStartDate, &QComboBox::currentIndexChanged, this, [this] { ApplyDay(0); });
    connect(ComboEndDate, &QComboBox::currentIndexChanged, this, [this] { ApplyDay(1); });
    // A duration typed by the clerk is theirs: the schedule no longer changes it.
    connect(EBoxLateComing, &QLineEdit::textEdited, this, [this] { FLateFollows = false; });
    connect(EBoxLeaveEarly, &QLineEdit::textEdited, this, [this] { FEarlyFollows = false; });
    // textChanged rather than textEdited, so any setText also reaches the draft; ShowDraft blocks
    // these signals while filling.
    connect(EBoxStartTime, &QLineEdit::textChanged, this, [this] { ApplyStartText(); });
    connect(EBoxEndTime, &QLineEdit::textChanged, this, [this] { ApplyEndText(); });
    // The ticks decide whether the work is kept: what will be saved changes with them.
    for (QCheckBox* tick : {CBoxWorkDay, CBoxHalfDay})
        connect(tick, &QCheckBox::toggled, this, [this] {
            UpdateVisibility();
            Changed();
        });
    // A new break starts as an empty range at midnight of the card's date; its row then lets the
    // clerk type the times.
    ButtonAddBreak->OnClick = [this] {
        const TDateTime day = FDraft.Date.DateOnly();
        FDraft.Breaks.emplace_back(trkBreak, day, day);
        AddBreakRow();
    };
}

void TTimeCardInput::Changed() {
    // While ShowDraft fills the controls nothing is reported and the schedule is not followed.
    if (FShowing) return;
    // First, because the owner's preview reads the late and early boxes through ApplyTo, so they
    // must already hold the proposal.
    FollowSchedule();
    if (OnDraftChange) OnDraftChange();
}

void TTimeCardInput::SetSchedule(int start, int end) {
    // A schedule is kept only when both ends are given: SetSchedule(540, -1) leaves both at -1 and
    // following is off.
    FScheduledStart = start >= 0 && end >= 0 ? start : -1;
    FScheduledEnd = FScheduledStart >= 0 ? end : -1;
}

// Late coming and leaving early follow the typed times while the boxes hold what the schedule gave.
void TTimeCardInput::FollowSchedule() {
    // With no schedule the duration boxes keep what they hold.
    if (FScheduledStart < 0) return;
    const TLateAndEarly proposal = ProposeLateAndEarly(FDraft, FScheduledStart, FScheduledEnd);
    auto follow = [](QLineEdit* box, bool follows, int minutes) {
        const QString text = Q(MinutesToDurationText(minutes, false));
        // Written only when the text differs, so an unchanged proposal does not rewrite the box;
        // signals are blocked so the update is not taken as a change.
        if (follows && box->text() != text) {
            QSignalBlocker block(box);
            box->setText(text);
        }
    };
    follow(EBoxLateComing, FLateFollows, proposal.Late);
    follow(EBoxLeaveEarly, FEarlyFollows, proposal.Early);
}

// --- showing

void TTimeCardInput::SetDateList(const std::vector<TDateListEntry>& list) {
    // The draft may have been replaced since the rows were made: they must not show ranges that are gone.
    RebindBreakRows();
    // Kept for break rows made later, which AddBreakRow gives the same list.
    FDateList = list;
    FillDaySelector(ComboStartDate, FDateList);
    FillDaySelector(ComboEndDate, FDateList);
    // Refilling the selectors loses their selection, so both are chosen again from the draft's
    // times.
    SelectDay(ComboStartDate, FDraft.WorkTime.StartTime);
    SelectDay(ComboEndDate, FDraft.WorkTime.EndTime);
    for (TTimeRangeEdit* row : FBreakControlList)
        row->SetDateList(FDateList);
}

void TTimeCardInput::ShowDraft(bool setWorkedTick) {
    FShowing = true;
    {
        QSignalBlocker b(ComboBusinessKind);
        // The index is the kind itself (see the constructor); signals are blocked so no change is
        // reported.
        ComboBusinessKind->setCurrentIndex(FDraft.BusinessKind);
    }
    SelectDay(ComboStartDate, FDraft.WorkTime.StartTime);
    SelectDay(ComboEndDate, FDraft.WorkTime.EndTime);
    // Blocked so the texts do not run ApplyStartText and ApplyEndText, which would place the days
    // again and report a change.
    for (QLineEdit* box : {EBoxStartTime, EBoxEndTime, EBoxLateComing, EBoxLeaveEarly})
        box->blockSignals(true);
    EBoxStartTime->setText(ClockText(FDraft.WorkTime.StartTime));
    EBoxEndTime->setText(ClockText(FDraft.WorkTime.EndTime));
    EBoxLateComing->setText(Q(MinutesToDurationText(FDraft.LateComingMinutes, false)));
    EBoxLeaveEarly->setText(Q(MinutesToDurationText(FDraft.LeaveEarlyMinutes, false)));
    for (QLineEdit* box : {EBoxStartTime, EBoxEndTime, EBoxLateComing, EBoxLeaveEarly})
        box->blockSignals(false);
    // A card shown with no duration, or with the one its times give, follows the schedule when its times change.
    const TLateAndEarly proposal = ProposeLateAndEarly(FDraft, FScheduledStart, FScheduledEnd);
    // For example with a proposal of 15 minutes late, a card holding 0 or 15 follows the schedule,
    // while one holding 20 keeps the clerk's value.
    FLateFollows = FDraft.LateComingMinutes == 0 || FDraft.LateComingMinutes == proposal.Late;
    FEarlyFollows = FDraft.LeaveEarlyMinutes == 0 || FDraft.LeaveEarlyMinutes == proposal.Early;
    // One row per break, in order: AddBreakRow binds row i to Breaks[i].
    ClearBreakRows();
    for (size_t i = 0; i < FDraft.Breaks.size(); ++i)
        AddBreakRow();
    {
        QSignalBlocker b1(CBoxHalfDay), b2(CBoxWorkDay);
        // A day rate below 1 (ApplyTo writes 0.5) shows as a ticked half day.
        CBoxHalfDay->setChecked(FDraft.DayRate < 1);
        // With setWorkedTick false the clerk's worked tick is left as it stands.
        if (setWorkedTick) CBoxWorkDay->setChecked(FDraft.WorkTime.Minutes() > 0);
    }
    FShowing = false;
    UpdateVisibility();
    // The form after showing becomes the baseline that Modified compares with.
    MarkUnchanged();
}

bool TTimeCardInput::HalfDayShown() const {
    return IsLeaveDayKind(FDraft.BusinessKind) || FDraft.BusinessKind == bkAbsence;
}

bool TTimeCardInput::WorkedShown() const {
    return FDraft.BusinessKind == bkLegalHoliday || FDraft.BusinessKind == bkScheduledHoliday;
}

// A working day always shows the work inputs; a holiday only when ticked as worked; leave or absence only when
// ticked as half a day.
bool TTimeCardInput::WorkInputsVisible() const {
    return !((HalfDayShown() && !CBoxHalfDay->isChecked()) || (WorkedShown() && !CBoxWorkDay->isChecked()));
}

void TTimeCardInput::UpdateVisibility() {
    CBoxHalfDay->setVisible(HalfDayShown());
    CBoxWorkDay->setVisible(WorkedShown());
    const bool show = WorkInputsVisible();
    for (QWidget* w : std::initializer_list<QWidget*>{EBoxStartTime, EBoxEndTime, ComboStartDate, ComboEndDate,
                                                      GroupBreak, EBoxLateComing, EBoxLeaveEarly})
        w->setVisible(show);
    for (QLabel* l : FWorkLabels)
        l->setVisible(show);
}

void TTimeCardInput::SetInputsEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{ComboBusinessKind, ComboStartDate, ComboEndDate, CBoxHalfDay, EBoxStartTime,
                                         EBoxEndTime, EBoxLateComing, EBoxLeaveEarly, ButtonAddBreak, GroupBreak})
        w->setEnabled(enabled);
    for (TTimeRangeEdit* row : FBreakControlList)
        row->ApplyEnabled(enabled);
}

void TTimeCardInput::FocusFirst() {
    // The start time when the work inputs are shown, otherwise the kind.
    if (EBoxStartTime->isVisible())
        EBoxStartTime->setFocus();
    else
        ComboBusinessKind->setFocus();
}

// --- breaks

void TTimeCardInput::ClearBreakRows() {
    // Deleted from the last row back; the counter is reset so new rows are named from RangeEdit_1
    // again.
    for (auto it = FBreakControlList.rbegin(); it != FBreakControlList.rend(); ++it)
        delete *it;
    FBreakControlList.clear();
    FBreakID = 0;
}

// The rows stand in the order of the draft's breaks. The ranges live in the draft's list, so every row is
// pointed at its range again whenever the list changes.
void TTimeCardInput::RebindBreakRows() {
    for (size_t i = 0; i < FBreakControlList.size(); ++i)
        FBreakControlList[i]->RebindTimeRange(i < FDraft.Breaks.size() ? &FDraft.Breaks[i] : nullptr);
}

void TTimeCardInput::AddBreakRow() {
    // FBreakID only names the rows and is reset only by ClearBreakRows, so after deletions the
    // names may skip numbers.
    ++FBreakID;
    auto* row = new TTimeRangeEdit(FBreakHost);
    row->setObjectName(QString("RangeEdit_%1").arg(FBreakID));
    row->SetDateList(FDateList);
    FBreakLayout->insertWidget(FBreakLayout->count() - 1, row);
    row->show();
    FBreakControlList.push_back(row);
    // Callers append the break before calling this, so Breaks[size - 1] exists; appending may move
    // the vector, so the older rows are rebound first.
    RebindBreakRows();
    row->SetTimeRange(&FDraft.Breaks[FBreakControlList.size() - 1]);
    // The row follows the form's enabled state, read from the kind combo, which SetInputsEnabled
    // sets with the rest.
    row->ApplyEnabled(ComboBusinessKind->isEnabled());
    row->OnDeleteClick = [this](TTimeRangeEdit* r) { DeleteBreakRow(r); };
    row->OnTimeChange = [this](TTimeRangeEdit*) {
        PlaceShiftDays();
        Changed();
    };
    row->OnSelectOther = [this](TTimeRangeEdit* r, bool forward) { SelectOther(r, forward); };
    // Tab reaches the new row from the previous row's end time, or from leaving early for the
    // first row, and leaves it for the add button.
    QWidget* previous = FBreakControlList.size() > 1 ? FBreakControlList[FBreakControlList.size() - 2]->EBoxEndTime
                                                     : static_cast<QWidget*>(EBoxLeaveEarly);
    setTabOrder(previous, row->ComboStartDate);
    setTabOrder(row->EBoxEndTime, ButtonAddBreak);
}

void TTimeCardInput::DeleteBreakRow(TTimeRangeEdit* row) {
    auto it = std::find(FBreakControlList.begin(), FBreakControlList.end(), row);
    if (it == FBreakControlList.end()) return;
    // A row's position in the list is its break's index, so both are erased at the same position
    // and stay aligned.
    FDraft.Breaks.erase(FDraft.Breaks.begin() + (it - FBreakControlList.begin()));
    FBreakControlList.erase(it);
    row->hide();
    // The call comes from the row's own delete callback, so the row is hidden now and destroyed
    // later, not under its own handler.
    row->deleteLater();
    // The rows after the deleted one now belong to ranges that moved down by one.
    RebindBreakRows();
    Changed();
}

void TTimeCardInput::SelectOther(TTimeRangeEdit* row, bool forward) {
    // Moving on from a row's ends: forward to the next row's start day or, after the last, to
    // ExitForward if set; back to the previous row's end time or, from the first, to leaving
    // early.
    auto it = std::find(FBreakControlList.begin(), FBreakControlList.end(), row);
    if (it == FBreakControlList.end()) return;
    if (forward) {
        if (it + 1 != FBreakControlList.end())
            (*(it + 1))->ComboStartDate->setFocus(Qt::TabFocusReason);
        else if (ExitForward)
            ExitForward->setFocus(Qt::TabFocusReason);
    } else if (it != FBreakControlList.begin()) {
        (*(it - 1))->EBoxEndTime->setFocus(Qt::BacktabFocusReason);
    } else {
        EBoxLeaveEarly->setFocus(Qt::BacktabFocusReason);
    }
}

// --- typed changes

void TTimeCardInput::ApplyDay(int tag) {
    // Tag 0 is the start day, 1 the end day.
    QComboBox* combo = tag == 0 ? ComboStartDate : ComboEndDate;
    if (combo->currentIndex() < 0) return;
    TDateTime& t = tag == 0 ? FDraft.WorkTime.StartTime : FDraft.WorkTime.EndTime;
    // Only the day is replaced by the selector's day number; the time of day is kept.
    t = WithDay(t, combo->currentData().toInt());
    Changed();
}

void TTimeCardInput::ApplyStartText() {
    int h, m;
    // A text that is no time leaves the draft as it was but still reports, so the preview is
    // refreshed; CheckBoxes refuses it on OK.
    if (ReadTimeText(EBoxStartTime->text().toStdString(), h, m)) {
        FDraft.WorkTime.StartTime = WithTypedTime(FDraft.WorkTime.StartTime, h, m);
        // A new start time can turn the span into a night shift, so the end and the breaks are
        // placed again.
        PlaceShiftDays();
    }
    Changed();
}

void TTimeCardInput::ApplyEndText() {
    int h, m;
    if (ReadTimeText(EBoxEndTime->text().toStdString(), h, m)) {
        FDraft.WorkTime.EndTime = WithTypedTime(FDraft.WorkTime.EndTime, h, m);
        PlaceShiftDays();
    }
    Changed();
}

// A typed time puts the end of work and the breaks on their days: an end before the start is the next day's (a
// night shift, 21:00～8:00), and so is a break time before the start on such a shift (2:00). The day selectors
// follow; a day chosen there stays until a time is typed again.
void TTimeCardInput::PlaceShiftDays() {
    TTimeRange& work = FDraft.WorkTime;
    const int startDay = work.StartTime.DayNumber();
    const int64_t startOfDay = work.StartTime.TimeOfDayMs();
    // For 21:00～8:00 started on day D, 8:00 is before 21:00, so the end goes to D+1; for
    // 9:00～18:00 it stays on D.
    const bool overnight = work.EndTime.TimeOfDayMs() < startOfDay;
    work.EndTime = WithDay(work.EndTime, startDay + (overnight ? 1 : 0));
    SelectDay(ComboEndDate, work.EndTime);
    // On a night shift a break time before the start goes to the next day: with a 21:00 start,
    // 2:00 lands on D+1 and 22:00 on D; on a day shift every break stays on D.
    auto place = [&](TDateTime t) { return WithDay(t, startDay + (overnight && t.TimeOfDayMs() < startOfDay ? 1 : 0)); };
    for (size_t i = 0; i < FDraft.Breaks.size(); ++i) {
        TTimeRange& b = FDraft.Breaks[i];
        b.StartTime = place(b.StartTime);
        b.EndTime = place(b.EndTime);
        // A break across midnight (23:30～0:30) ends on the next day.
        if (b.EndTime < b.StartTime) b.EndTime = b.EndTime.AddDays(1);
        // Only rows that exist are refreshed to show their new days.
        if (i < FBreakControlList.size()) FBreakControlList[i]->ShowDays();
    }
}

// --- OK

namespace {

QString SpanText(const TTimeRange& range, TDateTime date) {
    // Each end is written relative to the card's date, so a next-day end reads as such.
    return Q(RelativeDayText(range.StartTime, date)) + "～" + Q(RelativeDayText(range.EndTime, date));
}

// The minutes of a duration box; none while it holds no time (the OK checks refuse that).
int BoxMinutes(const QLineEdit* box) {
    int h = 0, m = 0;
    // For example "1:30" gives 90.
    return ReadTimeText(box->text().toStdString(), h, m) ? h * 60 + m : 0;
}

void ClearWork(TTimeCard& card) {
    // The day is taken from the start time, so start and end become midnight of that day: a span
    // of no length.
    const TDateTime day = card.WorkTime.StartTime.DateOnly();
    card.WorkTime.StartTime = day;
    card.WorkTime.EndTime = day;
    card.RegularMinutes = 0;
    card.Breaks.clear();
    card.LateComingMinutes = 0;
    card.LeaveEarlyMinutes = 0;
}

} // namespace

bool TTimeCardInput::WorkChecked() const {
    // A normal day always counts as work, a holiday kind only when ticked as worked, leave or
    // absence only when ticked as half a day.
    return FDraft.BusinessKind == bkNormal || (IsWorkDayKind(FDraft.BusinessKind) && CBoxWorkDay->isChecked()) ||
           (HalfDayShown() && CBoxHalfDay->isChecked());
}

// What the boxes show is what is saved: a text that is no time is refused (the box takes the focus), never read
// as another time.
void TTimeCardInput::CheckBoxes() const {
    // Without work the time boxes are not checked, since ApplyTo clears that work anyway.
    if (!WorkChecked()) return;
    CheckTimeBoxes({EBoxStartTime, EBoxEndTime, EBoxLateComing, EBoxLeaveEarly});
    for (TTimeRangeEdit* row : FBreakControlList)
        CheckTimeBoxes({row->EBoxStartTime, row->EBoxEndTime});
}

void TTimeCardInput::Validate() const {
    if (!WorkChecked()) return;
    const TTimeRange& work = FDraft.WorkTime;
    // A span of no length is refused as well as one that ends before it starts.
    if (!(work.EndTime > work.StartTime)) throw std::runtime_error("出勤/退勤時刻の入力を確認してください");
    for (size_t i = 0; i < FDraft.Breaks.size(); ++i) {
        const TTimeRange& b = FDraft.Breaks[i];
        if (!b.IsValid(true)) throw std::runtime_error("休憩時間の入力を確認してください");
        if (b.StartTime < work.StartTime || b.EndTime > work.EndTime) {
            // Which break lies where, so that the clerk finds it at once.
            const QString detail = QString("%1番目の休憩 %2 が勤務 %3 の外にあります")
                                       .arg(i + 1)
                                       .arg(SpanText(b, FDraft.Date), SpanText(work, FDraft.Date));
            throw std::runtime_error("休憩時間が範囲外です\r\n" + detail.toStdString());
        }
        // Each pair is compared from both sides; the first overlap found throws.
        for (size_t j = 0; j < FDraft.Breaks.size(); ++j)
            if (j != i && b.IsOverlap(FDraft.Breaks[j])) throw std::runtime_error("休憩時間に重複があります");
    }
}

bool TTimeCardInput::ConfirmSave(QWidget* parent) const {
    const TTimeRange& work = FDraft.WorkTime;
    // Exactly 24 hours saves without asking: 8:00 to the next day's 8:00 is 1440 minutes and
    // passes, 8:01 asks.
    if (!WorkChecked() || work.Minutes() <= 24 * 60) return true;
    const QString text = QString("勤務時間が24時間を超えています(%1)。\r\n%2\r\nこのまま保存しますか？")
                             .arg(Q(MinutesToDurationText(work.Minutes(), true)), SpanText(work, FDraft.Date));
    return Ask(parent, text, TQuestionKind::Warning);
}

void TTimeCardInput::ApplyTo(TTimeCard& card, const std::function<int()>& regularMinutes) const {
    // The durations are read from the boxes, not from the draft: nothing else writes the typed
    // durations into a card.
    card.LateComingMinutes = BoxMinutes(EBoxLateComing);
    card.LeaveEarlyMinutes = BoxMinutes(EBoxLeaveEarly);
    auto fillRegular = [&] {
        // Regular minutes already on the card are kept; only zero or less takes the callback's
        // value.
        if (card.RegularMinutes <= 0) card.RegularMinutes = regularMinutes();
    };
    // On a normal day, or a holiday ticked as worked, the work is kept; an unticked holiday loses
    // it. The day rate is not touched here.
    if (IsWorkDayKind(card.BusinessKind)) {
        if (!WorkedShown() || CBoxWorkDay->isChecked())
            fillRegular();
        else
            ClearWork(card);
    } else if (HalfDayShown() && CBoxHalfDay->isChecked()) {
        // Half a day of leave or absence keeps the work at a rate of 0.5.
        card.DayRate = 0.5;
        fillRegular();
    } else {
        // Whole-day leave or absence has a rate of 1 and no work.
        card.DayRate = 1;
        ClearWork(card);
    }
}

void TTimeCardInput::ApplyInputs(const std::function<int()>& regularMinutes) {
    ApplyTo(FDraft, regularMinutes);
}

TTimeCard TTimeCardInput::Preview(const std::function<int()>& regularMinutes) const {
    // A copy: the draft keeps what was typed, even an unfinished span.
    TTimeCard card = FDraft;
    ApplyTo(card, regularMinutes);
    // A span that ends before it starts is refused on saving; until then it has no length.
    if (card.WorkTime.EndTime < card.WorkTime.StartTime) card.WorkTime.EndTime = card.WorkTime.StartTime;
    std::vector<TTimeRange> inside;
    // Taken by value, so trimming a break leaves card.Breaks alone until it is replaced below.
    for (TTimeRange b : card.Breaks) {
        // Invalid breaks, and those with no minutes left after Overlap with the work span, are
        // dropped from the preview only.
        if (!b.IsValid(false)) continue;
        b.Overlap(card.WorkTime);
        if (b.Minutes() > 0) inside.push_back(b);
    }
    card.Breaks = inside;
    // Calculated on the cleaned copy, which is what the summary and the breakdown show.
    card.Calc();
    return card;
}

// What a save would write of the inputs, as one text: the kind, the day rate, the span, the breaks and the
// durations.
std::string TTimeCardInput::SavedForm() const {
    TTimeCard card = FDraft;
    // The callback returns the card's own minutes, so fillRegular changes nothing and the form
    // does not depend on the owner's calculation.
    ApplyTo(card, [&card] { return card.RegularMinutes; });
    // Times are compared as whole milliseconds; the day rate as std::to_string writes it (0.5
    // gives "0.500000").
    std::string form = std::to_string(card.BusinessKind) + "|" + std::to_string(card.DayRate) + "|" +
                       std::to_string(card.WorkTime.StartTime.ms) + "-" + std::to_string(card.WorkTime.EndTime.ms) +
                       "|" + std::to_string(card.LateComingMinutes) + "|" + std::to_string(card.LeaveEarlyMinutes);
    for (const TTimeRange& b : card.Breaks)
        form += "|" + std::to_string(b.StartTime.ms) + "-" + std::to_string(b.EndTime.ms);
    return form;
}

bool TTimeCardInput::Modified() const {
    // Against the form recorded by MarkUnchanged: a change undone by hand reads as no change.
    return SavedForm() != FShownForm;
}

void TTimeCardInput::MarkUnchanged() {
    FShownForm = SavedForm();
}

// --- keyboard

bool TTimeCardInput::eventFilter(QObject* watched, QEvent* event) {
    // Only Return and Enter are taken over; with Shift they move backwards.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return EnterPressed(static_cast<QWidget*>(watched), key->modifiers() & Qt::ShiftModifier);
    }
    return QWidget::eventFilter(watched, event);
}

// Enter moves on as Tab does, with two short cuts: from the kind (and its tick) straight to the start time, past
// the day selectors, which a shift within the day does not need; and from leaving early into the first break.
bool TTimeCardInput::EnterPressed(QWidget* watched, bool shift) {
    QWidget* next = nullptr;
    // The first of the worked tick, the half-day tick and the start time that is visible and
    // enabled; if none is, Enter moves as Tab.
    if (!shift && watched == ComboBusinessKind) {
        for (QWidget* w : std::initializer_list<QWidget*>{CBoxWorkDay, CBoxHalfDay, EBoxStartTime})
            if (!next && w->isVisible() && w->isEnabled()) next = w;
    } else if (!shift && (watched == CBoxWorkDay || watched == CBoxHalfDay) && EBoxStartTime->isVisible()) {
        next = EBoxStartTime;
    } else if (!shift && watched == EBoxLeaveEarly && !FBreakControlList.empty()) {
        next = FBreakControlList.front()->ComboStartDate;
    }
    if (next)
        next->setFocus(Qt::TabFocusReason);
    else
        MoveFocus(watched, !shift);
    // Enter is always consumed on these controls, so it does not reach the dialog.
    return true;
}
