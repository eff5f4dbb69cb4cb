/*
 * Builds and runs the employee editor's basic-information page and its checks, and carries data
 * between the widgets and the TEmployee it is given. RefreshData fills the inputs from FEmployee.
 * When FEmployee is null it clears and disables them. Validate runs one check per input through
 * CheckInput, which shows the refused input's page and rethrows. ApplyData writes the inputs back
 * into the same employee. The link, labour and insurance pages each receive a copy of the employee
 * in RefreshData and write their part back in ApplyData. FPaidHolidayAtDay holds the paid-leave
 * grant date as a day number between those steps. The insurance page's first-grade proposal comes
 * from a scratch employee built from whatever is typed at the time.
 */
#include "screens/master/employeeeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "domain/salaryinsurance.h"
#include "screens/link/driverlinkpage.h"
#include "screens/master/employeelaborpage.h"
#include "screens/master/employeeinsurancepage.h"
#include "screens/master/masterinputs.h"
#include "screens/timecards/paidholidayeditor.h"
#include "screens/timecards/timerangeedit.h"

namespace {

// The date of a date box: false when the text is not a date; an empty box gives a zero date.
bool DateIn(const QLineEdit* box, TDateTime& date) {
    const std::string text = box->text().trimmed().toStdString();
    // The date is reset first, so an empty or unreadable text leaves a zero date behind. ApplyData
    // stores that zero date as no date.
    date = TDateTime();
    if (text.empty()) return true;
    if (!TryStrToDateTime(text, date)) return false;
    date = date.DateOnly();
    // The time of day is dropped. A parsed date whose day number is 1 or less is refused, which
    // keeps that range free to mean no date.
    return date.DayNumber() > 1;
}

QString DateText(TDateTime date) {
    // Day numbers of 1 or less show as an empty box, which DateIn reads back as no date.
    return date.DayNumber() > 1 ? Q(DateToStr(date)) : QString();
}

QLineEdit* NewDateBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFixedWidth(120);
    box->setPlaceholderText("yyyy/mm/dd");
    // Input method is switched off so dates are typed directly as digits and slashes.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}

bool LinkConfigured() {
    const TLocalSetting* local = LocalSetting();
    // The link tab counts as configured only when local settings exist and their account value is
    // not empty.
    return local && !local->Read(LocalKeys::Taldor::Account).empty();
}

// The pay of the employee's kind of pay (monthly, daily or hourly); the other two are 0.
void SetPayOfType(TEmployee& e, int price) {
    // For example, bstPart with price 1200 gives PerHour 1200 with BaseSalary and DailySalary 0.
    // Any type other than daily or part puts the price in BaseSalary.
    e.BaseSalary = e.DailySalary = e.PerHour = 0;
    (e.BaseSalaryType == bstDaily ? e.DailySalary : e.BaseSalaryType == bstPart ? e.PerHour : e.BaseSalary) = price;
}

// The fixed monthly pay a first grade is proposed from: the scheduled days of the pay period of joining (this
// month's without a date of joining) and the employee's scheduled day.
int64_t ProposedPay(const TEmployee& e) {
    // An employee who already has grades gets 0. The insurance page treats 0 as withdrawing any
    // earlier proposal.
    if (!e.Insurance.Grades.empty()) return 0;
    TAppData* data = AppData();
    const TCalcSetting& setting = ActiveCalcSetting();
    // The day length is the employee's own scheduled minutes when above 0, and otherwise the
    // company setting.
    int days = 0, dayMinutes = e.RegularMinutes > 0 ? e.RegularMinutes : setting.RegularMinutes;
    // Days are counted only for pay types other than bstBase, and only when app data exists.
    // Otherwise 0 days is passed on.
    if (data && e.BaseSalaryType != bstBase) {
        // The period is the pay period containing the date of joining, or containing today when no
        // date of joining is set.
        const TPeriod period = setting.PeriodOf(e.EnterDate.DayNumber() > 0 ? e.EnterDate : Today());
        int legal = 0, scheduled = 0, minutes = 0;
        // Only days, the first count, is used. legal, scheduled and minutes are discarded.
        data->GetBusinessDays(period.Start, period.End, days, legal, scheduled, minutes);
    }
    return ProposedRemuneration(e, days, dayMinutes);
}

} // namespace

