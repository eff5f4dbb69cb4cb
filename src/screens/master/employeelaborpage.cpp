/*
 * Builds the labour page from two groups and keeps the employee's identifier, joining date and
 * paid-leave date, so that ShowGrants can recompute the grant lines whenever the weekly days
 * change or the editor reports a new paid-leave date. ShowGrants asks the statutory rules for the
 * next grant and the data store for the ledger of past grants, and remembers the latest grant and
 * the days held on its date as the due grant. ButtonApplyGrantClick hands that due grant to
 * OnApplyGrant after a yes/no question. It then moves the page's paid-leave date to the grant
 * date, so the button turns off. Only IsDriver and WeeklyWorkDays go back to the employee through
 * ApplyTo.
 */
#include "screens/master/employeelaborpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/appglobals.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "domain/numfmt.h"
#include "domain/paidleave.h"
#include "store/appdata.h"

TEmployeeLaborPage::TEmployeeLaborPage(QWidget* parent) : QWidget(parent) {
    setObjectName("SheetLabor");
    auto* driverGroup = new QGroupBox("労働時間", this);
    auto* driverLayout = new QVBoxLayout(driverGroup);
    CBoxIsDriver = new QCheckBox("ドライバー（自動車運転者の労働時間等の改善基準の対象）", driverGroup);
    CBoxIsDriver->setObjectName("CBoxIsDriver");
    driverLayout->addWidget(CBoxIsDriver);
    auto* note = new QLabel("拘束時間・休息期間・年960時間の時間外労働を「労働時間のチェック」で確認します。", driverGroup);
    note->setWordWrap(true);
    driverLayout->addWidget(note);

    auto* leaveGroup = new QGroupBox("年次有給休暇", this);
    auto* form = new QFormLayout(leaveGroup);
    ComboWeeklyDays = new QComboBox(leaveGroup);
    ComboWeeklyDays->setObjectName("ComboWeeklyDays");
    // Data 0 marks the ordinary grant for five or more days, and items 4 down to 1 carry their day
    // count, so currentData gives exactly the value stored as WeeklyWorkDays.
    ComboWeeklyDays->addItem("5日以上（通常の付与）", 0);
    for (int d = 4; d >= 1; --d)
        ComboWeeklyDays->addItem(QString("%1日（比例付与）").arg(d), d);
    form->addRow("週の所定労働日数", ComboWeeklyDays);
    LabelGrants = new QLabel(leaveGroup);
    LabelGrants->setObjectName("LabelGrants");
    LabelGrants->setWordWrap(true);
    form->addRow("法定の付与", LabelGrants);
    LabelNextGrant = new QLabel(leaveGroup);
    LabelNextGrant->setObjectName("LabelNextGrant");
    form->addRow("次回の付与", LabelNextGrant);
    ButtonApplyGrant = new QPushButton("付与を反映...", leaveGroup);
    ButtonApplyGrant->setObjectName("ButtonApplyGrant");
    form->addRow("", ButtonApplyGrant);
    connect(ButtonApplyGrant, &QPushButton::clicked, this, [this] { ButtonApplyGrantClick(); });
    // A change of weekly days recomputes both grant lines before OK; SetEmployee blocks this
    // signal while it selects the stored value, so ShowGrants runs once there.
    connect(ComboWeeklyDays, &QComboBox::currentIndexChanged, this, [this] { ShowGrants(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(driverGroup);
    layout->addWidget(leaveGroup);
    layout->addStretch(1);
}

void TEmployeeLaborPage::SetEmployee(const TEmployee& employee) {
    FEmployeeID = employee.ID;
    FEnterDate = employee.EnterDate;
    FPaidLeaveAt = employee.MaxPaidHolidayAt;
    CBoxIsDriver->setChecked(employee.IsDriver);
    ComboWeeklyDays->blockSignals(true);
    // A stored value that matches no item (findData gives -1) falls back to the first item, the
    // ordinary grant.
    ComboWeeklyDays->setCurrentIndex(std::max(0, ComboWeeklyDays->findData(employee.WeeklyWorkDays)));
    ComboWeeklyDays->blockSignals(false);
    ShowGrants();
}

void TEmployeeLaborPage::SetPaidLeaveAt(TDateTime date) {
    FPaidLeaveAt = date;
    ShowGrants();
}

void TEmployeeLaborPage::ApplyTo(TEmployee& employee) const {
    employee.IsDriver = CBoxIsDriver->isChecked();
    employee.WeeklyWorkDays = ComboWeeklyDays->currentData().toInt();
}

void TEmployeeLaborPage::ShowGrants() {
    // The due grant is reset first, so that each early return leaves the apply button off and
    // gives ButtonApplyGrantClick nothing to apply.
    FDueDate = TDateTime();
    FDueHeld = 0;
    ButtonApplyGrant->setEnabled(false);
    if (FEnterDate == TDateTime()) {
        LabelGrants->setText("入社日が入力されていません");
        LabelNextGrant->clear();
        return;
    }
    const int weekly = ComboWeeklyDays->currentData().toInt();
    const TDateTime today = Today();
    const TNextGrant next = NextStatutoryGrant(FEnterDate, weekly, today);
    LabelNextGrant->setText(Q(FormatDateTime("yyyy年M月d日", next.Date)) +
                            QString("　%1日（出勤率8割以上のとき）").arg(next.Days));
    TAppData* data = AppData();
    // A new employee (identifier 0) or a missing data store has no ledger, yet the next grant
    // above is still shown from the joining date.
    if (!data || FEmployeeID <= 0) {
        LabelGrants->setText("まだ付与はありません");
        return;
    }
    // The temporary employee carries the weekly days chosen now, not the stored ones, so the
    // ledger follows the unsaved choice.
    TEmployee e;
    e.ID = FEmployeeID;
    e.EnterDate = FEnterDate;
    e.WeeklyWorkDays = weekly;
    const TPaidLeaveLedger ledger = data->LoadPaidLeaveLedger(e, today);
    if (ledger.Grants.empty()) {
        LabelGrants->setText("まだ付与はありません");
        return;
    }
    const TLeaveGrant& last = ledger.Grants.back();
    QString text = Q(FormatDateTime("yyyy年M月d日", last.Date));
    text += last.Days > 0 ? QString("　%1日").arg(last.Days)
                          : QString("　出勤率%1％のため付与なし").arg(Q(FormatFloat("0.#", last.Attendance.Rate() * 100)));
    text += Q(FormatFloat("（本日の残日数 0.#日）", ledger.Balance(today)));
    LabelGrants->setText(text);
    FDueDate = last.Date;
    // The balance on the grant date includes the unexpired rest of earlier grants; this is the
    // figure OnApplyGrant receives as the days held.
    FDueHeld = ledger.Balance(last.Date);
    // Due while the editor's days count from before the grant.
    ButtonApplyGrant->setEnabled(last.Days > 0 && FPaidLeaveAt < FDueDate);
}

void TEmployeeLaborPage::ButtonApplyGrantClick() {
    // Without a due grant (no joining date, no ledger or no grants) there is nothing to apply.
    if (FDueDate == TDateTime()) return;
    const QString text = Q(FormatDateTime("yyyy年M月d日", FDueDate)) +
                         Q(FormatFloat("時点の有給休暇を0.#日にします。", FDueHeld)) +
                         "\r\n（前回の付与の残りのうち期限内の日数を含みます）\r\nよろしいですか？";
    if (!AskYesNo(this, text)) return;
    // The date moves before the callback and ShowGrants, so the recomputed button is off because
    // FPaidLeaveAt is no longer before FDueDate.
    FPaidLeaveAt = FDueDate;
    if (OnApplyGrant) OnApplyGrant(FDueHeld, FDueDate);
    ShowGrants();
}
