/*
 * Department editor with an ID, a name, a memo and an enabled check box. It reads from and writes
 * straight into the department FDepartment points to, without a draft copy. With no department
 * set, the inputs are emptied and disabled. The name must hold more than spaces, and it gets the
 * focus each time the editor is shown.
 */
#include "screens/master/departmenteditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>
#include <stdexcept>

#include "app/qtext.h"
#include "domain/records.h"
#include "screens/master/masterinputs.h"

TDepartmentEditor::TDepartmentEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("DepartmentEditor");
}

void TDepartmentEditor::InitEditor() {
    AskBeforeDiscarding();
    SetIconPicture("SUB_DEPARTMENT");
    auto* form = new QGridLayout(EditorArea());
    form->setContentsMargins(8, 16, 8, 8);
    form->setVerticalSpacing(10);
    EBoxID = NewIDBox(EditorArea());
    EBoxName = NewTextBox(EditorArea(), "EBoxName");
    EBoxName->setMinimumWidth(300);
    EBoxMemo = NewTextBox(EditorArea(), "EBoxMemo");
    EBoxMemo->setMinimumWidth(300);
    CBoxEnabled = new QCheckBox("有効", EditorArea());
    CBoxEnabled->setObjectName("CBoxEnabled");
    AddFormRow(form, 0, "ID", EBoxID);
    AddFormRow(form, 1, "名称", EBoxName);
    AddFormRow(form, 2, "備考", EBoxMemo);
    form->addWidget(CBoxEnabled, 3, 1);
    form->setColumnStretch(1, 1);
    form->setRowStretch(4, 1);
    setMinimumWidth(540);
    MoveFocusOnEnter(this);
}

void TDepartmentEditor::RefreshData() {
    const bool has = FDepartment != nullptr;
    EBoxID->setText(has ? DigitsText(FDepartment->ID) : QString());
    EBoxName->setText(has ? Q(FDepartment->Name) : QString());
    EBoxMemo->setText(has ? Q(FDepartment->Memo) : QString());
    // The check box shows the inverse of Deleted, and it is unchecked when there is no department.
    CBoxEnabled->setChecked(has && !FDepartment->Deleted);
    // The ID box is not in this list, so its enabled state stays as NewIDBox made it.
    for (QWidget* input :
         {static_cast<QWidget*>(EBoxName), static_cast<QWidget*>(EBoxMemo), static_cast<QWidget*>(CBoxEnabled)})
        input->setEnabled(has);
    TCustomEditor::RefreshData();
}

bool TDepartmentEditor::Validate() {
    // A name of only spaces is rejected by throwing, with the message asking for a name. This
    // check does not depend on FDepartment being set.
    if (EBoxName->text().trimmed().isEmpty()) throw std::runtime_error("名称を入力してください");
    return true;
}

void TDepartmentEditor::ApplyData() {
    if (!FDepartment) return;
    // The name is stored trimmed and the memo exactly as typed.
    FDepartment->Name = EBoxName->text().trimmed().toStdString();
    FDepartment->Memo = EBoxMemo->text().toStdString();
    // Unchecking 有効 marks the department as deleted.
    FDepartment->Deleted = !CBoxEnabled->isChecked();
}

void TDepartmentEditor::showEvent(QShowEvent* event) {
    TCustomEditor::showEvent(event);
    // The zero-delay timer sets the focus after the show event has been fully handled, so the name
    // box gets it each time the editor opens.
    QTimer::singleShot(0, this, [this] { EBoxName->setFocus(); });
}
