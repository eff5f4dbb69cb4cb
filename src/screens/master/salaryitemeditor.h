#pragma once
// TSalaryItemEditor: one salary item of the master: name, payment or deduction, default amount, commission pay
// with the name of its overtime line, taxation (social insurance for a deduction), whether it enters the hourly
// rate, memo and active state. It edits the item it is given and never saves.

#include "app/customeditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TSalaryItem;

class TSalaryItemEditor : public TCustomEditor {
    Q_OBJECT
public:
    explicit TSalaryItemEditor(QWidget* parent = nullptr);

    void SetSalaryItem(TSalaryItem* item) { FSalaryItem = item; }
    TSalaryItem* SalaryItem() const { return FSalaryItem; }

    QLineEdit* EBoxID = nullptr;
    QCheckBox* CBoxEnabled = nullptr;
    QLineEdit* EBoxName = nullptr;
    QLabel* LabelKindCaption = nullptr;
    QRadioButton* RadioKindSupply = nullptr;
    QRadioButton* RadioKindDeduction = nullptr;
    QLineEdit* EBoxPrice = nullptr;
    QCheckBox* CBoxIsCommission = nullptr;
    QLabel* LabelCommissionOverName = nullptr;
    QLineEdit* EBoxCommissionOverName = nullptr;
    QCheckBox* CBoxIsTaxation = nullptr;
    QCheckBox* CBoxIncludePerHour = nullptr;
    QLineEdit* EBoxMemo = nullptr;

    // A payment (the supply radio is checked), and a commission item (a payment with commission checked).
    bool IsSupply() const;
    bool IsCommissionItem() const;

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;
    void showEvent(QShowEvent* event) override;

private:
    TSalaryItem* FSalaryItem = nullptr;

    void RadioKindSupplyClick();
    void CBoxIsCommissionClick();
    void EBoxNameChange();
};
