/*
 * Edits one salary item in a form and writes the result back into the item it was given, without
 * saving it. InitEditor builds the grid form and wires the kind radios, the commission box and the
 * name box to three handlers that run as a chain: kind, then commission, then the default overtime
 * name. RefreshData copies the item into the widgets and enables them only when there is an item.
 * Validate throws a runtime_error with the message to show, and ApplyData copies the widgets back
 * into the item.
 */
#include "screens/master/salaryitemeditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "domain/numfmt.h"
#include "domain/records.h"
#include "screens/master/masterinputs.h"

namespace {

// Gives the text appended to the item's name to make the default overtime line name. It reads the
// local setting, or uses the key's own default when no local setting object exists.
QString CommissionSuffix() {
    const TLocalSetting* local = LocalSetting();
    return Q(local ? local->Read(LocalKeys::Salary::DefaultCommissionOverSuffix)
                   : std::string(LocalKeys::Salary::DefaultCommissionOverSuffix.Default));
}

} // namespace

TSalaryItemEditor::TSalaryItemEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("SalaryItemEditor");
}

void TSalaryItemEditor::InitEditor() {
    AskBeforeDiscarding();
    SetIconPicture("SUB_SALARYITEM");
    QWidget* area = EditorArea();
    auto* form = new QGridLayout(area);
    form->setContentsMargins(8, 16, 8, 8);
    form->setVerticalSpacing(8);

    EBoxID = NewIDBox(area);
    EBoxName = NewTextBox(area, "EBoxName");
    EBoxName->setMinimumWidth(260);
    // Builds one row holding both radios and fills RadioKindSupply and RadioKindDeduction, which
    // every later handler relies on.
    QWidget* kindRow = NewRadioPair(area, RadioKindSupply, "RadioKindSupply", "支給", RadioKindDeduction,
                                    "RadioKindDeduction", "控除");
    EBoxPrice = NewNumberBox(area, "EBoxPrice");
    QWidget* priceRow = NewRow(area, {EBoxPrice, NewLabel(area, "円")});

    CBoxIsCommission = new QCheckBox("歩合給", area);
    CBoxIsCommission->setObjectName("CBoxIsCommission");
    EBoxCommissionOverName = NewTextBox(area, "EBoxCommissionOverName");
    EBoxCommissionOverName->setMinimumWidth(260);
    CBoxIsTaxation = new QCheckBox("課税項目", area);
    CBoxIsTaxation->setObjectName("CBoxIsTaxation");
    CBoxIncludePerHour = new QCheckBox("時給計算に含める", area);
    CBoxIncludePerHour->setObjectName("CBoxIncludePerHour");
    EBoxMemo = NewTextBox(area, "EBoxMemo");
    EBoxMemo->setMinimumWidth(260);
    CBoxEnabled = new QCheckBox("有効", area);
    CBoxEnabled->setObjectName("CBoxEnabled");

    AddFormRow(form, 0, "ID", EBoxID);
    AddFormRow(form, 1, "名称", EBoxName);
    // The caption labels are kept for rows 2 and 5; the commission handler shows and hides the
    // overtime-name caption together with its box.
    LabelKindCaption = AddFormRow(form, 2, "種別", kindRow);
    LabelKindCaption->setObjectName("LabelKindCaption");
    AddFormRow(form, 3, "金額", priceRow);
    // The check boxes sit in column 1 without a caption, lined up under the inputs.
    form->addWidget(CBoxIsCommission, 4, 1);
    LabelCommissionOverName = AddFormRow(form, 5, "残業項目名", EBoxCommissionOverName);
    form->addWidget(CBoxIsTaxation, 6, 1);
    form->addWidget(CBoxIncludePerHour, 7, 1);
    AddFormRow(form, 8, "備考", EBoxMemo);
    form->addWidget(CBoxEnabled, 9, 1);
    form->setColumnStretch(1, 1);
    // The empty stretch row below the last row keeps the form packed at the top.
    form->setRowStretch(10, 1);
    setMinimumWidth(560);

    // Both radios use the same handler, since a click on either changes IsSupply.
    connect(RadioKindSupply, &QRadioButton::clicked, this, [this] { RadioKindSupplyClick(); });
    connect(RadioKindDeduction, &QRadioButton::clicked, this, [this] { RadioKindSupplyClick(); });
    connect(CBoxIsCommission, &QCheckBox::clicked, this, [this] { CBoxIsCommissionClick(); });
    // textEdited fires only on typing, so the setText calls in RefreshData do not rewrite the
    // overtime name.
    connect(EBoxName, &QLineEdit::textEdited, this, [this] { EBoxNameChange(); });
    MoveFocusOnEnter(this);
}

bool TSalaryItemEditor::IsSupply() const {
    return RadioKindSupply->isChecked();
}

// A deduction whose commission box is still checked does not count. For a saved item, switching to
// deduction only hides the box and does not uncheck it.
bool TSalaryItemEditor::IsCommissionItem() const {
    return IsSupply() && CBoxIsCommission->isChecked();
}

