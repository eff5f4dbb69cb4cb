#pragma once
// TFormTimeCardList: the common base of the three time card lists (by employee, by date, by month). A grid
// with a three-row header and one column per time category; the display of one time card in a row, the
// colours of the style, and the card actions of the tool bar and the context menu (edit, delete, copy,
// paste), which run the shared time card workflows. Export leaves out the upper header rows and the status
// column; the printed grid joins the header captions.

#include <QString>
#include <memory>

#include "app/gridlist.h"
#include "domain/timecard.h"
#include "store/appdata.h"

class QAction;
class QKeyEvent;

// The period of a printed list: "2025年3月21日～2025年4月20日".
QString PeriodText(const TPeriod& period);
// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b);
// The text colour darkened until it reads on the background (contrast of at least 4.5 to 1).
QColor ReadableTextColor(const QColor& text, const QColor& back);

class TFormTimeCardList : public TFormGridList {
    Q_OBJECT
public:
    // Columns whose row objects hold the row's date (day number) or employee ID, weekday and kind.
    static constexpr int FDateCol = 1;
    static constexpr int FEmployeeCol = 1;
    static constexpr int FWeekCol = 2;
    static constexpr int FBusinessKindCol = 3;
    static constexpr int ColumnCount = 21;
    static constexpr int HeaderRows = 3;

    explicit TFormTimeCardList(QWidget* parent = nullptr);
    ~TFormTimeCardList() override;

    void UpdateMainButtons() override;

    const TTimeCardList& TimeCards() const { return FTimeCards; }
    // The card shown in a row (none for a row without one).
    TTimeCard* RowTimeCard(int ARow) const { return RowRecord<TTimeCard>(ARow); }
    const TTimeCard* StoredTimeCard() const { return FStoredTimeCard; }

    // The actions; each fails with a message (the tool and menu entries show it as an error).
    void ActionEditExecute();
    void ActionDelExecute();
    void ActionShowListExecute();
    void CopyTimeCard();
    void PasteTimeCard();
    void CopyTableToClipboard(bool AWithHeader);
    // Imports through the linked service and reloads when anything came in.
    void Import() override;

    virtual int GetSelectedEmployeeID() const = 0;
    virtual TDateTime GetSelectedDate() const = 0;

    QAction* ActionEdit() const { return FActionEdit; }
    QAction* ActionDel() const { return FActionDel; }
    QAction* ActionShowList() const { return FActionShowList; }
    void PopupToolPopup() override;
    // Double click and Enter: the selected row's card in the editor, or (by month) the employee's list.
    void OpenSelectedRow() override;

protected:
    void InitChild() override;
    void ApplyStyle() override;
    void BuildColumns() override;
    TExGrid::TCsvSkip ExportSkip() const override { return {{0, 1}, {0}}; }
    TGridLineRules PrintLines() const override;

    virtual void GetCellParam(int ACol, int ARow, TCellParam& AParam);
    // True while the cell is drawn with the selection's colours (its text colour is then kept).
    bool SelectionPainted(const TCellParam& AParam) const;
    virtual void ShowTimeCardRow(int ARow);
    virtual void ShowTotals() {}
    // The linked-service import; false while the link is not there.
    virtual bool ImportTimeCards() { return false; }

    // True for the scheduled time shown on a day without a card: a hint on screen, left out of the export and
    // the printout.
    bool ScheduledHint(int ACol, int ARow) const;
    bool PrintPage(QPainter& canvas, int pageIndex) override;

    // The base part of every refresh, and the copied card forgotten.
    void BeginRefresh() override;

    // The views with one row per employee: the employee of the selected row (0 on a header row), and the
    // status, hidden ID and name columns.
    int SelectedRowEmployeeID() const;
    void BuildNameColumns();
    // The employees the filter lists, in list order, with the grid sized to one row each (one empty row at least).
    TEmployeeList LoadEmployeeRows(const TEmployeeFilter& AFilter);
    // The employee's ID as the row's object, the status icon and the name.
    void StartEmployeeRow(int ARow, const TEmployee& AEmployee, const QString& AIcon);
    // Row helpers of the views.
    void SetRowTimeCard(int ARow, TTimeCard* ACard) { SetRowRecord(ARow, ACard); }
    void SetKindCell(int ARow, TBusinessKind AKind);
    static QString ScheduledText(int AMinutes);
    // Zero as the setting ShowZero said at the last refresh (read once, not for every cell).
    QString DurationText(int AMinutes) const;
    // Column 3 centred with the kind's colour inside its cell (by-employee and by-date views).
    static void KindCellParam(TCellParam& AParam, TBusinessKind AKind);
    static QColor KindBackColor(TBusinessKind AKind);
    // Writes the pay-period totals into columns 6-20 of a grid row.
    void ShowTotalColumns(int ARow, const TPeriodTotals& ATotals);
    // Day counts with their letters, joined by spaces; a count of 0 is left out as in the day rows ("欠1 有0.5").
    static QString DayCountsText(std::initializer_list<std::pair<double, const char*>> ACounts);
    // Adds one employee's totals to the totals of a list's rows.
    static void AddTotals(TPeriodTotals& ASum, const TPeriodTotals& ATotals);

    TTimeCardList FTimeCards;
    TTimeCard* FStoredTimeCard = nullptr;
    bool FShowZero = false; // the setting ShowZero as of the last refresh
    QAction* FActionEdit = nullptr;
    QAction* FActionDel = nullptr;
    QAction* FActionShowList = nullptr;
    QAction* popCopyTimeCard = nullptr;
    QAction* popPasteTimeCard = nullptr;
    QAction* popDel = nullptr;
    QAction* popEdit = nullptr;
    // Column 3 on its kind's colour; column 2 holds names (left-aligned).
    bool FKindColoured = true;
    bool FNameColumn = false;

private:
    bool FPrintingRows = false;

    void BuildPopupTool();
    bool KeyPressed(const QKeyEvent& key);
    void SaveCSVField(int ACol, int ARow, QString& S) const;
    // Shows a saved card in its row, or reloads when later cards changed too.
    void ShowSaved(int ARow, TTimeCard* ACard, bool ALaterChanged);
    // The selected row's card, or a new one (kept in ANew) for the row's employee and date.
    TTimeCard* TakeOrCreateCard(std::unique_ptr<TTimeCard>& ANew);
};
