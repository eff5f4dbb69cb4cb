#pragma once
// TFormTimeCardList: the common base of the three time card lists (by employee, by date, by month). A grid
// with a three-row header and one column per time category; the display of one time card in a row, the
// colours of the style, opening the time card editor, creating, deleting, copying and pasting cards, copying
// the table to the clipboard, CSV export and the landscape print of the grid with its joined headers.

#include <QString>
#include <functional>
#include <memory>

#include "app/customchild.h"
#include "controls/cellparam.h"
#include "domain/timecard.h"
#include "store/appdata.h"

class QAction;
class QMenu;
class TExGrid;
class TVTImageButton;

// A Yes / Cancel question of the lists; true on Yes. Empty: a message box asks. Tests put their answer here.
using TListQuestion = std::function<bool(QWidget* parent, const QString& text)>;
TListQuestion& TimeCardListQuestion();

// The message of a refused change in a confirmed pay period.
extern const char* const ConfirmedPeriodMessage;

class TFormTimeCardList : public TFormCustomChild {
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

    // The base creation steps, then the view's own tool bar items (they come after the action buttons are
    // built). CreateForm runs it.
    void FormCreate();

    void RefreshData() override;
    void UpdateMainButtons() override;
    // A new card for the employee and date with the default times, breaks, the day's calendar entry and the
    // running totals; fails with ConfirmedPeriodMessage when the period's salary is confirmed.
    std::unique_ptr<TTimeCard> CreateTimeCard(int AEmployeeID, TDateTime ADate);

    TExGrid* Grid() const { return FGrid; }
    const TTimeCardList& TimeCards() const { return FTimeCards; }
    // The card shown in a row (none for a row without one).
    TTimeCard* RowTimeCard(int ARow) const;
    const TTimeCard* StoredTimeCard() const { return FStoredTimeCard; }

    // The actions; each fails with a message (the tool and menu entries show it as an error).
    void ActionEditExecute();
    void ActionDelExecute();
    void ActionShowListExecute();
    void CopyTimeCard();
    void PasteTimeCard();
    void CopyTableToClipboard(bool AWithHeader);
    // Writes the CSV file of an export (header rows 0 and 1 and the status column left out).
    void ExportToFile(const QString& AFileName);
    void Export() override;
    // Imports through the linked service and reloads when anything came in.
    void Import() override;
    // The print title of the shown list.
    virtual QString GetPrintTitle() const;

    virtual int GetSelectedEmployeeID() const = 0;
    virtual TDateTime GetSelectedDate() const = 0;

    QMenu* PopupTool() const { return FPopupTool; }
    QAction* ActionEdit() const { return FActionEdit; }
    QAction* ActionDel() const { return FActionDel; }
    QAction* ActionShowList() const { return FActionShowList; }
    // Enables the context menu's entries for the selected row.
    void PopupToolPopup();
    // Double click and Enter: the selected row's card in the editor, or (by month) the employee's list.
    void OpenSelectedRow();

protected:
    void InitChild() override;
    void ApplyStyle() override;
    bool SetupPrinter() override;
    bool PrintPage(QPainter& canvas, int pageIndex) override;
    void PreparePage(QPicture& picture) override;

    virtual void BuildColumns();
    virtual void InitToolBar() {}
    virtual void GetCellParam(int ACol, int ARow, TCellParam& AParam);
    // True while the cell is drawn with the selection's colours (its text colour is then kept).
    bool SelectionPainted(const TCellParam& AParam) const;
    virtual void ShowTimeCardRow(int ARow);
    virtual void ShowTotals() {}
    // The view's rows (after the base part of the refresh).
    virtual void LoadRows() = 0;
    // The linked-service import; false while the link is not there.
    virtual bool ImportTimeCards() { return false; }

    // The base part of every refresh: style, selection kept, columns rebuilt, the copied card forgotten.
    void BeginRefresh();
    // Selects the remembered row again when it lies within the data rows [HeaderRows, ALastDataRow].
    void RestoreSelection(int ALastDataRow);
    // Draws the header rows and the data rows AFirstRow to ALastRow onto a print page, with the joined header
    // lines.
    void PrintGrid(QPainter& canvas, int ATop, int AFirstRow, int ALastRow) const;

    // The views with one row per employee: the employee of the selected row (0 on a header row), and the
    // status, hidden ID and name columns.
    int SelectedRowEmployeeID() const;
    void BuildNameColumns();
    // The enrolled employees in load order, with the grid sized to one row each (one empty row at least).
    TEmployeeList LoadEnrolledRows();
    // The employee's ID as the row's object, the status icon and the name.
    void StartEmployeeRow(int ARow, const TEmployee& AEmployee, const QString& AIcon);
    // Row helpers of the views.
    void SetRowTimeCard(int ARow, TTimeCard* ACard);
    void SetKindCell(int ARow, TBusinessKind AKind);
    static QString ScheduledText(int AMinutes);
    static QString DurationText(int AMinutes); // zero as the setting ShowZero says
    // Column 3 centred with the kind's colour inside its cell (by-employee and by-date views).
    static void KindCellParam(TCellParam& AParam, TBusinessKind AKind);
    static QColor KindBackColor(TBusinessKind AKind);
    // Writes the pay-period totals of a query row into columns 6-20 of a grid row.
    void ShowTotalColumns(int ARow, const TQuery& ATotals);
    // Runs an action, showing its failure as an error.
    void Guarded(const std::function<void()>& AAction);

    TExGrid* FGrid = nullptr;
    TVTImageButton* FEditButton = nullptr;
    TTimeCardList FTimeCards;
    TTimeCard* FStoredTimeCard = nullptr;
    int FSelectedRow = -1;
    QMenu* FPopupTool = nullptr;
    QAction* FActionEdit = nullptr;
    QAction* FActionDel = nullptr;
    QAction* FActionShowList = nullptr;
    QAction* popCopyTimeCard = nullptr;
    QAction* popPasteTimeCard = nullptr;
    QAction* popDel = nullptr;
    QAction* popEdit = nullptr;
    double FPrintScale = 1.0;
    std::vector<int> FPageFirstRows; // the first data row of each printed page
    // Print: column 3 on its kind's colour; column 2 holds names (left-aligned).
    bool FKindColoured = true;
    bool FNameColumn = false;

private:
    void BuildPopupTool();
    void SaveCSVField(int ACol, int ARow, QString& S) const;
    // Refuses a change of a card of a confirmed period.
    void CheckChangeable(const TTimeCard& ACard) const;
    // Saves the card and recalculates the employee's later cards; true when later cards changed.
    bool SaveWithRelatives(TTimeCard& ACard);
    // The selected row's card, or a new one (kept in ANew) for the row's employee and date.
    TTimeCard* TakeOrCreateCard(std::unique_ptr<TTimeCard>& ANew);
};
