#pragma once
// TDriverLimitsSheet: the rule set editor's page of the drivers' working-hours standard: the figures the check
// of the drivers' shifts holds them to (a day's restraint and rest, the month's and year's restraint, the
// year's overtime, holiday work) and whether the company has the labour-management agreement that extends the
// month's and year's restraint. The figures start as those of truck drivers and can be set to another standard.

#include <QWidget>
#include <map>
#include <vector>

#include "domain/driverlimits.h"

class QCheckBox;
class QLineEdit;
class TVTImageButton;

class TDriverLimitsSheet : public QWidget {
    Q_OBJECT
public:
    explicit TDriverLimitsSheet(QWidget* parent = nullptr);

    void Load(const TDriverLimits& limits, bool agreement);
    // Reads the boxes; fails with a Japanese message (and the focus on the box) when a figure is not a value or
    // cannot stand beside the others. A box whose text was not changed keeps its figure exactly.
    TDriverLimits Read() const;
    // Puts the focus on the box the last Read refused again (after the editor turned to this page, which moves the
    // focus to the page's first input).
    void FocusFault() const;
    bool Agreement() const;
    QWidget* FirstInput() const;

private:
    struct TBox {
        QLineEdit* Edit;
        int TDriverLimits::*Field;
        bool Hours; // hours with decimals, else a whole count
        QString Caption;
    };
    std::vector<TBox> FBoxes;
    std::map<QLineEdit*, QString> FShown; // the text each box was filled with
    TDriverLimits FLoaded;
    mutable QLineEdit* FFault = nullptr;
    QCheckBox* FCBoxAgreement = nullptr;
    TVTImageButton* FButtonDefaults = nullptr;

    void Show(const TDriverLimits& limits);
    const TBox& BoxOf(int TDriverLimits::*field) const;
};
