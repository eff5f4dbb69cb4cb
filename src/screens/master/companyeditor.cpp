/*
 * Lays out the company editor's fields and moves text between them and a private draft copy.
 * SetCompany copies the given company into FDraft. RefreshData fills the boxes from the draft, or
 * empties and disables them when no company is set. Validate reports a blank name by throwing with
 * the message. ApplyData copies the boxes into the draft and then the draft into the given
 * company.
 */
#include "screens/master/companyeditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/qtext.h"
#include "screens/rules/ruleinputs.h"

namespace {

// The input method is on for the name and address boxes and off for the postal code and telephone
// boxes.
QLineEdit* TextBox(QWidget* parent, const char* name, bool japanese, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_InputMethodEnabled, japanese);
    box->setMinimumWidth(width);
    return box;
}

} // namespace

TCompanyEditor::TCompanyEditor(QWidget* parent) : TCustomEditor(parent) {
    setObjectName("CompanyEditor");
}

void TCompanyEditor::InitEditor() {
    AskBeforeDiscarding();
    SetIconPicture("SUB_COMPANY");
    auto* area = EditorArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 4, 0, 0);
    FLabelID = new QLabel(area);
    FLabelID->setObjectName("LabelID");
    FLabelID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(FLabelID);
    auto* fields = new QWidget(area);
    auto* form = new QGridLayout(fields);
    form->setContentsMargins(0, 4, 0, 0);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    FEBoxName = TextBox(fields, "EBoxName", true, 360);
    FEBoxPostNo = TextBox(fields, "EBoxPostNo", false, 100);
    // Only digit keys are accepted in the postal code box.
    AllowKeys(FEBoxPostNo, DigitKeys);
    FEBoxAddress1 = TextBox(fields, "EBoxAddress1", true, 360);
    FEBoxAddress2 = TextBox(fields, "EBoxAddress2", true, 360);
    FEBoxTel = TextBox(fields, "EBoxTel", false, 180);
    AddRow(form, "会社名", FEBoxName);
    AddRow(form, "〒", FEBoxPostNo);
    AddRow(form, "所在地", FEBoxAddress1);
    // The empty caption lets the second address line continue the 所在地 row.
    AddRow(form, "", FEBoxAddress2);
    AddRow(form, "TEL", FEBoxTel);
    layout->addWidget(fields);
    layout->addStretch(1);
    setMinimumWidth(600);
}

void TCompanyEditor::SetCompany(TCompany* company) {
    FCompany = company;
    // With null, FDraft keeps its old contents, but RefreshData and ApplyData ignore it because
    // FCompany is null.
    if (company) FDraft.Assign(*company);
}

void TCompanyEditor::RefreshData() {
    TCustomEditor::RefreshData();
    const bool has = FCompany != nullptr;
    // The ID is only displayed, taken from the draft; no box edits it.
    FLabelID->setText(has ? QString("ID : %1").arg(FDraft.ID) : QString());
    const std::pair<QLineEdit*, std::string> boxes[] = {
        {FEBoxName, FDraft.Name},         {FEBoxPostNo, FDraft.PostNo}, {FEBoxAddress1, FDraft.Address1},
        {FEBoxAddress2, FDraft.Address2}, {FEBoxTel, FDraft.Tel},
    };
    for (const auto& [box, text] : boxes) {
        box->setText(has ? Q(text) : QString());
        box->setEnabled(has);
    }
    FEBoxName->setFocus();
}

bool TCompanyEditor::Validate() {
    if (!FCompany) return false;
    // A name of only spaces (half- or full-width) is no name, as in the registration.
    if (FEBoxName->text().trimmed().isEmpty()) {
        FEBoxName->setFocus();
        // Validation failure is reported by throwing, with the text asking for the company name as
        // the message.
        throw std::runtime_error("会社名を入力してください");
    }
    return true;
}

void TCompanyEditor::ApplyData() {
    if (!FCompany) return;
    // The boxes are stored untrimmed; only Validate trims, to test the name for blankness.
    FDraft.Name = FEBoxName->text().toStdString();
    FDraft.PostNo = FEBoxPostNo->text().toStdString();
    FDraft.Address1 = FEBoxAddress1->text().toStdString();
    FDraft.Address2 = FEBoxAddress2->text().toStdString();
    FDraft.Tel = FEBoxTel->text().toStdString();
    FCompany->Assign(FDraft);
}
