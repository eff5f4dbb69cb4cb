#pragma once
// TFormCompany: the company screen. It shows the company's name and address and a summary of its basic
// calculation rules, each with an edit button: the first opens the company editor, the second the settings
// editor on its basic page. Both save at once; a change of the base rules starts the program again.

#include "app/customchild.h"

class QLabel;
class QScrollArea;
class TExGrid;
class TVTImageButton;

class TFormCompany : public TFormCustomChild {
    Q_OBJECT
public:
    explicit TFormCompany(QWidget* parent = nullptr);

    void RefreshData() override;
    TExGrid* Grid() const { return FGrid; }

    // The buttons' commands: edit the company, edit the basic rules.
    void EditCompany();
    void EditCalcSetting();

protected:
    void InitChild() override;

private:
    TVTImageButton* FEditButton = nullptr;
    TVTImageButton* FSettingButton = nullptr;
    TExGrid* FGrid = nullptr;
    QLabel* FLabelName = nullptr;
    QLabel* FLabelInfo = nullptr;
    QScrollArea* FSCBoxMain = nullptr;
    class QVBoxLayout* FBoxLayout = nullptr;

    void FillGrid();
    void PlaceLeftMargins();
};

// The value texts of the rules summary, in row order.
QStringList CompanyRuleTexts(const class TCalcSetting& setting);
