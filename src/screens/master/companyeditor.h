#pragma once
// TCompanyEditor: the modal editor of the company's name, postal code, address and telephone. It works on a
// copy of the company it is given and copies it back after OK; the caller saves.

#include "app/customeditor.h"
#include "domain/records.h"

class QLabel;
class QLineEdit;

class TCompanyEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TCompanyEditor(QWidget* parent = nullptr);

    // The company to edit (none: the boxes are empty and disabled).
    void SetCompany(TCompany* company);
    TCompany* Company() const { return FCompany; }

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;

private:
    TCompany* FCompany = nullptr;
    TCompany FDraft;
    QLabel* FLabelID = nullptr;
    QLineEdit* FEBoxName = nullptr;
    QLineEdit* FEBoxPostNo = nullptr;
    QLineEdit* FEBoxAddress1 = nullptr;
    QLineEdit* FEBoxAddress2 = nullptr;
    QLineEdit* FEBoxTel = nullptr;
};
