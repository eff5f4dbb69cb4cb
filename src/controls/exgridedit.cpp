// Editing in TExGrid: the in-place editor with its key filter, the editor kinds of the delegate, and
// the views of the fixed rows and columns.
#include "controls/exgrid.h"
#include "controls/exgridparts.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>

// Shared setup for a view that shows grid cells. Headers are hidden because fixed rows and columns
// are drawn as ordinary cells. A zero minimum section size lets zero-sized rows and columns
// collapse fully, and the fixed resize mode leaves every size to the grid.
void PrepareGridView(QTableView* AView) {
    AView->setShowGrid(false);
    AView->horizontalHeader()->hide();
    AView->verticalHeader()->hide();
    AView->horizontalHeader()->setMinimumSectionSize(0);
    AView->verticalHeader()->setMinimumSectionSize(0);
    AView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    AView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The view selects nothing itself; selected cells get their colours from the cell description.
    AView->setSelectionMode(QAbstractItemView::NoSelection);
    AView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    AView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    AView->setTabKeyNavigation(false);
    AView->setWordWrap(false);
}

// Gives the printable characters an editor accepts. An empty string means no filter, because
// Accepts then lets everything through. aktNone also gives no filter, but createEditor makes that
// editor read-only.
QString AllowedKeysOf(TExAllowKeyType AKeyType) {
    static const QString digits = QStringLiteral("0123456789");
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    switch (AKeyType) {
        case aktNone:
        case aktAll: return {};
        case aktInteger: return QStringLiteral("-") + digits;
        case aktNumber: return QStringLiteral("-.") + digits;
        case aktAlpha: return letters;
        case aktAlphaNum: return QStringLiteral("-.") + digits + letters;
        case aktDate: return QStringLiteral("-/") + digits;
        case aktTime: return digits + QStringLiteral(":");
        case aktDateTime: return QStringLiteral("-/") + digits + QStringLiteral(":");
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// TExInplaceEdit

TExInplaceEdit::TExInplaceEdit(QWidget* parent) : QLineEdit(parent) {
    // CommitEdit finds an open editor by this name, including an edit inside a combo box or
    // ellipsis box.
    setObjectName("FInplaceEdit");
    setFrame(false);
    // Pasted or composed text keeps only the accepted characters.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& AText) {
        if (Accepts(AText)) return;
        QString kept;
        for (QChar ch : AText)
            if (!ch.isPrint() || FAllowKeys.contains(ch)) kept += ch;
        QApplication::beep();
        setText(kept);
    });
}

bool TExInplaceEdit::Accepts(const QString& AText) const {
    // Only printable characters are checked, so tabs or line breaks in the text never cause a
    // refusal.
    if (FAllowKeys.isEmpty()) return true;
    for (QChar ch : AText)
        if (ch.isPrint() && !FAllowKeys.contains(ch)) return false;
    return true;
}

void TExInplaceEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Key combinations with Ctrl, Alt or Meta always pass, so shortcuts such as paste still work.
    // Pasted text is filtered afterwards by the textEdited handler.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A refused key is swallowed with a beep and never reaches QLineEdit, so the text stays
    // unchanged.
    if (!command && !text.isEmpty() && text.at(0).isPrint() && !Accepts(text)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Delegate: editors

QWidget* TExGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const TCellParam p = ParamAt(index, option.rect);
    // Returning null means no editor opens, so check and image cells are never edited in place.
    if (!p.AllowEdit || p.DrawStyle == cdsCheck || p.DrawStyle == cdsImage) return nullptr;
    // A drop-down list only lets the user pick, and aktNone allows no typing. Both cases give a
    // read-only edit.
    const bool readOnly = p.EditStyle == cesDropDownList || p.AllowKeyType == aktNone;
    const QString keys = AllowedKeysOf(p.AllowKeyType);
    FGrid->SetAllowKeys(keys);
    const int col = index.column(), row = index.row();

    // Every text editor is built here, so each one gets the same key filter, read-only state,
    // alignment and font.
    auto makeEdit = [&](QWidget* AParent) {
        auto* e = new TExInplaceEdit(AParent);
        e->SetAllowKeys(keys);
        e->setReadOnly(readOnly);
        e->setAlignment(p.Alignment | Qt::AlignVCenter);
        e->setFont(FGrid->font());
        // Input methods are off for read-only editors and for imDisable cells. GetCellParam sets
        // imDisable for integer and number keys left at imDontCare.
        e->setAttribute(Qt::WA_InputMethodEnabled, !readOnly && p.ImeMode != imDisable);
        // The edit inside a combo box or ellipsis box is not the widget the view holds as the
        // editor. The delegate filter is therefore installed on it here, so Enter and Escape still
        // reach eventFilter.
        e->installEventFilter(const_cast<TExGridDelegate*>(this));
        return e;
    };

    if (p.EditStyle == cesDropDown || p.EditStyle == cesDropDownList) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("FInplaceCombo");
        combo->setEditable(p.EditStyle == cesDropDown);
        if (combo->isEditable()) combo->setLineEdit(makeEdit(combo));
        for (const QString& item : p.PickList) {
            // In name-value style the list shows the part after the first equals sign, so
            // "1=Apple" shows as "Apple". A line without an equals sign is shown whole.
            if (p.DrawStyle != cdsNameValue) {
                combo->addItem(item);
            } else {
                const qsizetype eq = item.indexOf(QLatin1Char('='));
                combo->addItem(eq >= 0 ? item.mid(eq + 1) : item);
            }
        }
        return combo;
    }
    if (p.EditStyle == cesEllipsis) {
        auto* box = new QWidget(parent);
        box->setObjectName("FInplaceEllipsis");
        box->setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        TExInplaceEdit* e = makeEdit(box);
        auto* button = new QToolButton(box);
        button->setObjectName("FEditButton");
        button->setText(QStringLiteral("..."));
        // The button takes no focus, so clicking it leaves focus in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(e, 1);
        layout->addWidget(button);
        box->setFocusProxy(e);
        // Column and row are copied into the lambda because the index is gone once createEditor
        // returns. The grid is the connection's context, so the connection ends with the grid.
        QObject::connect(button, &QToolButton::clicked, FGrid, [grid = FGrid, col, row] {
            if (grid->OnEditButtonClick) grid->OnEditButtonClick(grid, col, row);
        });
        return box;
    }
    TExInplaceEdit* e = makeEdit(parent);
    e->removeEventFilter(const_cast<TExGridDelegate*>(this));  // the view installs the delegate itself
    return e;
}

void TExGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    TCellParam p = FGrid->CellParam(index.column(), index.row());
    // The editor starts from the stored cell text, not from text that OnGetCellParam or the sort
    // mark changed. ShownText turns a name into its value for name-value cells.
    p.Text = FGrid->Cells(index.column(), index.row());
    const QString shown = p.ShownText();
    // An editable combo shows the text as it is. A list combo selects the matching item, and an
    // unknown value gives -1, which is clamped to the first item.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable())
            combo->setEditText(shown);
        else
            combo->setCurrentIndex(std::max(0, combo->findText(shown)));
        return;
    }
    if (auto* e = qobject_cast<TExInplaceEdit*>(editor) ? qobject_cast<TExInplaceEdit*>(editor)
                                                          : editor->findChild<TExInplaceEdit*>()) {
        e->setText(shown);
        // All text is selected, so the first key typed replaces it.
        e->selectAll();
    }
}

void TExGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = combo->currentText();
    else if (auto* e = qobject_cast<TExInplaceEdit*>(editor) ? qobject_cast<TExInplaceEdit*>(editor)
                                                             : editor->findChild<TExInplaceEdit*>())
        text = e->text();
    else
        return;
    const TCellParam p = FGrid->CellParam(index.column(), index.row());
    // Name-value cells store the name. A text that is already a name is kept. Otherwise the first
    // line whose value matches, ignoring case, gives its name: with "1=Apple", typing "apple"
    // stores "1". A text matching neither is stored unchanged.
    if (p.DrawStyle == cdsNameValue) {
        bool isName = false;
        PickListValue(p.PickList, text, &isName);
        if (!isName) {
            for (const QString& line : p.PickList) {
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                if (eq >= 0 && line.mid(eq + 1).compare(text, Qt::CaseInsensitive) == 0) {
                    text = line.left(eq);
                    break;
                }
            }
        }
    }
    model->setData(index, text, Qt::EditRole);
}

void TExGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    // The editor covers the cell's Rect in view coordinates, so a cell grown by OnGetCellParam
    // gets an editor of the same size.
    editor->setGeometry(ParamAt(index, option.rect).Rect);
}

// Walks up from an inner widget to the direct child of the grid's viewport, which is the editor
// the view holds. For the edit inside a combo box, that is the combo.
QWidget* TExGridDelegate::EditorOf(QObject* AObject) const {
    QWidget* w = qobject_cast<QWidget*>(AObject);
    while (w && w->parentWidget() && w->parentWidget() != FGrid->viewport()) w = w->parentWidget();
    return w;
}

