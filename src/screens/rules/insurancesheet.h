#pragma once
// TInsuranceSheet: the rule set editor's page of social insurance: the health insurer (the national association
// with its prefecture branch, or a health insurance society), when premiums are withheld (翌月徴収 / 当月徴収),
// and the rate rows by premium month, which the clerk may type over like the withholding tables. The
// association's rows of the chosen prefecture are filled in by the program; rows equal to them are kept as "the
// association's" and follow the program's future editions.

#include <QWidget>

#include "domain/socialinsurance.h"

class QComboBox;
class QLabel;
class TExGrid;
class TVTImageButton;

class TInsuranceSheet : public QWidget {
    Q_OBJECT
public:
    explicit TInsuranceSheet(QWidget* parent = nullptr);

    void Load(const TSocialInsuranceSetting& setting);
    // Reads the controls; fails with a Japanese message (and the focus on the input) when a row is wrong.
    TSocialInsuranceSetting Read() const;
    // Puts the focus on the input the last Read refused again (after the editor turned to this page, which moves
    // the focus to the page's first input).
    void FocusFault() const;
    QWidget* FirstInput() const;

private:
    QComboBox* FComboInsurer = nullptr;
    QComboBox* FComboPrefecture = nullptr;
    QComboBox* FComboCollection = nullptr;
    TExGrid* FGridRates = nullptr;
    QLabel* FLabelSource = nullptr;
    TVTImageButton* FButtonAssociation = nullptr;
    mutable QWidget* FFault = nullptr; // the input the last Read refused

    void ShowRates(const std::vector<TInsuranceRates>& rows);
    // The rows typed; a wrong cell fails with a message (and, when showFault, the focus on the cell).
    std::vector<TInsuranceRates> GridRates(bool showFault) const;
    void PrefectureChanged();
    void ShowSource();
};
