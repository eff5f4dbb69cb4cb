/*
 * Shows the grid's columns as check lines in a floating tool window and writes each change back to
 * the grid. Refresh reads captions and visibility from the grid; ItemChanged calls
 * TExGrid::SetColVisible, which in turn calls Refresh. FUpdating stops that loop, and also stops
 * the itemChanged signals raised while the list is refilled from changing the grid.
 */
#include "controls/columnselector.h"

#include "controls/exgrid.h"

#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

TExGridColumnSelector::TExGridColumnSelector(TExGrid* AGrid)
    : QWidget(AGrid, Qt::Tool | Qt::WindowStaysOnTopHint), FGrid(AGrid) {
    setObjectName("FColumnSelector");
    // Shown without taking the focus from the grid, like the list, which takes no focus either.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("表示する列"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FList = new QListWidget(this);
    FList->setObjectName("ListColumns");
    FList->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(FList);
    connect(FList, &QListWidget::itemChanged, this, &TExGridColumnSelector::ItemChanged);
}

void TExGridColumnSelector::Refresh() {
    if (FUpdating) return;  // a line of the chooser is being applied
    FUpdating = true;
    FList->clear();
    const QFontMetrics fm(FList->font());
    int widest = 0;
    for (int c = 0; c < FGrid->ColCount(); ++c) {
        // Captions come from the first fixed row, or are the column numbers when the grid has
        // none.
        QString caption = FGrid->FixedRows() > 0 ? FGrid->Cells(c, 0) : QString::number(c);
        caption.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Fixed columns get lines that cannot be toggled unless OnGetColInfo enables them.
        bool enabled = c >= FGrid->FixedCols();
        if (FGrid->OnGetColInfo) FGrid->OnGetColInfo(FGrid, c, caption, enabled);
        auto* item = new QListWidgetItem(caption, FList);
        // The column index rides on the line, since the owner's hook may change the caption.
        item->setData(Qt::UserRole, c);
        item->setFlags(enabled ? (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable) : Qt::ItemIsUserCheckable);
        item->setCheckState(FGrid->ColVisible(c) ? Qt::Checked : Qt::Unchecked);
        widest = std::max(widest, fm.horizontalAdvance(caption));
    }
    FUpdating = false;
    const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
    const int lineHeight = std::max(FList->sizeHintForRow(0), fm.height() + 4);
    const int w = std::max(widest + checkWidth, FGrid->DefaultColWidth()) + 8;
    // No taller than the grid, and at least two lines high.
    const int h = std::min(FGrid->height(), (FGrid->ColCount() + 1) * lineHeight);
    resize(w, std::max(h, lineHeight * 2));
}

void TExGridColumnSelector::ItemChanged(QListWidgetItem* AItem) {
    // Set around SetColVisible so the Refresh it triggers returns at once.
    if (FUpdating) return;
    FUpdating = true;
    FGrid->SetColVisible(AItem->data(Qt::UserRole).toInt(), AItem->checkState() == Qt::Checked);
    FUpdating = false;
}
