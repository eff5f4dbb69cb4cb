#pragma once
// The edit history on screen: the changes of one record in a small window (the card and salary editors' button
// 「変更履歴」), and TFormEditHistory, the changes made in a month for an inspection (print and CSV as every list).

#include <QString>
#include <functional>
#include <vector>

#include "app/gridlist.h"
#include "app/periodselector.h"
#include "domain/edithistory.h"

class QDialog;
class QPushButton;
class TCustomEditor;
class TExGrid;

// Fills a grid with the records: when, who, from where, before and after (and the kind and employee when
// AWithRecord is set).
void FillHistoryGrid(TExGrid* AGrid, const std::vector<TEditRecord>& ARecords, bool AWithRecord);
// The history of one record in a modal window.
void ShowRecordHistory(QWidget* AParent, THistoryKind AKind, int AEmployeeID, TDateTime ADate, const QString& ATitle);
// The editor's button 「変更履歴」 left of its OK button.
QPushButton* AddHistoryButton(TCustomEditor* AEditor, std::function<void()> AShow);
// Tests look at the window before it runs: called with it instead of running it when set.
extern std::function<void(QDialog*)> HistoryWindowHook;

class TFormEditHistory : public TFormGridList {
    Q_OBJECT
public:
    enum TCol { colChanged = 0, colUser, colKind, colEmployee, colRecord, colOrigin, colOld, colNew, ColCount };

    explicit TFormEditHistory(QWidget* parent = nullptr);
    int Year() const { return FYear; }
    int Month() const { return FMonth; }
    void SetYearMonth(int AYear, int AMonth);
    const std::vector<TEditRecord>& Records() const { return FRecords; }

    QString GetPrintTitle() const override;
    QString GetPrintPeriod() const override;

protected:
    void InitChild() override;
    void InitToolBar() override;
    void BuildColumns() override {}
    void LoadRows() override;

private:
    int FYear = 0, FMonth = 0;
    TPeriodSelector* FMonthSelector = nullptr;
    std::vector<TEditRecord> FRecords;
};
