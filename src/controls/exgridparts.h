#pragma once
// Inner parts of TExGrid: the delegate that paints and edits cells from their TCellParam, the
// views that keep the fixed rows and columns in place, and the in-place editor.

#include "controls/cellparam.h"

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

class TExGrid;

// Gives a view over the grid's model the grid's look: no headers, no own grid lines, per-pixel scrolling.
void PrepareGridView(QTableView* AView);

// The printable characters an editor accepts for AKeyType; empty means every character.
QString AllowedKeysOf(TExAllowKeyType AKeyType);

// The in-place editor: a line edit that refuses, with a beep, every printable character outside its
// allowed set (typed, composed by the input method or pasted). Control keys always pass.
class TExInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TExInplaceEdit(QWidget* parent = nullptr);
    void SetAllowKeys(const QString& AKeys) { FAllowKeys = AKeys; }
    QString AllowKeys() const { return FAllowKeys; }
    // True when every character of AText is accepted.
    bool Accepts(const QString& AText) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString FAllowKeys;
};

class TExGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TExGridDelegate(TExGrid* AGrid) : QStyledItemDelegate(nullptr), FGrid(AGrid) {}
    // Called when the grid goes away: its open editor may still send events while it is destroyed.
    void Detach() { FGrid = nullptr; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // The description of the cell with its rectangles moved to where the view shows the cell.
    TCellParam ParamAt(const QModelIndex& index, const QRect& AViewRect) const;
    // The editor widget that holds AObject (the editor itself or its inner line edit).
    QWidget* EditorOf(QObject* AObject) const;
    TExGrid* FGrid;
};

// A view over the same model that shows the fixed rows, the fixed columns or their corner in place
// while the grid scrolls under it. Clicks and wheel turns go to the grid.
class TExFixedView : public QTableView {
    Q_OBJECT
public:
    TExFixedView(TExGrid* AGrid, bool AFollowX, bool AFollowY);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // With column sizing on: the column whose right edge in a fixed row lies under APos, else -1.
    int SizingColumnAt(const QPoint& APos) const;
    TExGrid* FGrid;
    int FSizingCol = -1;
    int FSizingStartX = 0;
    int FSizingStartWidth = 0;
};