TEmployeeEditor::TEmployeeEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("EmployeeEditor");
}

TEmployeeEditor::~TEmployeeEditor() = default;

void TEmployeeEditor::InitEditor() {
    AskBeforeDiscarding();
    SetIconPicture("SUB_EMPLOYEES");
    auto* layout = new QVBoxLayout(EditorArea());
    layout->setContentsMargins(0, 8, 0, 0);
    PageMain = new QTabWidget(EditorArea());
    PageMain->setObjectName("PageMain");
    PageMain->addTab(CreatePersonalPage(), "基本情報");
    PageMain->addTab(CreateSalaryPage(), "給与関連の情報");
    // The tab indexes are fixed by this order: 0 basic, 1 pay, 2 link, 3 labour, 4 insurance.
    // RefreshData, Validate and ApplyData refer to the link page as index 2, and EnableInputs uses
    // pages 0 and 1, so inserting a tab before them would break those checks.
    SheetCooperation = new TDriverLinkPage(PageMain);
    PageMain->addTab(SheetCooperation, "データ連携情報");
    SheetLabor = new TEmployeeLaborPage(PageMain);
    PageMain->addTab(SheetLabor, "労務管理");
    // A driver tied to the employee makes the employee a driver.
    SheetCooperation->OnDriverChosen = [this] { SheetLabor->CBoxIsDriver->setChecked(true); };
    // A grant made on the labour page updates the shown days and the grant date the same way the
    // paid holiday editor does.
    SheetLabor->OnApplyGrant = [this](double days, TDateTime date) {
        EBoxMaxPaidHoliday->setText(Q(FormatFloat("0.#", days)));
        FPaidHolidayAtDay = date.DayNumber();
        ShowPaidHolidayInfo();
    };
    SheetInsurance = new TEmployeeInsurancePage(PageMain);
    PageMain->addTab(SheetInsurance, "社会保険");
    // The proposal follows the pay typed on the other pages.
    connect(PageMain, &QTabWidget::currentChanged, this, [this] {
        // The proposal is rebuilt each time the insurance tab is opened, so pay changed on the
        // other pages is picked up.
        if (PageMain->currentWidget() == SheetInsurance) ProposeFirstGrade();
    });
    layout->addWidget(PageMain);
    FocusFollowsPages(PageMain);
    setMinimumSize(980, 640);
    MoveFocusOnEnter(this);
}

// ---------------------------------------------------------------------------------------------
// Basic information

