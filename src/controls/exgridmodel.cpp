/*
 * Keeps the grid's cells as a vector of rows, each row a vector of TCell holding text, object and
 * hint, and serves them to Qt views as a flat table. Display and edit roles read and write the
 * text, the user role the object, and the tooltip role the hint. Size changes go through the
 * model's matching begin and end calls. Each cell change passes through Changed, except hint
 * changes, which send no signal. While the update depth is above zero, Changed only records that
 * something changed, and the outermost EndUpdate then sends one signal for the whole grid.
 */
#include "controls/exgrid.h"

#include <utility>

int TExGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRows; }

int TExGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FCols; }

QVariant TExGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Text(index.column(), index.row());
    if (role == Qt::UserRole) return Object(index.column(), index.row());
    if (role == Qt::ToolTipRole) {
        const QString hint = Hint(index.column(), index.row());
        // An empty hint gives an invalid value, so no tooltip shows.
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    return {};
}

bool TExGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    if (role == Qt::EditRole || role == Qt::DisplayRole)
        SetText(index.column(), index.row(), value.toString());
    else if (role == Qt::UserRole)
        SetObject(index.column(), index.row(), value);
    else
        return false;
    return true;
}

Qt::ItemFlags TExGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Every cell reports itself editable; the delegate decides per cell whether an editor opens.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TExGridModel::SetColCount(int ACount) {
    // Negative counts clamp to 0. Going from 3 to 5 columns inserts columns 3 and 4. Rows are
    // resized between the begin and end calls, so views see the new count only once it holds.
    ACount = std::max(0, ACount);
    if (ACount == FCols) return;
    if (ACount > FCols) {
        beginInsertColumns({}, FCols, ACount - 1);
        FCols = ACount;
        for (auto& row : FCells) row.resize(size_t(FCols));
        endInsertColumns();
    } else {
        beginRemoveColumns({}, ACount, FCols - 1);
        FCols = ACount;
        for (auto& row : FCells) row.resize(size_t(FCols));
        endRemoveColumns();
    }
}

void TExGridModel::SetRowCount(int ACount) {
    ACount = std::max(0, ACount);
    if (ACount == FRows) return;
    if (ACount > FRows) {
        beginInsertRows({}, FRows, ACount - 1);
        // New rows get FCols empty cells each, so every row stays as wide as the column count.
        FCells.resize(size_t(ACount), std::vector<TCell>(size_t(FCols)));
        FRows = ACount;
        endInsertRows();
    } else {
        beginRemoveRows({}, ACount, FRows - 1);
        FCells.resize(size_t(ACount));
        FRows = ACount;
        endRemoveRows();
    }
}

QString TExGridModel::Text(int ACol, int ARow) const {
    return Valid(ACol, ARow) ? FCells[size_t(ARow)][size_t(ACol)].Text : QString();
}

void TExGridModel::SetText(int ACol, int ARow, const QString& AText) {
    if (!Valid(ACol, ARow)) return;
    QString& t = FCells[size_t(ARow)][size_t(ACol)].Text;
    // Setting the same text again sends no signal.
    if (t == AText) return;
    t = AText;
    QModelIndex i = index(ARow, ACol);
    Changed(i, i, {Qt::DisplayRole, Qt::EditRole});
}

QVariant TExGridModel::Object(int ACol, int ARow) const {
    return Valid(ACol, ARow) ? FCells[size_t(ARow)][size_t(ACol)].Object : QVariant();
}

void TExGridModel::SetObject(int ACol, int ARow, const QVariant& AValue) {
    if (!Valid(ACol, ARow)) return;
    FCells[size_t(ARow)][size_t(ACol)].Object = AValue;
    QModelIndex i = index(ARow, ACol);
    // Unlike text, an object is stored and signalled even when it is unchanged.
    Changed(i, i, {Qt::UserRole});
}

QString TExGridModel::Hint(int ACol, int ARow) const {
    return Valid(ACol, ARow) ? FCells[size_t(ARow)][size_t(ACol)].Hint : QString();
}

void TExGridModel::SetHint(int ACol, int ARow, const QString& AHint) {
    // Hints send no change signal.
    if (Valid(ACol, ARow)) FCells[size_t(ARow)][size_t(ACol)].Hint = AHint;
}

void TExGridModel::ClearRows(int AFromRow) {
    AFromRow = std::max(0, AFromRow);
    // Clearing resets text, object and hint alike, from AFromRow to the last row.
    if (AFromRow >= FRows || FCols == 0) return;
    for (size_t r = size_t(AFromRow); r < FCells.size(); ++r)
        for (auto& cell : FCells[r]) cell = TCell{};
    Changed(index(AFromRow, 0), index(FRows - 1, FCols - 1));
}

void TExGridModel::ReorderRows(int AFirstRow, const std::vector<int>& AOrder) {
    // AOrder lists the source rows in their new order. With AFirstRow 1 and {3, 1, 2}, rows 1 to 3
    // become the old rows 3, 1 and 2. The whole range must lie inside the rows.
    if (AOrder.empty() || AFirstRow < 0 || AFirstRow + int(AOrder.size()) > FRows) return;
    std::vector<std::vector<TCell>> moved;
    moved.reserve(AOrder.size());
    for (int from : AOrder)
        moved.push_back(std::move(FCells[size_t(from)]));
    for (size_t i = 0; i < moved.size(); ++i)
        FCells[size_t(AFirstRow) + i] = std::move(moved[i]);
    Changed(index(AFirstRow, 0), index(AFirstRow + int(AOrder.size()) - 1, FCols - 1));
}

void TExGridModel::Changed(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    if (FUpdateDepth > 0) {
        FChangedInUpdate = true;
        return;
    }
    emit dataChanged(topLeft, bottomRight, roles);
}

void TExGridModel::EndUpdate() {
    // A call at depth zero does nothing, and only the outermost call can emit. std::exchange
    // clears the flag for the next batch.
    if (FUpdateDepth == 0 || --FUpdateDepth > 0) return;
    const bool changed = std::exchange(FChangedInUpdate, false);
    if (changed && FRows > 0 && FCols > 0) emit dataChanged(index(0, 0), index(FRows - 1, FCols - 1));
}
