/*
 * Provides a dialog for entering time cards one day and one employee at a time. The day list
 * covers the pay period that contains FDate, and the employee list holds every employee not marked
 * deleted. Each selection loads the stored card, or builds a new one, into FDraft and shows it
 * through FInput. Leaving a changed card asks first, and FShownDay and FShownEmployee let a
 * refused switch put both lists back. OK saves and moves to the next day, and the extra button
 * saves and moves to the next employee.
 */
#include "screens/timecards/generaltimecardeditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/localsetting.h"
#include "app/mainwindowlink.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/styles.h"
#include "screens/timecards/newtimecard.h"
#include "screens/timecards/timecardeditor.h"
#include "screens/timecards/timerangeedit.h"

namespace {

// The day texts of the day list: the month is shown on the selected day, the first day and where it changes.
QString DayText(TDateTime day, bool withMonth) {
    // With the month, both parts are right-aligned to 3: March 5 reads month then day. Without it,
    // the day alone is right-aligned to 9.
    return Q(withMonth
                 ? RightAlign(std::to_string(MonthOf(day)) + "月", 3) + RightAlign(std::to_string(DayOf(day)) + "日", 3)
                 : RightAlign(std::to_string(DayOf(day)) + "日", 9));
}

} // namespace

TGeneralTimeCardEditor::TGeneralTimeCardEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("GeneralTimeCardEditor");
}