bool TExGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (!FGrid) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* editor = EditorOf(object);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // While a combo's popup is open, Enter is left to the combo so it can pick the item.
            if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->view()->isVisible()) return false;
            // Enter commits and closes the editor, returns focus to the grid and then runs
            // EnterPressed. The event is consumed, so the grid does not receive it again.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            FGrid->setFocus();
            FGrid->EnterPressed();
            return true;
        }
        // Escape in an inner edit closes the outer editor without writing. For a plain edit, the
        // base filter handles Escape.
        if (key->key() == Qt::Key_Escape && editor != object) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
    }
    // Other events of inner widgets stop here. The base filter treats the watched object as the
    // editor, so it would commit or close the inner widget instead of the editor the view holds.
    if (EditorOf(object) != object) return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------------------------------------
// Views of the fixed rows and columns

TExFixedView::TExFixedView(TExGrid* AGrid, bool AFollowX, bool AFollowY) : QTableView(AGrid), FGrid(AGrid) {
    // Following X names the fixed-row view, following Y the fixed-column view, and neither the
    // corner view.
    setObjectName(AFollowX ? "FFixedRowView" : AFollowY ? "FFixedColView" : "FFixedCornerView");
    PrepareGridView(this);
    setModel(AGrid->Model());
    setItemDelegate(AGrid->FFixedDelegate);  // its own: the grid's editor signals must reach the grid only
    setFrameShape(QFrame::NoFrame);
    // Without focus or edit triggers, a fixed view never opens an editor. Presses reach the grid
    // through the mouse handlers below.
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse tracking delivers moves without a pressed button, which the resize cursor needs.
    setMouseTracking(true);
    hide();
}

int TExFixedView::SizingColumnAt(const QPoint& APos) const {
    // Resizing starts only over the fixed rows, and only when the grid allows column sizing.
    if (!FGrid->ColSizing() || rowAt(APos.y()) < 0 || rowAt(APos.y()) >= FGrid->FixedRows()) return -1;
    for (int c = 0; c < FGrid->ColCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const int right = columnViewportPosition(c) + columnWidth(c);
        // The first visible column whose right edge lies within 3 pixels wins. A right edge at 120
        // is picked for x from 117 to 123.
        if (std::abs(APos.x() - right) <= 3) return c;
    }
    return -1;
}

void TExFixedView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (FSizingCol >= 0) {
        // The width follows the drag but never goes below 4. Starting at width 80 with x at 200, a
        // move to x 170 gives 50, and a move to x 100 gives 4.
        FGrid->SetColWidths(FSizingCol, std::max(4, FSizingStartWidth + pos.x() - FSizingStartX));
        return;
    }
    if (SizingColumnAt(pos) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
}

void TExFixedView::mouseReleaseEvent(QMouseEvent*) { FSizingCol = -1; }

void TExFixedView::mousePressEvent(QMouseEvent* event) {
    // The grid takes focus for every button, so later keys reach the grid even though fixed views
    // take no focus.
    FGrid->setFocus();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton) return;
    // A press near a column edge starts a resize instead of a click, storing the start position
    // and width.
    if (const int col = SizingColumnAt(event->position().toPoint()); col >= 0) {
        FSizingCol = col;
        FSizingStartX = event->position().toPoint().x();
        FSizingStartWidth = FGrid->ColWidths(col);
        return;
    }
    if (index.isValid())
        FGrid->CellClicked(index.column(), index.row(), true);
    else if (FGrid->OnClientClick)
        FGrid->OnClientClick(FGrid);
}

void TExFixedView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) FGrid->FixedDoubleClicked(index.column(), index.row());
}

// Wheel events go to the grid's viewport, so scrolling over a fixed area scrolls the grid.
void TExFixedView::wheelEvent(QWheelEvent* event) { QApplication::sendEvent(FGrid->viewport(), event); }

void TExFixedView::contextMenuEvent(QContextMenuEvent* event) { FGrid->contextMenuEvent(event); }

// ---------------------------------------------------------------------------------------------
// Committing an open editor

bool TExGrid::CommitEdit() {
    bool committed = false;
    // Only visible direct children of the viewport are checked. A match is either the named edit
    // itself or a box holding it. A combo without an editable line holds no such edit and is
    // skipped.
    for (QWidget* w : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        if (w->objectName() != "FInplaceEdit" && !w->findChild<QLineEdit*>("FInplaceEdit")) continue;
        // The signals are emitted on the grid's delegate, which the view listens to, so the view
        // writes the data and removes the editor.
        emit itemDelegate()->commitData(w);
        emit itemDelegate()->closeEditor(w, QAbstractItemDelegate::NoHint);
        committed = true;
    }
    return committed;
}
