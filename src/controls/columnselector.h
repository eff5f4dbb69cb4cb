#pragma once
// The column chooser of TExGrid: a small floating tool window with one check line per column.

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class TExGrid;

class TExGridColumnSelector : public QWidget {
    Q_OBJECT
public:
    explicit TExGridColumnSelector(TExGrid* AGrid);
    // Rebuilds the lines from the grid's columns and sizes the window.
    void Refresh();
    QListWidget* List() const { return FList; }

private:
    void ItemChanged(QListWidgetItem* AItem);
    TExGrid* FGrid;
    QListWidget* FList;
    bool FUpdating = false;
};
