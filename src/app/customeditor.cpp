/*
 * Implements the modal editor base. The constructor builds an icon column, a title with a rule, a
 * warning label, FEditorArea for a subclass's inputs, and a bottom row with the read-only note and
 * the save and cancel buttons. Execute runs FormCreate once, then RefreshData, centres the dialog,
 * takes a snapshot of every input and runs it; ApplyData runs only after acceptance. Saving goes
 * through AcceptEditor, which commits open grid cells and accepts only when Validate agrees.
 * Closing compares the inputs with the snapshot to decide whether to ask about saving.
 * FocusFollowsPages adds page-switching keys and puts the focus on each page's first input.
 */
#include "app/customeditor.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <map>

#include "app/errorreport.h"
#include "app/questions.h"
#include "app/resourcemodule.h"
#include "controls/exgrid.h"

namespace {

QWidget* Panel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

} // namespace

namespace {

// What the user can change in the editor: the text of each input, by input. Keyed by the widget, since showing
// a page may create or reorder children (a grid's cell editor appears on its first use); the cell editors are
// left out, as their grid's cells are the input.
std::map<const QWidget*, QString> InputState(const QWidget* editor) {
    std::map<const QWidget*, QString> state;
    for (const QWidget* w : editor->findChildren<QWidget*>()) {
        bool inGrid = false;
        // Walks up the parents as far as the editor; any TExGrid among them marks the widget as
        // part of a grid.
        for (const QWidget* p = w->parentWidget(); p && p != editor && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<const TExGrid*>(p) != nullptr;
        if (inGrid) continue;
        if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
            // Line edits inside spin boxes and combo boxes are skipped, because their owner's
            // entry already covers the text.
            if (!qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) &&
                !qobject_cast<const QComboBox*>(w->parentWidget()))
                state[w] = box->text();
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            // Both index and text are kept, e.g. "2:abc", so either a new selection or typed text
            // counts as a change.
            state[w] = QString::number(combo->currentIndex()) + ":" + combo->currentText();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            // Buttons that cannot be checked hold no input and are left out.
            if (button->isCheckable()) state[w] = button->isChecked() ? "1" : "0";
        } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
            state[w] = spin->text();
        } else if (const auto* area = qobject_cast<const QPlainTextEdit*>(w)) {
            state[w] = area->toPlainText();
        } else if (const auto* grid = qobject_cast<const TExGrid*>(w); grid && !grid->ReadOnly()) {
            QStringList cells;
            for (int r = 0; r < grid->RowCount(); ++r)
                for (int c = 0; c < grid->ColCount(); ++c)
                    cells << grid->Cells(c, r);
            state[w] = cells.join(QChar(0x1f));
        }
    }
    return state;
}

} // namespace