QWidget* TEmployeeEditor::CreatePersonalPage() {
    auto* page = new QWidget;
    page->setObjectName("SheetPersonal");
    auto* form = new QGridLayout(page);
    form->setContentsMargins(16, 16, 16, 16);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);

    EBoxID = NewIDBox(page);
    EBoxCode = NewTextBox(page, "EBoxCode");
    EBoxCode->setFixedWidth(120);
    // Input method is switched off so the employee code is typed directly.
    EBoxCode->setAttribute(Qt::WA_InputMethodEnabled, false);
    EBoxName = NewTextBox(page, "EBoxName");
    EBoxName->setFixedWidth(240);
    QWidget* sexRow = NewRadioPair(page, RadioMale, "RadioMale", "男性", RadioFemale, "RadioFemale", "女性");
    ComboDepartment = new QComboBox(page);
    ComboDepartment->setObjectName("ComboDepartment");
    ComboDepartment->setMinimumWidth(240);
    ComboState = new QComboBox(page);
    ComboState->setObjectName("ComboState");
    ComboState->setMinimumWidth(120);
    EBoxEnterDate = NewDateBox(page, "EBoxEnterDate");
    EBoxLeaveDate = NewDateBox(page, "EBoxLeaveDate");
    QWidget* datesRow = NewRow(page, {EBoxEnterDate, NewLabel(page, "　退職日", "LabelLeaveDate"), EBoxLeaveDate});

    EBoxRegularMinutes = NewNumberBox(page, "EBoxRegularMinutes", 80);
    QWidget* regularRow =
        NewRow(page, {EBoxRegularMinutes, NewLabel(page, "時間　( 空白の場合は会社の所定労働時間 )", "Label4")});
    EBoxScheduledStart = NewTextBox(page, "EBoxScheduledStart");
    EBoxScheduledEnd = NewTextBox(page, "EBoxScheduledEnd");
    // These boxes become minutes past midnight in ApplyData. When either box is empty, both are
    // stored as -1.
    for (QLineEdit* box : {EBoxScheduledStart, EBoxScheduledEnd}) {
        box->setFixedWidth(80);
        InstallTimeKeyFilter(box, TTimeBoxKind::OptionalClock);
    }
    QWidget* scheduleRow =
        NewRow(page, {EBoxScheduledStart, NewLabel(page, "～", "LabelScheduledTo"), EBoxScheduledEnd,
                      NewLabel(page, "( 入力すると打刻から遅刻・早退を提案します )", "LabelScheduled")});
    // Created in reading order, which is the order Tab and Enter follow.
    EBoxMemo = NewTextBox(page, "EBoxMemo");
    EBoxMemo->setMinimumWidth(360);

    GroupPaidHoliday = new QGroupBox("有給", page);
    GroupPaidHoliday->setObjectName("GroupPaidHoliday");
    auto* paid = new QGridLayout(GroupPaidHoliday);
    paid->setContentsMargins(12, 16, 12, 12);
    EBoxMaxPaidHoliday = NewNumberBox(GroupPaidHoliday, "EBoxMaxPaidHoliday", 80);
    // Changed through 変更...: typed keys must not reach the input that had the focus before the click.
    MakeShowOnlyBox(EBoxMaxPaidHoliday);
    ButtonPaidHoliday = new QPushButton("変更...", GroupPaidHoliday);
    ButtonPaidHoliday->setObjectName("ButtonPaidHoliday");
    LabelMaxPaidHolidayAt = new QLabel(GroupPaidHoliday);
    LabelMaxPaidHolidayAt->setObjectName("LabelMaxPaidHolidayAt");
    LabelPaidHolidayInfo = new QLabel(GroupPaidHoliday);
    LabelPaidHolidayInfo->setObjectName("LabelPaidHolidayInfo");
    paid->addWidget(new QLabel("有給取得数", GroupPaidHoliday), 0, 0);
    paid->addWidget(EBoxMaxPaidHoliday, 0, 1);
    paid->addWidget(new QLabel("日", GroupPaidHoliday), 0, 2);
    paid->addWidget(ButtonPaidHoliday, 0, 3);
    // The date label and the usage label span columns 1 to 4 under the count, the unit and the
    // button.
    paid->addWidget(LabelMaxPaidHolidayAt, 1, 1, 1, 4);
    paid->addWidget(LabelPaidHolidayInfo, 2, 1, 1, 4);
    paid->setColumnStretch(4, 1);

    AddFormRow(form, 0, "ID", EBoxID);
    AddFormRow(form, 1, "社員コード", EBoxCode);
    AddFormRow(form, 2, "名前", EBoxName);
    AddFormRow(form, 3, "性別", sexRow);
    AddFormRow(form, 4, "所属部署", ComboDepartment);
    AddFormRow(form, 5, "雇用状態", ComboState);
    AddFormRow(form, 6, "入社日", datesRow);
    AddFormRow(form, 7, "所定労働時間", regularRow);
    AddFormRow(form, 8, "始業・終業時刻", scheduleRow);
    AddFormRow(form, 9, "備考", EBoxMemo);
    // The paid-leave group spans three columns. Row 11 takes the spare height, so the rows above
    // stay packed at the top.
    form->addWidget(GroupPaidHoliday, 10, 0, 1, 3);
    form->setColumnStretch(2, 1);
    form->setRowStretch(11, 1);
    // This runs on editingFinished rather than on every keystroke, so a partly typed date never
    // switches the state.
    connect(EBoxLeaveDate, &QLineEdit::editingFinished, this, [this] { LeaveDateChanged(); });
    connect(ButtonPaidHoliday, &QPushButton::clicked, this, [this] { ButtonPaidHolidayClick(); });
    // The calculation grid is recomputed as the scheduled hours are typed.
    connect(EBoxRegularMinutes, &QLineEdit::textChanged, this, [this] { UpdateCalcGrid(); });
    return page;
}