void TGeneralTimeCardEditor::InitEditor() {
    SetIconPicture("MAIN_TIME");
    // The dialog keeps its size when the work inputs hide for a day off.
    setMinimumSize(640, 660);
    ButtonOK()->setText("保存して翌日");
    ButtonCancel()->setText("入力終了");
    ButtonNextEmployee = new QPushButton("保存して次の従業員", ButtonOK()->parentWidget());
    ButtonNextEmployee->setObjectName("ButtonNextEmployee");
    ButtonNextEmployee->setMinimumSize(150, 32);
    // The extra button goes just left of cancel, but only when the bottom bar uses a box layout.
    if (auto* bottom = qobject_cast<QBoxLayout*>(ButtonOK()->parentWidget()->layout()))
        bottom->insertWidget(bottom->indexOf(ButtonCancel()), ButtonNextEmployee);
    ButtonOK()->setMinimumWidth(120);

    auto* area = EditorArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(8);
    ButtonPriorMonth = new QPushButton("前月", area);
    ButtonPriorMonth->setObjectName("ButtonPriorMonth");
    ButtonNextMonth = new QPushButton("翌月", area);
    ButtonNextMonth->setObjectName("ButtonNextMonth");
    for (QPushButton* b : {ButtonPriorMonth, ButtonNextMonth}) {
        b->setFixedSize(52, 26);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    ComboDate = new QComboBox(area);
    ComboDate->setObjectName("ComboDate");
    ComboDate->setFixedSize(110, 28);
    ComboEmployee = new QComboBox(area);
    ComboEmployee->setObjectName("ComboEmployee");
    ComboEmployee->setFixedSize(200, 28);
    auto* months = new QHBoxLayout;
    months->addWidget(ButtonPriorMonth);
    months->addWidget(ButtonNextMonth);
    months->addStretch();
    top->addLayout(months, 0, 1);
    auto* dateLabel = new QLabel("日付", area);
    auto* employeeLabel = new QLabel("従業員", area);
    dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    employeeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(dateLabel, 1, 0);
    top->addWidget(ComboDate, 1, 1);
    top->addWidget(employeeLabel, 1, 2);
    top->addWidget(ComboEmployee, 1, 3);
    top->setColumnStretch(4, 1);
    layout->addLayout(top);
    LabelDataStatus = new QLabel(area);
    LabelDataStatus->setObjectName("LabelDataStatus");
    LabelDataStatus->setAlignment(Qt::AlignCenter);
    LabelDataStatus->setFixedHeight(28);
    QFont bold = LabelDataStatus->font();
    bold.setBold(true);
    LabelDataStatus->setFont(bold);
    LabelDataStatus->setAutoFillBackground(true);
    LabelDataStatus->hide();
    layout->addWidget(LabelDataStatus);
    FInput = new TTimeCardInput(FDraft, area);
    FInput->setMinimumWidth(455);
    FInput->ExitForward = ButtonOK();
    layout->addWidget(FInput);
    layout->addStretch(1);
    // Tab runs from the day list to the employee list, then to the business kind.
    setTabOrder(ComboDate, ComboEmployee);
    setTabOrder(ComboEmployee, FInput->ComboBusinessKind);
    // Sends key presses in both lists through eventFilter, which handles Enter and records
    // arrow-key steps.
    ComboDate->installEventFilter(this);
    ComboEmployee->installEventFilter(this);

    InstallDaySelectorFilter(ComboDate);
    connect(ComboDate, &QComboBox::currentIndexChanged, this, [this] { SelectionChanged(); });
    connect(ComboEmployee, &QComboBox::currentIndexChanged, this, [this] { SelectionChanged(); });
    // Choosing from an opened list moves on to the next input; stepping with the arrow keys stays.
    connect(ComboDate, &QComboBox::activated, this, [this] {
        // std::exchange reads and clears the flag in one step, so an arrow-key step suppresses
        // only the one activation it caused.
        if (!std::exchange(FSteppedByKey, false)) ComboEmployee->setFocus();
    });
    connect(ComboEmployee, &QComboBox::activated, this, [this] {
        if (!std::exchange(FSteppedByKey, false) && FInput->ComboBusinessKind->isEnabled())
            FInput->ComboBusinessKind->setFocus();
    });
    // Saving by the keyboard from any input: Ctrl+Enter saves and goes to the next day, Ctrl+Shift+Enter to the
    // next employee.
    ButtonOK()->setToolTip("保存して翌日の入力に進みます (Ctrl+Enter)");
    ButtonNextEmployee->setToolTip("保存して次の従業員の入力に進みます (Ctrl+Shift+Enter)");
    AddSaveOtherShortcut(this, ButtonNextEmployee);
    // Another month is another day: its kind, its card and the title come with it (asking first when the card
    // shown was changed).
    auto moveMonth = [this](int months) {
        // FShownEmployee is 0 until a card has been shown, so the first move asks nothing.
        if (FShownEmployee != 0 && !LeaveShownCard()) return;
        SetDate(IncMonth(FDate, months));
        ShowSelectedCard();
    };
    connect(ButtonPriorMonth, &QPushButton::clicked, this, [moveMonth] { moveMonth(-1); });
    connect(ButtonNextMonth, &QPushButton::clicked, this, [moveMonth] { moveMonth(1); });
    connect(ButtonNextEmployee, &QPushButton::clicked, this, [this] {
        if (!SaveCard()) return;
        // Wraps around: with three employees, index 2 goes to 0. The signal is blocked because the
        // card was just saved; ShowSelectedCard runs directly instead of through SelectionChanged.
        if (ComboEmployee->count() > 0) {
            QSignalBlocker block(ComboEmployee);
            ComboEmployee->setCurrentIndex((ComboEmployee->currentIndex() + 1) % ComboEmployee->count());
        }
        ShowSelectedCard();
        FInput->FocusFirst();
    });

    const TLocalSetting* settings = LocalSetting();
    // The setting is a number of days back from today: 1 opens on yesterday. Without a settings
    // file, the key's default is used.
    const int back = settings ? settings->Read(LocalKeys::InputData::InitDate) : LocalKeys::InputData::InitDate.Default;
    SetDate(Today().AddDays(-back));
}

void TGeneralTimeCardEditor::SetDate(TDateTime date) {
    date = date.DateOnly();
    // FDateSet makes the first call always build the lists. After that, an unchanged date skips
    // the rebuild.
    if (FDateSet && date == FDate) return;
    FDate = date;
    FDateSet = true;
    FInput->SetDateList(BuildDateList(FDate, DateRangeSetting()));
    TAppData* data = AppData();
    // The day list spans the calculation period that contains the date. Calendar items for the
    // same span are kept for ApplyData's scheduled minutes.
    const TPeriod period = ActiveCalcSetting().PeriodOf(FDate);
    FCalendar.clear();
    if (data) data->LoadCalendarItems(period.Start, period.End, FCalendar);
    // Rebuilding the list must not fire SelectionChanged.
    QSignalBlocker block(ComboDate);
    ComboDate->clear();
    int previousMonth = 0;
    for (TDateTime d = period.Start; d <= period.End; d = d.AddDays(1)) {
        // Each item's data is its day number. The month appears on the selected day, the first day
        // (previousMonth starts at 0) and each day where the month changes.
        ComboDate->addItem(DayText(d, d == FDate || MonthOf(d) != previousMonth), d.DayNumber());
        previousMonth = MonthOf(d);
    }
    // The whole period fits in the open list without scrolling.
    ComboDate->setMaxVisibleItems(ComboDate->count());
    ComboDate->setCurrentIndex(ComboDate->findData(FDate.DayNumber()));
}

void TGeneralTimeCardEditor::RefreshData() {
    TCustomEditor::RefreshData();
    // The employee shown is kept across the reload by ID. If that employee is gone, the first one
    // is selected, or none when the list is empty.
    const int selected = ComboEmployee->currentData().toInt();
    FEmployees.clear();
    if (TAppData* data = AppData()) data->LoadEmployees(FEmployees, {}, false);
    {
        QSignalBlocker block(ComboEmployee);
        ComboEmployee->clear();
        for (const auto& e : FEmployees)
            if (!e->Deleted) ComboEmployee->addItem(EmployeeCaption(*e), e->ID);
        const int index = ComboEmployee->findData(selected);
        ComboEmployee->setCurrentIndex(index >= 0 ? index : (ComboEmployee->count() > 0 ? 0 : -1));
    }
    LabelDataStatus->hide();
    ShowSelectedCard();
}

void TGeneralTimeCardEditor::ShowStatus(bool saved) {
    QPalette palette = LabelDataStatus->palette();
    if (const TKestDriverStyle* style = KestDriverStyle()) {
        palette.setColor(QPalette::Window,
                         ToQColor(saved ? style->FSavedTimeCardBackColor : style->FNewTimeCardBackColor));
        palette.setColor(QPalette::WindowText,
                         ToQColor(saved ? style->FSavedTimeCardTextColor : style->FNewTimeCardTextColor));
    }
    LabelDataStatus->setPalette(palette);
    LabelDataStatus->setText(saved ? "保存済みのデータです" : "新規データです");
    LabelDataStatus->show();
}

void TGeneralTimeCardEditor::ShowSelectedCard() {
    TAppData* data = AppData();
    // Shows nothing until there is data and both lists have a selection.
    if (!data || ComboDate->currentIndex() < 0 || ComboEmployee->currentIndex() < 0) return;
    const TDateTime day = TDateTime::FromDays(ComboDate->currentData().toInt());
    const int employeeID = ComboEmployee->currentData().toInt();
    // FDate follows the chosen day, so next-day and month moves start from it.
    SetDate(day);
    const int status = data->GetSalaryStatus(employeeID, day);
    SetTitle(Q(FormatDateTime("M月d日(ddd)", day)) + " の " + ComboEmployee->currentText());
    TTimeCard stored;
    stored.Setting = &data->Setting();
    const bool saved = data->LoadTimeCard(employeeID, day, stored);
    if (saved) {
        FDraft.Assign(stored);
    } else {
        FDraft.Assign(NewTimeCard(*data, employeeID, day));
        // A new card takes its status from the salary status of that employee and day.
        FDraft.Status = TDataStatus(status);
    }
    ShowStatus(saved);
    // A stored holiday card shows whether it was worked (saving it again must not drop its work); a new holiday
    // card starts as not worked, whatever the card before was.
    if (!saved) {
        // Blocked so unchecking does not set off the box's own handlers.
        QSignalBlocker block(FInput->CBoxWorkDay);
        FInput->CBoxWorkDay->setChecked(false);
    }
    int start = -1, end = -1;
    // The schedule comes from the employee list. It stays -1 when the employee is not found.
    for (const auto& e : FEmployees)
        if (e->ID == employeeID) {
            start = e->ScheduledStart;
            end = e->ScheduledEnd;
        }
    FInput->SetSchedule(start, end);
    FInput->ShowDraft(saved && FInput->WorkedShown());
    // Only a card in dsEditing status can be changed.
    SetReadOnly(FDraft.Status != dsEditing);
    FShownDay = day.DayNumber();
    FShownEmployee = employeeID;
}

void TGeneralTimeCardEditor::SelectionChanged() {
    // A refused switch rebuilds the period of the shown day and puts both lists back with signals
    // blocked, so no second question is asked.
    if (FShownEmployee != 0 && !LeaveShownCard()) {
        // Back to the card still shown.
        SetDate(TDateTime::FromDays(FShownDay));
        QSignalBlocker b1(ComboDate), b2(ComboEmployee);
        ComboDate->setCurrentIndex(ComboDate->findData(FShownDay));
        ComboEmployee->setCurrentIndex(ComboEmployee->findData(FShownEmployee));
        return;
    }
    ShowSelectedCard();
}

bool TGeneralTimeCardEditor::LeaveShownCard() {
    // Read-only or unchanged cards are left without asking. Yes leaves only if the save succeeds,
    // No discards the changes, and any other answer stays.
    if (ReadOnly() || !FInput->Modified()) return true;
    switch (AskSaveChanges(this)) {
    case TAnswer::Yes:
        return SaveCard();
    case TAnswer::No:
        return true;
    default:
        return false;
    }
}

void TGeneralTimeCardEditor::reject() {
    // "入力終了" closes only when the shown card may be left.
    if (LeaveShownCard()) TCustomEditor::reject();
}

bool TGeneralTimeCardEditor::Validate() {
    // Checks may throw; SaveCard catches and shows them. ConfirmSave returns false when the clerk
    // declines.
    FInput->CheckBoxes();
    FInput->Validate();
    // A span of work over 24 hours is saved only when the clerk confirms it, as in the card editor.
    return FInput->ConfirmSave(this);
}

void TGeneralTimeCardEditor::ApplyData() {
    // Scheduled minutes use the calendar item for the draft's date, or null when the loaded period
    // has none.
    FInput->ApplyInputs([this] {
        auto it = FCalendar.find(FDraft.Date.DayNumber());
        return ScheduledMinutes(it == FCalendar.end() ? nullptr : it->second.get(), FDraft);
    });
    // Totals are worked out only after all inputs are in the draft.
    FDraft.Calc();
}

// Saving also brings the later cards' running totals up to date, as every other save of a card does: a card
// entered between stored ones changes the week and month minutes of those after it.
bool TGeneralTimeCardEditor::SaveCard() {
    try {
        if (!Validate()) return false;
        ApplyData();
        TAppData* data = AppData();
        // A negative result counts as failure, and the store's last error is added to the message.
        if (!data || data->SaveTimeCardWithRelatives(FDraft) < 0)
            throw std::runtime_error("勤怠データを保存できませんでした" +
                                     (data ? "\r\n" + data->LastError() : std::string()));
        return true;
    } catch (const std::exception& error) {
        // Errors are shown here, so callers only check the boolean.
        ShowErrorMessage(this, ErrorText(error));
        return false;
    }
}

void TGeneralTimeCardEditor::AcceptEditor() {
    if (!SaveCard()) return;
    // On the last day of the period, the day after falls in the next period, and SetDate rebuilds
    // the day list for it.
    SetDate(FDate.AddDays(1));
    ShowSelectedCard();
    FInput->FocusFirst();
}

void TGeneralTimeCardEditor::UpdateControls() {
    TCustomEditor::UpdateControls();
    // The extra save button and the inputs are disabled while the card is read-only.
    if (ButtonNextEmployee) ButtonNextEmployee->setEnabled(!ReadOnly());
    if (FInput) FInput->SetInputsEnabled(!ReadOnly());
}

void TGeneralTimeCardEditor::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    // The focus waits for the event loop, so it is set after the show has finished.
    QTimer::singleShot(0, this, [this] { ComboDate->setFocus(); });
}

// Enter in the day or employee list moves on as it does in every other input.
bool TGeneralTimeCardEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == ComboDate || watched == ComboEmployee)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A closed list steps by these keys and reports it as a choice.
        FSteppedByKey = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home ||
                        key->key() == Qt::Key_End || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift+Enter goes back: from the employee list to the day list. From the day list,
            // with no target, the key is still consumed.
            const bool forward = !(key->modifiers() & Qt::ShiftModifier);
            QWidget* next = watched == ComboDate ? (forward ? ComboEmployee : nullptr)
                                                 : (forward ? FInput->ComboBusinessKind : ComboDate);
            if (next && next->isEnabled()) next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return TCustomEditor::eventFilter(watched, event);
}

void TGeneralTimeCardEditor::keyPressEvent(QKeyEvent* event) {
    // F3 reports the focused widget's object name and class name.
    if (event->key() == Qt::Key_F3) {
        QWidget* focused = QApplication::focusWidget();
        Inform(this, focused ? focused->objectName() + ":" + focused->metaObject()->className()
                             : QString("ActiveControl is null"));
        return;
    }
    TCustomEditor::keyPressEvent(event);
}
