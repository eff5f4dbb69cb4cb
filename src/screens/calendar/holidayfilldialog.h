#pragma once
// THolidayFillDialog: before the national holidays of a business year are marked, the user chooses what
// happens to the business kind of those days (所定休日 by default, or unchanged; days already entered keep
// theirs unless asked) and sees every day that will change. It saves nothing: OK hands back the changes.

#include <map>
#include <memory>
#include <vector>

#include "app/customeditor.h"
#include "domain/holidays.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class TExGrid;

class THolidayFillDialog : public TCustomEditor {
    Q_OBJECT
public:
    explicit THolidayFillDialog(QWidget* parent = nullptr);

    // What the dialog plans from: the caption of the span, its holidays, its stored days and the rule set (the
    // stored days and the rule set are not owned and must outlive the dialog's run).
    void SetPlan(const QString& caption, std::vector<TPublicHoliday> holidays,
                 const std::map<int, std::unique_ptr<TCalendarItem>>* stored, const TCalcSetting* setting);
    THolidayFillOptions Options() const;
    // The days that change under the chosen options.
    const std::vector<THolidayChange>& Changes() const { return FChanges; }

    QRadioButton* RadioScheduled = nullptr;
    QRadioButton* RadioUnchanged = nullptr;
    QCheckBox* CBoxIncludeEntered = nullptr;
    QLabel* LabelCount = nullptr;
    TExGrid* FChangeGrid = nullptr;

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;

private:
    QString FCaption;
    std::vector<TPublicHoliday> FHolidays;
    const std::map<int, std::unique_ptr<TCalendarItem>>* FStored = nullptr;
    const TCalcSetting* FSetting = nullptr;
    std::vector<THolidayChange> FChanges;

    void UpdatePlan();
};