void TEmployeeEditor::FillDepartments() {
    TAppData* data = AppData();
    // Without app data, FDepartments keeps whatever it held before.
    if (data) data->LoadDepartments(FDepartments);
    ComboDepartment->clear();
    // Item data 0 stands for no department. ShowEmployee falls back to this item when the
    // employee's department is not listed.
    ComboDepartment->addItem("(未指定)", 0);
    const int own = FEmployee ? FEmployee->DepartmentID : 0;
    for (const auto& d : FDepartments)
        if (!d->Deleted || d->ID == own) ComboDepartment->addItem(Q(d->Name), d->ID);
}

void TEmployeeEditor::ShowPaidHolidayInfo() {
    const double granted = NumberIn(EBoxMaxPaidHoliday);
    // A day number of 10 or less is treated as no grant date.
    if (FPaidHolidayAtDay <= 10) {
        LabelMaxPaidHolidayAt->setText("(未入力です)");
    } else {
        LabelMaxPaidHolidayAt->setText(
            Q(FormatDateTime("yyyy年M月d日", TDateTime::FromDays(FPaidHolidayAtDay)) + "時点"));
    }
    double used = 0;
    // Used days are counted only for a saved employee (ID above 0) with a grant date, from that
    // date to today. Otherwise used stays 0.
    if (TAppData* data = AppData(); data && FEmployee && FEmployee->ID > 0 && FPaidHolidayAtDay > 10)
        used = data->GetUsedPaidHoliday(FEmployee->ID, TDateTime::FromDays(FPaidHolidayAtDay), Today());
    LabelPaidHolidayInfo->setText(
        Q(FormatFloat("0.#日消化済み", used) + FormatFloat(" ( 残り0.#日 )", granted - used)));
}

void TEmployeeEditor::ButtonPaidHolidayClick() {
    auto* editor = Screens().Get<TPaidHolidayEditor>();
    // The stored grant date, so that looking and pressing OK does not move it (today only without one).
    editor->SetDate(FPaidHolidayAtDay > 10 ? TDateTime::FromDays(FPaidHolidayAtDay) : Today());
    editor->SetCount(NumberIn(EBoxMaxPaidHoliday));
    // Cancel leaves the count, the date and the labour page unchanged.
    if (!editor->Execute()) return;
    EBoxMaxPaidHoliday->setText(Q(FormatFloat("0.#", editor->Count())));
    FPaidHolidayAtDay = editor->Date().DayNumber();
    ShowPaidHolidayInfo();
    // The labour page gets the same grant date, so both pages agree.
    SheetLabor->SetPaidLeaveAt(editor->Date());
}

// ---------------------------------------------------------------------------------------------
// Refresh, check and apply

