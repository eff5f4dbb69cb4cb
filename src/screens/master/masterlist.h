#pragma once
// TFormMasterList: the base of the department, employee and salary item lists. One row per record (deleted
// ones included, drawn in silver), at least one row; the tool actions add, edit, delete (the deleted flag;
// nothing is removed from the file) and move a record up or down. Every action works on a copy of the record
// and saves it through the data module; a failed save shows its message and the list reloads from the file, so
// the list never shows what was not saved. After a change the main window is told that masters changed.
//
// A list gives its records (LoadRecords), its columns and how a row shows its record (BuildColumns, ShowRow),
// its editor (RunEditor), its saver (SaveRecord) and its table for the display order.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/gridlist.h"
#include "domain/records.h"

class QAction;
class TAppData;

using TMasterRecords = std::vector<std::unique_ptr<TBaseObject>>;

class TFormMasterList : public TFormGridList {
    Q_OBJECT
public:
    explicit TFormMasterList(QWidget* parent = nullptr);
    ~TFormMasterList() override;

    void ActionAddExecute();
    void ActionEditExecute();
    void ActionDelExecute();
    // Moves the selected record by step (-1 up, +1 down) and writes the new order of the whole list.
    void ActionUpExecute(int step);

    void OpenSelectedRow() override;
    void PopupToolPopup() override;

    const TMasterRecords& Records() const { return FRecords; }
    // The record of a grid row (none on an empty row).
    TBaseObject* RecordOfRow(int row) const;
    int RowOfRecord(int id) const;

    QAction* ActionAdd() const { return FActionAdd; }
    QAction* ActionEdit() const { return FActionEdit; }
    QAction* ActionDel() const { return FActionDel; }

protected:
    struct THints {
        QString Add, Edit, Del; // Del empty: the list has no delete
        QString AddName = "ActionAdd", EditName = "ActionEdit";
    };
    // The tool actions with their hints, and their entries in the context menu.
    void AddMasterActions(const THints& hints);

    // The records in list order (replacing FRecords).
    virtual TMasterRecords LoadRecords(TAppData& data) = 0;
    // Shows the row's record (RecordOfRow) in its cells.
    virtual void ShowRow(int row) = 0;
    virtual std::unique_ptr<TBaseObject> NewRecord() const = 0;
    // The title of the editor for a new record.
    virtual QString NewTitle() const = 0;
    // Opens the list's editor on the record; true when confirmed.
    virtual bool RunEditor(TBaseObject& record, const QString& title) = 0;
    virtual int SaveRecord(TAppData& data, TBaseObject& record) = 0;
    // The table whose sortIndex the moves write.
    virtual std::string TableName() const = 0;

    void LoadRows() override;
    // Column 0 shows the list's picture, deleted records are silver; lists add their alignments.
    virtual void GetCellParam(int col, int row, TCellParam& p);
    // The picture of column 0.
    int FImageIndex = 0;

private:
    TMasterRecords FRecords;
    QAction* FActionAdd = nullptr;
    QAction* FActionEdit = nullptr;
    QAction* FActionDel = nullptr;
    QAction* FActionUp = nullptr;
    QAction* FActionDown = nullptr;

    static TAppData& Data();
    std::unique_ptr<TBaseObject> CopyOf(const TBaseObject& record) const;
    // Saves the record; a failure reloads the list and fails with its message.
    void SaveChecked(TBaseObject& record);
    // Stores an edited copy in the list and shows it.
    void TakeSaved(int row, const TBaseObject& saved);
    void SelectRecord(int id);
};