TCustomEditor::TCustomEditor(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* panelLeft = Panel(this, "PanelLeft");
    FImageIcon = new QLabel(panelLeft);
    FImageIcon->setObjectName("ImageIcon");
    FImageIcon->setFixedSize(105, 105);
    FImageIcon->setAlignment(Qt::AlignCenter);
    auto* leftLayout = new QVBoxLayout(panelLeft);
    leftLayout->setContentsMargins(12, 16, 4, 12);
    leftLayout->addWidget(FImageIcon);
    leftLayout->addStretch();

    auto* panelMain = Panel(this, "PanelEditorMain");
    FLabelTitle = new QLabel(panelMain);
    FLabelTitle->setObjectName("LabelTitle");
    QFont titleFont = FLabelTitle->font();
    titleFont.setPointSize(21);
    FLabelTitle->setFont(titleFont);
    auto* shape = new QFrame(panelMain);
    shape->setObjectName("Shape1");
    shape->setFrameShape(QFrame::NoFrame);
    shape->setFixedHeight(1);
    shape->setAutoFillBackground(true);
    shape->setStyleSheet("background-color: palette(mid);");
    FEditorArea = Panel(panelMain, "PanelEditorArea");
    auto* mainLayout = new QVBoxLayout(panelMain);
    mainLayout->setContentsMargins(8, 12, 16, 8);
    FLabelWarning = new QLabel(panelMain);
    FLabelWarning->setObjectName("LabelWarning");
    FLabelWarning->setWordWrap(true);
    FLabelWarning->setStyleSheet("color: #C0392B; font-weight: bold;");
    FLabelWarning->hide();
    mainLayout->addWidget(FLabelTitle);
    mainLayout->addWidget(shape);
    mainLayout->addWidget(FLabelWarning);
    mainLayout->addWidget(FEditorArea, 1);

    auto* panelBottom = Panel(this, "PanelBottom");
    FLabelReadOnly = new QLabel(panelBottom);
    FLabelReadOnly->setObjectName("LabelReadOnly");
    FLabelReadOnly->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FLabelReadOnly->setStyleSheet("color: #C0392B;");
    FButtonOK = new QPushButton("保存", panelBottom);
    FButtonOK->setObjectName("ButtonOK");
    // As the default button, OK is pressed by Enter unless the focus is on another button.
    FButtonOK->setDefault(true);
    // Ctrl+Enter saves from any input, also where Enter moves on to the next input or presses a button.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(Qt::CTRL | enter), this), &QShortcut::activated, this, [this] {
            // Does nothing while OK is hidden or disabled, so Ctrl+Enter cannot save a read-only
            // editor.
            if (FButtonOK->isVisible() && FButtonOK->isEnabled()) FButtonOK->click();
        });
    FButtonCancel = new QPushButton("キャンセル", panelBottom);
    FButtonCancel->setObjectName("ButtonCancel");
    for (QPushButton* b : {FButtonOK, FButtonCancel}) {
        b->setMinimumSize(110, 32);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    auto* bottomLayout = new QHBoxLayout(panelBottom);
    bottomLayout->setContentsMargins(12, 8, 16, 12);
    bottomLayout->addStretch(1); // the buttons stay together at the right when the label is hidden
    bottomLayout->addWidget(FLabelReadOnly);
    bottomLayout->addWidget(FButtonOK);
    bottomLayout->addWidget(FButtonCancel);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(panelLeft);
    body->addWidget(panelMain, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    layout->addWidget(panelBottom);

    connect(FButtonOK, &QPushButton::clicked, this, &TCustomEditor::ButtonOKClick);
    // Cancel goes through the overridden reject, which may ask before closing.
    connect(FButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TCustomEditor::FormCreate() {
    // The guard makes later calls do nothing. The read-only message is set before InitEditor, so a
    // subclass can replace it there.
    if (FCreated) return;
    FCreated = true;
    FReadOnlyMessage = "このデータは変更できません";
    InitEditor();
    // Applies whatever read-only state and message InitEditor left.
    UpdateControls();
}

bool TCustomEditor::Execute() {
    FormCreate();
    RefreshData();
    if (parentWidget()) {
        // Centred on the window that opened it.
        adjustSize();
        QWidget* owner = parentWidget()->window();
        move(owner->geometry().center() - rect().center());
    }
    // The snapshot is taken after RefreshData has filled the inputs, so only the user's own edits
    // count as changes.
    FFilledInputs = InputState(this);
    if (exec() != QDialog::Accepted) return false;
    ApplyData();
    return true;
}

bool TCustomEditor::InputsChanged() const {
    // Any difference counts, including an input that appeared or vanished since the snapshot,
    // because the maps are keyed by widget.
    return InputState(this) != FFilledInputs;
}

void TCustomEditor::reject() {
    // Asks only when asking is turned on, the editor is editable and something changed. Yes tries
    // to save, No closes without saving, and any other answer keeps the dialog open.
    if (FAskBeforeDiscarding && !ReadOnly() && InputsChanged()) {
        switch (AskYesNoCancel(this, "変更を保存しますか？")) {
        case TAnswer::Yes:
            AcceptEditor(); // closes with OK when the checks pass; otherwise the editor stays with the input
            return;
        case TAnswer::No:
            break;
        default:
            return;
        }
    }
    QDialog::reject();
}

void TCustomEditor::ButtonOKClick() {
    AcceptEditor();
}

void TCustomEditor::AcceptEditor() {
    try {
        // A cell still being edited (Ctrl+Enter leaves the focus in it) is part of the input.
        for (TExGrid* grid : findChildren<TExGrid*>())
            grid->CommitEdit();
        // When Validate returns false, or CommitEdit or Validate throws, the dialog stays open. A
        // thrown std::exception is shown as a message.
        if (Validate()) accept();
    } catch (const std::exception& error) {
        ShowErrorMessage(this, ErrorText(error));
    }
}

void TCustomEditor::UpdateControls() {
    FButtonOK->setEnabled(!FReadOnly);
    FLabelReadOnly->setVisible(FReadOnly);
    FLabelReadOnly->setText(FReadOnlyMessage);
}

void TCustomEditor::SetReadOnly(bool value) {
    FReadOnly = value;
    UpdateControls();
}

void TCustomEditor::SetIconPicture(const QString& name) {
    QPixmap picture;
    if (const TResourceModule* module = ResourceModule()) module->LoadPicture(name, picture, 96);
    FImageIcon->setPixmap(picture);
}

void TCustomEditor::SetTitle(const QString& value) {
    FTitle = value;
    FLabelTitle->setText(value);
    setWindowTitle(value);
}

void TCustomEditor::SetWarning(const QString& text) {
    FLabelWarning->setText(text);
    FLabelWarning->setVisible(!text.isEmpty());
}

namespace {

// The first widget of the page in the focus chain that takes the focus by the Tab key and input (a read-only box
// only shows).
QWidget* FirstInput(QWidget* page) {
    // Follows the focus chain from just after the page until it comes back round to the page,
    // passing over widgets outside it.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        const auto* box = qobject_cast<QLineEdit*>(w);
        if (page->isAncestorOf(w) && w->isVisibleTo(page) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !(box && box->isReadOnly()))
            return w;
    }
    return nullptr;
}

void FocusPage(QTabWidget* pages) {
    if (QWidget* page = pages->currentWidget())
        if (QWidget* first = FirstInput(page)) first->setFocus(Qt::TabFocusReason);
}

} // namespace

void TCustomEditor::FocusFollowsPages(QTabWidget* pages) {
    FPages = pages;
    // The pages step by Ctrl+Tab and Ctrl+PgDn, back by Ctrl+Shift+Tab and Ctrl+PgUp, from any input (a
    // combo box would otherwise take Ctrl+Tab as a search), skipping hidden and disabled pages.
    auto step = [pages](int delta) {
        const int n = pages->count();
        // Tries up to n - 1 other pages in the chosen direction; if none is visible and enabled,
        // the current page stays.
        for (int i = 1; i < n; ++i) {
            // The second modulo keeps negative steps in range. With n = 4, current index 0 and
            // delta -1, i = 1 gives ((0 - 1) % 4 + 4) % 4 = 3.
            const int index = ((pages->currentIndex() + delta * i) % n + n) % n;
            if (pages->isTabVisible(index) && pages->isTabEnabled(index)) {
                pages->setCurrentIndex(index);
                return;
            }
        }
    };
    const struct {
        QKeySequence Keys;
        int Delta;
    } keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& k : keys) {
        auto* shortcut = new QShortcut(k.Keys, this);
        // With WindowShortcut the keys work wherever the focus is inside the dialog.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [step, delta = k.Delta] { step(delta); });
    }
    connect(pages, &QTabWidget::currentChanged, this, [this, pages] {
        // Only while the dialog is visible; the first page's focus is set from showEvent instead.
        if (isVisible()) FocusPage(pages);
    });
}

void TCustomEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Deferred to the event loop so the focus is set after showing finishes. With FPages as the
    // context object, the call is dropped if the pages are deleted first.
    if (FPages) QTimer::singleShot(0, FPages, [pages = FPages] { FocusPage(pages); });
}

void MakeShowOnlyBox(QLineEdit* box) {
    // Read-only with click focus only, so Tab passes the box by (FirstInput skips it as well). The
    // Base colour takes the Window colour, so the box looks like plain display rather than an
    // input.
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
}