void TEmployeeEditor::RefreshData() {
    // FRefreshing is true while the inputs are being filled. UpdateCalcGrid is called once, after
    // it is cleared.
    FRefreshing = true;
    ComboState->clear();
    // States are added in value order with the state as item data. ShowEmployee, LeaveDateChanged
    // and ApplyData look states up through this data.
    for (int s = esEnrollment; s <= esRetirement; ++s)
        ComboState->addItem(Q(EmployeeStateText(s)), s);
    FillDepartments();
    FillSalaryItems();
    const TLocalSetting* local = LocalSetting();
    LabelOverMinimum->setText(Q(local ? local->Read(LocalKeys::Salary::OverMinimumName)
                                      : std::string(LocalKeys::Salary::OverMinimumName.Default)));
    if (FEmployee) {
        ShowEmployee(*FEmployee);
    } else {
        // Every line edit under the editor area is emptied, including those on the side pages, and
        // the grant date is reset.
        for (QLineEdit* box : EditorArea()->findChildren<QLineEdit*>())
            box->clear();
        FPaidHolidayAtDay = 0;
    }
    // With no employee, the basic and pay pages are disabled. The labour page is disabled a few
    // lines below.
    EnableInputs(FEmployee != nullptr);
    FillYears();
    FRefreshing = false;
    UpdateCalcGrid();
    PageMain->setTabVisible(2, LinkConfigured());
    // Each side page gets its own copy, or a default employee when there is none. Nothing reaches
    // FEmployee until ApplyData.
    SheetCooperation->SetEmployee(FEmployee ? *FEmployee : TEmployee());
    SheetLabor->SetEmployee(FEmployee ? *FEmployee : TEmployee());
    SheetLabor->setEnabled(FEmployee != nullptr);
    SheetInsurance->SetEmployee(FEmployee ? *FEmployee : TEmployee());
    // This must come after SheetInsurance->SetEmployee, which replaces the page's grades and
    // clears its previous proposal.
    ProposeFirstGrade();
    PageMain->setCurrentIndex(0);
    TCustomEditor::RefreshData();
}

void TEmployeeEditor::ShowEmployee(const TEmployee& e) {
    EBoxID->setText(DigitsText(e.ID));
    EBoxCode->setText(Q(e.Code));
    EBoxName->setText(Q(e.Name));
    // An unknown state makes findData return -1, which leaves the combo empty. Validate then
    // refuses it.
    ComboState->setCurrentIndex(ComboState->findData(int(e.State)));
    EBoxEnterDate->setText(DateText(e.EnterDate));
    EBoxLeaveDate->setText(DateText(e.LeaveDate));
    (e.FSexuality == 1 ? RadioFemale : RadioMale)->setChecked(true);
    EBoxMemo->setText(Q(e.Memo));
    // The combo index is the salary type value, as ApplyData reads it back.
    // ComboBaseSalaryTypeChange runs before the amounts are shown.
    ComboBaseSalaryType->setCurrentIndex(int(e.BaseSalaryType));
    ComboBaseSalaryTypeChange();
    EBoxOverMinimum->setText(DigitsText(e.OverMinimum));
    EBoxMaxPaidHoliday->setText(DigitsText(e.MaxPaidHoliday, "#.#"));
    // The grant date is stored as a day number before ShowPaidHolidayInfo, which reads it.
    FPaidHolidayAtDay = e.MaxPaidHolidayAt.DayNumber();
    ShowPaidHolidayInfo();
    EBoxResidentTax->setText(DigitsText(e.ResidentTax));
    EBoxResidentTaxForAdjust->setText(DigitsText(e.ResidentTaxForAdjust));
    EBoxDependents->setText(DigitsText(e.Dependents));
    CBoxHasSpouse->setChecked(e.HasSpouse);
    CBoxEnabledEmploymentInsurance->setChecked(e.EnabledEmploymentInsurance);
    // Minutes are shown as hours, for example 450 as 7.5. A value of 0 or less shows an empty box,
    // meaning the company's scheduled time.
    EBoxRegularMinutes->setText(e.RegularMinutes > 0 ? Q(FormatFloat("0.##", e.RegularMinutes / 60.0)) : QString());
    // A negative value shows an empty box. Otherwise the minutes past midnight are shown as a
    // clock time.
    EBoxScheduledStart->setText(e.ScheduledStart >= 0 ? Q(THMTime(0, e.ScheduledStart).ToString()) : QString());
    EBoxScheduledEnd->setText(e.ScheduledEnd >= 0 ? Q(THMTime(0, e.ScheduledEnd).ToString()) : QString());
    // A department that is not listed gives findData -1, which is raised to index 0, the
    // unassigned item.
    ComboDepartment->setCurrentIndex(std::max(0, ComboDepartment->findData(e.DepartmentID)));
    ShowSalaryItemsOf(e);
}

