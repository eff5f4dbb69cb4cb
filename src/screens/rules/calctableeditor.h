#pragma once
// TCalcTableEditor: the modal editor of one income tax table of the rule set: amount ranges, each with a rate
// in percent and a correction amount. The rows are edited in the grid; the icon left of each row (or the
// grid's context menu on the current row) adds a range above or below it or deletes it. OK checks that the
// ranges tile every amount from 0 up and writes the rows back into the table it was given.

#include "app/customeditor.h"
#include "domain/calcsetting.h"

class QAction;
class QLabel;
class QMenu;
class TExGrid;

class TCalcTableEditor : public TCustomEditor {
    Q_OBJECT
public:
    static constexpr int MinCol = 1, MaxCol = 2, RateCol = 3, AddCol = 4;

    explicit TCalcTableEditor(QWidget* parent = nullptr);

    // The table to edit: copied into the working table; an OK close writes the rows back into it.
    void SetTable(TCalcTable* table);
    const TCalcTable& Table() const { return FTable; }
    TExGrid* Grid() const { return FGrid; }
    QMenu* PopupTool() const { return FPopupTool; }

    // The row commands of grid row `row` (what the row icon's menu runs). Values typed into the grid stay.
    void AddAbove(int row);
    void AddBelow(int row);
    void DeleteRange(int row);

protected:
    void InitEditor() override;
    void RefreshData() override;
    bool Validate() override;
    void ApplyData() override;

private:
    // The texts of one data row.
    struct TRowTexts {
        QString Min, Max, Rate, Add;
    };

    TCalcTable* FSrc = nullptr;
    TCalcTable FTable;
    TExGrid* FGrid = nullptr;
    QLabel* FLabelHint = nullptr;
    QMenu* FPopupTool = nullptr;
    QAction* FAddAbove = nullptr;
    QAction* FAddBelow = nullptr;
    QAction* FDelete = nullptr;
    int FMenuRow = -1;

    std::vector<TRowTexts> GridRows();
    void ShowRows(const std::vector<TRowTexts>& rows);
    // The table the grid holds; throws the message of the first fault.
    TCalcTable ReadTable();
    void PrepareMenu(int row);
    void RunMenu(int tag);
    // Splits the range of rows[from] so that a one-amount range lies at its start (atStart) or end; false when
    // it holds one amount only or its bounds are not numbers.
    static bool SplitRange(std::vector<TRowTexts>& rows, size_t from, bool atStart, size_t insertAt);
};