void TSalaryItemEditor::RefreshData() {
    const bool has = FSalaryItem != nullptr;
    // The radio captions are reset on each refresh.
    RadioKindSupply->setText("支給");
    RadioKindDeduction->setText("控除");
    EBoxID->setText(has ? DigitsText(FSalaryItem->ID) : QString());
    EBoxName->setText(has ? Q(FSalaryItem->Name) : QString());
    EBoxPrice->setText(has ? Q(FormatFloat("0", FSalaryItem->Price)) : QString());
    EBoxMemo->setText(has ? Q(FSalaryItem->Memo) : QString());
    CBoxEnabled->setChecked(has && !FSalaryItem->Deleted);
    (has && FSalaryItem->Kind == sikDeduction ? RadioKindDeduction : RadioKindSupply)->setChecked(true);
    CBoxIncludePerHour->setChecked(has && FSalaryItem->IncludePerHour);
    CBoxIsTaxation->setChecked(has && FSalaryItem->IsTaxation);
    CBoxIsCommission->setChecked(has && FSalaryItem->IsCommission);
    EBoxCommissionOverName->setText(has ? Q(FSalaryItem->CommissionOverName) : QString());
    // findChildren searches recursively, so this also reaches the radios and the row containers.
    // Without an item every input except the ID box is disabled; labels are left as they are.
    for (QWidget* input : EditorArea()->findChildren<QWidget*>())
        if (input != EBoxID && !qobject_cast<QLabel*>(input)) input->setEnabled(has);
    // Sets the visibility and captions for the loaded item's kind and commission state.
    if (has) RadioKindSupplyClick();
    // The base refresh runs last, after every widget holds the item's values.
    TCustomEditor::RefreshData();
}

void TSalaryItemEditor::RadioKindSupplyClick() {
    const bool supply = IsSupply();
    CBoxIncludePerHour->setVisible(supply);
    CBoxIsCommission->setVisible(supply);
    CBoxIsTaxation->setText(supply ? "課税項目" : "社会保険");
    // Only a new item (ID 0 or below) gets kind defaults. For example, clicking deduction unchecks
    // taxation, now captioned 社会保険, and clears commission. A saved item keeps its stored flags.
    if (FSalaryItem && FSalaryItem->ID <= 0) {
        CBoxIsTaxation->setChecked(supply);
        CBoxIsCommission->setChecked(false);
    }
    // Runs next because IsCommissionItem depends on the kind just chosen.
    CBoxIsCommissionClick();
}

void TSalaryItemEditor::CBoxIsCommissionClick() {
    const bool commission = IsCommissionItem();
    // A disabled price box is skipped by Validate, and ApplyData stores 0 for a commission item.
    EBoxPrice->setEnabled(!commission);
    EBoxCommissionOverName->setVisible(commission);
    LabelCommissionOverName->setVisible(commission);
    // Only a non-commission payment can enter the hourly rate. The box is unchecked when hidden so
    // that a hidden check is never applied.
    const bool perHour = IsSupply() && !commission;
    CBoxIncludePerHour->setVisible(perHour);
    if (!perHour) CBoxIncludePerHour->setChecked(false);
    EBoxNameChange();
}

void TSalaryItemEditor::EBoxNameChange() {
    // Only while the item has no stored overtime name is it derived from the typed name; with
    // suffix S, typing 売上 gives 売上S. Since the stored field changes only in ApplyData, each edit
    // of the name overwrites the overtime box again.
    if (IsCommissionItem() && FSalaryItem && FSalaryItem->CommissionOverName.empty())
        EBoxCommissionOverName->setText(EBoxName->text() + CommissionSuffix());
}

// Checks the name, then the price, then the overtime name, and throws at the first failure. The
// price must be a whole number accepted by ReadWholeNumber in 0..MaxAmount, and is checked only
// while its box is enabled.
bool TSalaryItemEditor::Validate() {
    if (EBoxName->text().trimmed().isEmpty()) throw std::runtime_error("名称を入力してください");
    long long price = 0;
    if (EBoxPrice->isEnabled() && (!ReadWholeNumber(EBoxPrice->text(), price) || price < 0 || price > MaxAmount))
        throw std::runtime_error("金額が不正です");
    if (IsCommissionItem() && EBoxCommissionOverName->text().trimmed().isEmpty())
        throw std::runtime_error("歩合給の場合は残業項目名を入力してください");
    return true;
}

void TSalaryItemEditor::ApplyData() {
    // Without an item there is nothing to write back.
    if (!FSalaryItem) return;
    TSalaryItem& item = *FSalaryItem;
    const bool commission = IsCommissionItem();
    long long price = 0;
    item.Name = EBoxName->text().trimmed().toStdString();
    // Commission items and price text that ReadWholeNumber rejects both store 0.
    item.Price = commission || !ReadWholeNumber(EBoxPrice->text(), price) ? 0 : double(price);
    item.Memo = EBoxMemo->text().toStdString();
    item.Kind = RadioKindDeduction->isChecked() ? sikDeduction : sikSupply;
    // A deduction never enters the hourly rate, even if the hidden box was left checked.
    item.IncludePerHour = item.Kind == sikSupply && CBoxIncludePerHour->isChecked();
    item.IsTaxation = CBoxIsTaxation->isChecked();
    item.IsCommission = commission;
    // The overtime name is cleared for a non-commission item.
    item.CommissionOverName = commission ? EBoxCommissionOverName->text().trimmed().toStdString() : std::string();
    // The enabled box is the inverse of Deleted.
    item.Deleted = !CBoxEnabled->isChecked();
}

void TSalaryItemEditor::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    // The zero-delay timer sets the focus only after the show has been processed, so it lands on
    // the name box.
    QTimer::singleShot(0, this, [this] { EBoxName->setFocus(); });
}