void TEmployeeEditor::LeaveDateChanged() {
    TDateTime leave;
    if (!DateIn(EBoxLeaveDate, leave)) return; // refused on save
    const int state = ComboState->currentData().toInt();
    // A leave date on or before today switches any other state to retired, while a future date
    // changes nothing. Emptying the box switches a retired employee back to esEnrollment.
    if (leave.DayNumber() > 1 && leave <= Today() && state != esRetirement)
        ComboState->setCurrentIndex(ComboState->findData(int(esRetirement)));
    else if (leave.DayNumber() <= 1 && state == esRetirement)
        ComboState->setCurrentIndex(ComboState->findData(int(esEnrollment)));
}

void TEmployeeEditor::EnableInputs(bool enabled) {
    // Only the basic and pay pages are covered. EBoxID keeps its own enabled state.
    for (QWidget* page : {PageMain->widget(0), PageMain->widget(1)})
        for (QWidget* input : page->findChildren<QWidget*>())
            if (input != EBoxID) input->setEnabled(enabled);
}

bool TEmployeeEditor::Validate() {
    // The first failing check throws out of Validate through CheckInput. false is returned only
    // when the clerk declines the leave-date question below.
    CheckInput(EBoxName, [this] {
        if (EBoxName->text().trimmed().isEmpty()) throw std::runtime_error("名前を入力してください");
    });
    CheckInput(ComboState, [this] {
        if (ComboState->currentIndex() < 0) throw std::runtime_error("雇用状態を入力してください");
    });
    CheckInput(EBoxEnterDate, [this] {
        TDateTime date;
        if (!DateIn(EBoxEnterDate, date)) throw std::runtime_error("入社日には日付を yyyy/mm/dd の形で入力してください");
    });
    CheckInput(EBoxLeaveDate, [this] {
        TDateTime enter, leave;
        if (!DateIn(EBoxLeaveDate, leave)) throw std::runtime_error("退職日には日付を yyyy/mm/dd の形で入力してください");
        DateIn(EBoxEnterDate, enter);
        if (leave.DayNumber() > 1 && enter.DayNumber() > 1 && leave < enter)
            throw std::runtime_error("退職日には入社日以降の日付を入力してください");
        // A retired state needs a leave date.
        if (ComboState->currentData().toInt() == esRetirement && leave.DayNumber() <= 1)
            throw std::runtime_error("退職した従業員の退職日を入力してください");
    });
    CheckInput(EBoxCode, [this] {
        const std::string code = EBoxCode->text().trimmed().toStdString();
        TAppData* data = AppData();
        // An empty code is not checked for duplicates. The employee's own ID (0 when new) is
        // excluded from the search.
        if (!code.empty() && data && data->EmployeeCodeInUse(code, FEmployee ? FEmployee->ID : 0))
            throw std::runtime_error("社員コード「" + code + "」は他の従業員に使われています");
    });
    CheckInput(EBoxRegularMinutes, [this] {
        // Text that is not a number reads as -1 and fails the 0 to 24 range. An empty box passes.
        const double hours = NumberIn(EBoxRegularMinutes, -1);
        if (!EBoxRegularMinutes->text().trimmed().isEmpty() && (hours < 0 || hours > 24))
            throw std::runtime_error("所定労働時間には0から24までの時間数を入力してください");
    });
    for (QLineEdit* box : {EBoxScheduledStart, EBoxScheduledEnd})
        CheckInput(box, [box] {
            const QString fault = TimeBoxFault(box);
            if (!fault.isEmpty()) throw std::runtime_error(fault.toStdString());
        });
    CheckInput(EBoxScheduledEnd, [this] {
        // Exactly one filled time is refused, since ApplyData would otherwise store -1 for both.
        if (EBoxScheduledStart->text().isEmpty() != EBoxScheduledEnd->text().isEmpty())
            throw std::runtime_error("始業時刻と終業時刻は両方入力するか、両方空白にしてください");
    });
    CheckInput(EBoxPrice, [this] { CheckedAmount(EBoxPrice, ComboBaseSalaryType->currentText()); });
    CheckInput(EBoxOverMinimum, [this] { CheckedAmount(EBoxOverMinimum, LabelOverMinimum->text()); });
    CheckInput(EBoxResidentTax, [this] { CheckedAmount(EBoxResidentTax, "住民税月額"); });
    CheckInput(EBoxResidentTaxForAdjust, [this] { CheckedAmount(EBoxResidentTaxForAdjust, "住民税調整月"); });
    // The limit of 99 matches the one ApplyData passes when reading the same box.
    CheckInput(EBoxDependents, [this] { CheckedAmount(EBoxDependents, "扶養家族数", 99); });
    CheckInput(FSalaryItemGrid, [this] { CheckSalaryItems(); });
    // The insurance page's check is tied to the birth date box, the only input it refuses.
    CheckInput(SheetInsurance->EBoxBirthDate, [this] { SheetInsurance->Validate(); });
    CheckInput(SheetCooperation->ButtonTaldorCode, [this] {
        // The link page is checked only while its tab is shown.
        if (PageMain->isTabVisible(2)) SheetCooperation->Validate();
    });
    // A leave date typed before days that already have cards: the cards stay and their pay periods pay them, so
    // the clerk is told and decides.
    TDateTime leave;
    TAppData* data = AppData();
    // The question is asked only for a saved employee whose leave date was set to a real date that
    // differs from the stored one.
    if (data && FEmployee && FEmployee->ID > 0 && DateIn(EBoxLeaveDate, leave) && leave.DayNumber() > 1 &&
        leave.DayNumber() != FEmployee->LeaveDate.DayNumber()) {
        TTimeCardList later;
        // The search runs from the day after the leave date to the end of year 9999, so any later
        // card is found.
        data->LoadTimeCards(FEmployee->ID, TDateTime::FromDays(leave.DayNumber() + 1), EncodeDate(9999, 12, 31),
                            later);
        if (!later.empty()) {
            const QString text =
                QString("退職日（%1）より後の日付に勤怠が%2件あります（%3〜%4）。\r\n"
                        "これらの勤怠は削除されず、その月の給与に含まれます。\r\n\r\nこのまま保存しますか？")
                    .arg(Q(FormatDateTime("yyyy/MM/dd", leave)))
                    .arg(later.size())
                    .arg(Q(FormatDateTime("yyyy/MM/dd", later.front()->Date)))
                    .arg(Q(FormatDateTime("yyyy/MM/dd", later.back()->Date)));
            // Answering no returns to the leave date and keeps the editor open by returning false.
            if (!AskYesNo(this, text)) {
                PageMain->setCurrentIndex(0);
                EBoxLeaveDate->setFocus();
                return false;
            }
        }
    }
    return true;
}

void TEmployeeEditor::CheckInput(QWidget* input, const std::function<void()>& check) {
    try {
        check();
    } catch (...) {
        // The refused input is shown and takes the focus, so that it can be corrected at once.
        for (int i = 0; i < PageMain->count(); ++i)
            if (PageMain->widget(i)->isAncestorOf(input)) PageMain->setCurrentIndex(i);
        input->setFocus();
        // The exception is rethrown, so the caller still receives the refusal and its message.
        throw;
    }
}

void TEmployeeEditor::ApplyData() {
    // With no employee, nothing is written.
    if (!FEmployee) return;
    TEmployee& e = *FEmployee;
    e.Name = EBoxName->text().trimmed().toStdString();
    e.Memo = EBoxMemo->text().toStdString();
    e.Code = EBoxCode->text().trimmed().toStdString();
    e.State = TEmployeeState(ComboState->currentData().toInt());
    // Both dates have already passed Validate. Text that does not parse would become a zero date
    // here.
    DateIn(EBoxEnterDate, e.EnterDate);
    DateIn(EBoxLeaveDate, e.LeaveDate);
    // The state follows a leave date that has passed.
    if (e.LeaveDate.DayNumber() > 1 && e.LeaveDate <= Today() && e.State == esEnrollment) e.State = esRetirement;
    e.DepartmentID = ComboDepartment->currentData().toInt();
    // Retired employees are marked deleted, and every other state clears the mark.
    e.Deleted = e.State == esRetirement;
    e.FSexuality = RadioFemale->isChecked() ? 1 : 0;
    // No selection (-1) is taken as type 0.
    e.BaseSalaryType = TBaseSalaryType(std::max(0, ComboBaseSalaryType->currentIndex()));
    // The amount goes to the field of the chosen type, and the other two are set to 0.
    SetPayOfType(e, CheckedAmount(EBoxPrice, {}));
    e.OverMinimum = CheckedAmount(EBoxOverMinimum, {});
    e.ResidentTax = CheckedAmount(EBoxResidentTax, {});
    e.ResidentTaxForAdjust = CheckedAmount(EBoxResidentTaxForAdjust, {});
    e.MaxPaidHoliday = NumberIn(EBoxMaxPaidHoliday);
    e.MaxPaidHolidayAt = TDateTime::FromDays(FPaidHolidayAtDay);
    e.HasSpouse = CBoxHasSpouse->isChecked();
    e.EnabledEmploymentInsurance = CBoxEnabledEmploymentInsurance->isChecked();
    e.Dependents = CheckedAmount(EBoxDependents, {}, 99);
    // Hours become minutes rounded to the nearest minute, for example 7.75 gives 465.
    e.RegularMinutes = int(std::nearbyint(NumberIn(EBoxRegularMinutes) * 60));
    auto clock = [](const QLineEdit* box) {
        int h = 0, m = 0;
        return ReadTimeText(box->text().toStdString(), h, m) ? h * 60 + m : -1;
    };
    e.ScheduledStart = clock(EBoxScheduledStart);
    e.ScheduledEnd = clock(EBoxScheduledEnd);
    // When either time is missing, both are cleared to -1.
    if (e.ScheduledStart < 0 || e.ScheduledEnd < 0) e.ScheduledStart = e.ScheduledEnd = -1;
    ApplySalaryItems(e);
    // While the link tab is hidden, the employee's link fields keep the values they came with.
    if (PageMain->isTabVisible(2)) SheetCooperation->ApplyTo(e);
    SheetLabor->ApplyTo(e);
    SheetInsurance->ApplyTo(e);
}

void TEmployeeEditor::ProposeFirstGrade() {
    if (!FEmployee) return;
    // A scratch employee is built from what is typed now, so pay that has not been saved still
    // drives the proposal.
    TEmployee typed;
    typed.ID = FEmployee->ID;
    // These are the page's current grades, so a grade added there stops the proposal in
    // ProposedPay.
    typed.Insurance = SheetInsurance->Insurance();
    DateIn(EBoxEnterDate, typed.EnterDate);
    typed.BaseSalaryType = TBaseSalaryType(std::max(0, ComboBaseSalaryType->currentIndex()));
    // Pay that cannot be taken proposes nothing; saving refuses it.
    const auto amount = [](const QLineEdit* box) {
        try {
            return CheckedAmount(box, {});
        } catch (const std::exception&) {
            return 0;
        }
    };
    SetPayOfType(typed, amount(EBoxPrice));
    typed.OverMinimum = amount(EBoxOverMinimum);
    const double hours = NumberIn(EBoxRegularMinutes, -1);
    // Hours that are empty, or not above 0 and at most 24, give 0, so ProposedPay uses the
    // company's day length.
    typed.RegularMinutes = hours > 0 && hours <= 24 ? int(std::nearbyint(hours * 60)) : 0;
    ApplySalaryItems(typed);
    SheetInsurance->ProposeFirstGrade(ProposedPay(typed), typed.EnterDate);
}

void TEmployeeEditor::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    // The focus is set on a zero-delay timer, so it runs after the show event has been handled.
    QTimer::singleShot(0, this, [this] { EBoxCode->setFocus(); });
}
