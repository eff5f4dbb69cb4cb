/*
 * Implements the base screen. The constructor builds a content panel (title row with picture,
 * underline, tool bar, warning label and content layout), and ShowTo later moves that panel into
 * the work area while the form itself stays unshown. FormCreate runs once and calls InitChild,
 * then BuildToolBar, then InitToolBar, so tool actions added in InitChild get buttons. Printing
 * runs Print, then SetupPrinter, then PrintTo, which hands PreparePage, PrintPage and GetPrintRect
 * to PrintPicturePages and keeps FPrinting set during the job. One copy menu serves all attached
 * grids and acts on the grid that eventFilter last saw pressed.
 */
#include "app/customchild.h"

#include "app/printjob.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/localsetting.h"
#include "app/mainwindowlink.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "controls/toolbar.h"

namespace {

// Grids are searched through plain container panels only, not inside other controls.
bool IsPanel(const QWidget* w) {
    // Compares exact class names, so a subclass of QWidget or QFrame does not count as a panel,
    // and its children are not searched.
    const char* cls = w->metaObject()->className();
    return qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0;
}

// Depth-first over direct children. Grids get apply, plain panels are descended into, and anything
// else is skipped with everything inside it, so a grid inside another control is not reached.
void ForEachGrid(QWidget* panel, const std::function<void(TExGrid*)>& apply) {
    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* grid = qobject_cast<TExGrid*>(child))
            apply(grid);
        else if (IsPanel(child))
            ForEachGrid(child, apply);
    }
}

// The background of a tool button under the mouse.
const QColor HotButtonColor(0xCC, 0xE4, 0xF7);

} // namespace

// The copy menu is created in the initializer list because CreateCopyMenu fills it at the end of
// the constructor.
TFormCustomChild::TFormCustomChild(QWidget* parent) : QWidget(parent), FPopupGridTool(new QMenu(this)) {
    FPanelChildMain = new QWidget(this);
    FPanelChildMain->setObjectName("PanelChildMain");
    // The same panel is also held in a QPointer, so the destructor can tell whether the work area
    // has already deleted it.
    FPanelGuard = FPanelChildMain;
    // The form, its content panel and the tool bar take the window colour (the white of edit boxes).
    QPalette windowColour = palette();
    windowColour.setColor(QPalette::Window, windowColour.color(QPalette::Base));
    setPalette(windowColour);
    FPanelChildMain->setPalette(windowColour);
    // Without auto-fill, the panel would not paint its Window colour and would show whatever lies
    // behind it once moved into the work area.
    FPanelChildMain->setAutoFillBackground(true);

    FPanelTitle = new QWidget(FPanelChildMain);
    FPanelTitle->setObjectName("PanelTitle");
    FPanelTitle->setFixedHeight(44);
    FImageTitle = new QLabel(FPanelTitle);
    FImageTitle->setObjectName("ImageTitle");
    FImageTitle->setFixedSize(38, 38);
    FImageTitle->setAlignment(Qt::AlignCenter);
    FLabelTitle = new QLabel(FPanelTitle);
    FLabelTitle->setObjectName("LabelTitle");
    QFont titleFont = FLabelTitle->font();
    titleFont.setPointSize(24);
    FLabelTitle->setFont(titleFont);
    auto* titleLayout = new QHBoxLayout(FPanelTitle);
    titleLayout->setContentsMargins(16, 3, 16, 3);
    titleLayout->setSpacing(8);
    titleLayout->addWidget(FImageTitle);
    titleLayout->addWidget(FLabelTitle, 1);

    FShapeUnderLine = new QFrame(FPanelChildMain);
    FShapeUnderLine->setObjectName("ShapeUnderLine");
    FShapeUnderLine->setAutoFillBackground(true);
    FShapeUnderLine->setBackgroundRole(QPalette::Highlight);
    // Stays hidden until ApplyStyle finds a positive underline width in the style.
    FShapeUnderLine->hide();

    FToolBar = new TVTToolBar(FPanelChildMain);
    FToolBar->setObjectName("FToolBar");
    FToolBar->setAutoFillBackground(true);
    // BuildToolBar takes this fixed height both as each button's height and as part of its width.
    FToolBar->setFixedHeight(TVTToolBar::kHeight);

    auto* layout = new QVBoxLayout(FPanelChildMain);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FPanelTitle);
    auto* lineRow = new QHBoxLayout;
    lineRow->setContentsMargins(16, 0, 16, 0);
    lineRow->addWidget(FShapeUnderLine);
    layout->addLayout(lineRow);
    layout->addWidget(FToolBar);
    FLabelWarning = new QLabel(FPanelChildMain);
    FLabelWarning->setObjectName("LabelWarning");
    FLabelWarning->setWordWrap(true);
    FLabelWarning->setContentsMargins(8, 4, 8, 0);
    FLabelWarning->setStyleSheet("color: #C0392B; font-weight: bold;");
    // Hidden until SetWarning receives non-empty text.
    FLabelWarning->hide();
    layout->addWidget(FLabelWarning);
    // Subclasses put their controls here. Stretch 1 gives this layout all the spare height below
    // the tool bar.
    FContentLayout = new QVBoxLayout;
    FContentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(FContentLayout, 1);
    (new QVBoxLayout(this))->addWidget(FPanelChildMain);

    // The overflow button of the tool bar shows the "more" picture.
    if (const TResourceModule* module = ResourceModule()) {
        // Skipped when there is no resource module, which leaves the overflow button without a
        // picture.
        FToolBar->MoreButton()->SetImages(&module->ImageListAppMenuLight);
        FToolBar->MoreButton()->SetByIndex(isLeft, iiMore);
    }

    CreateCopyMenu();
}

void TFormCustomChild::CreateCopyMenu() {
    FPopupGridTool->setObjectName("PopupGridTool");
    struct TCopyItem {
        const char* Name;
        int Tag;
        const char* Caption;
    };
    // The tags are what popCopyCellClick switches on: 1 copies the cell, 3 the table with its
    // header, and 2 the table without it. The menu order differs from the tag order.
    for (const TCopyItem& item : {TCopyItem{"popCopyCell", 1, "セルの内容をクリップボードにコピー"},
                                  TCopyItem{"popCopyGrid", 3, "表全体をクリップボードにコピー"},
                                  TCopyItem{"popCopyGridNoHeader", 2, "表全体をクリップボードにコピー(ヘッダなし)"}}) {
        QAction* action = FPopupGridTool->addAction(QString::fromUtf8(item.Caption));
        action->setObjectName(item.Name);
        action->setData(item.Tag);
        // The tag is captured by value, so each action passes its own tag.
        connect(action, &QAction::triggered, this, [this, tag = item.Tag] { popCopyCellClick(tag); });
    }
}

TFormCustomChild::~TFormCustomChild() {
    TMainWindowLink* link = MainWindowLink();
    // Clears the main window's active-screen pointer only when it is this form, so it is not left
    // pointing at a destroyed screen.
    if (link && link->ActiveChildForm() == this) link->SetActiveChildForm(nullptr);
    // The content panel may sit in the work area; it belongs to this screen all the same.
    if (FPanelGuard && FPanelGuard->parent() != this) delete FPanelGuard.data();
}

void TFormCustomChild::FormCreate() {
    // FCreated makes repeated calls do nothing. The flags are set before InitChild, so a screen
    // can override them there.
    if (FCreated) return;
    FCreated = true;
    // The form's window title becomes the initial title label.
    SetTitle(windowTitle());
    FEnabledPrint = false;
    FHideOnEdit = true;
    InitChild();
    BuildToolBar();
    InitToolBar();
}

void TFormCustomChild::SetTitle(const QString& title) {
    FLabelTitle->setText(title);
}

QString TFormCustomChild::GetTitle() const {
    return FLabelTitle->text();
}

void TFormCustomChild::SetTitleImage(const QString& name) {
    FTitleImage = name;
    QPixmap picture;
    // The picture stays empty when there is no module or nothing loads, which also clears any
    // earlier picture.
    if (const TResourceModule* module = ResourceModule()) module->LoadPicture(name, picture, FImageTitle->width());
    FImageTitle->setPixmap(picture);
}

void TFormCustomChild::SetTitleWithImage(const QString& title, const QString& image) {
    SetTitle(title);
    SetTitleImage(image);
}

QAction* TFormCustomChild::AddToolAction(const QString& name, const QString& caption, const QString& hint,
                                         int imageIndex, std::function<void()> onExecute) {
    // The action is owned by the form and only recorded in the list. It gets a tool button only at
    // the next BuildToolBar.
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setProperty("ImageIndex", imageIndex);
    if (const TResourceModule* module = ResourceModule())
        action->setIcon(module->ImageListAppMenuLight.Icon(imageIndex));
    // An empty onExecute leaves the action unconnected.
    if (onExecute) connect(action, &QAction::triggered, this, std::move(onExecute));
    FActionListToolBar.append(action);
    return action;
}

void TFormCustomChild::BuildToolBar() {
    const TResourceModule* module = ResourceModule();
    FToolBar->BeginUpdate();
    FToolBar->Clear();
    // The bar does not own its buttons, so the old ones are deleted here after Clear has taken
    // them off the bar, and before new ones are made.
    qDeleteAll(FToolButtons);
    FToolButtons.clear();
    for (QAction* action : FActionListToolBar) {
        auto* button = new TVTImageButton(FToolBar);
        button->setObjectName(action->objectName() + "Button");
        if (module) button->SetImages(&module->ImageListAppMenuLight);
        button->SetAction(action);
        button->SetByIndex(isRight, -1);
        button->SetFocusColor(HotButtonColor);
        const QMargins captionMargins = button->CaptionLabel()->contentsMargins();
        // The width is the caption's text width, plus the caption label's left and right margins,
        // plus one bar height. For example, text 60 px, margins 4 + 4 and a 40 px bar give a 108 x
        // 40 button.
        button->resize(button->CaptionLabel()->fontMetrics().horizontalAdvance(action->text()) + captionMargins.left() +
                           captionMargins.right() + FToolBar->height(),
                       FToolBar->height());
        FToolBar->Add(button);
        FToolButtons.append(button);
    }
    FToolBar->EndUpdate();
    // The bar is hidden when nothing was added to it.
    FToolBar->setVisible(FToolBar->Count() > 0);
}

void TFormCustomChild::DoDataChange() {
    if (FOnDataChange) FOnDataChange(this);
}

void TFormCustomChild::ShowTo(QWidget* parent) {
    TMainWindowLink* link = MainWindowLink();
    // BeginUpdate and EndUpdate bracket the panel swap. The catch block makes EndUpdate run even
    // when RefreshData or another step throws, then rethrows.
    if (link) link->BeginUpdate();
    try {
        if (!parent->layout()) {
            auto* layout = new QVBoxLayout(parent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        // The previous screen's panel goes back to its own form, hidden.
        for (QWidget* shown : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // This screen's own panel is skipped, so showing the current screen again only
            // refreshes it.
            if (shown == FPanelChildMain) continue;
            parent->layout()->removeWidget(shown);
            shown->hide();
            // A panel without an OwnerForm property, or whose owner is not a TFormCustomChild,
            // stays in parent, hidden.
            if (auto* owner = qobject_cast<TFormCustomChild*>(shown->property("OwnerForm").value<QObject*>()))
                shown->setParent(owner);
        }
        // Marks the panel, so a later ShowTo of another screen can send it back here.
        FPanelChildMain->setProperty("OwnerForm", QVariant::fromValue<QObject*>(this));
        FPanelChildMain->setParent(parent);
        parent->layout()->addWidget(FPanelChildMain);
        FPanelChildMain->show();
        // The screen becomes active before UpdateMainButtons and RefreshData run for it.
        if (link) link->SetActiveChildForm(this);
        UpdateMainButtons();
        RefreshData();
    } catch (...) {
        if (link) link->EndUpdate();
        throw;
    }
    if (link) link->EndUpdate();
}

void TFormCustomChild::UpdateMainButtons() {
    TMainWindowLink* link = MainWindowLink();
    if (!link) return;
    link->UpdatePrintButton(FEnabledPrint);
    // Each binding captures this, so the main buttons are rebound every time a screen is shown.
    link->SetMainButtonAction(mbPrint, FEnabledPrint, [this] { Print(); });
    link->UpdateExportButton(FEnabledExport);
    link->SetMainButtonAction(mbExport, FEnabledExport, [this] { Export(); });
    link->UpdateImportButton(FEnabledImport);
    link->SetMainButtonAction(mbImport, FEnabledImport, [this] { Import(); });
}

void TFormCustomChild::ApplyStyle() {
    const TKestDriverStyle* style = KestDriverStyle();
    if (!style) return;
    // A negative width gives zero height, and the line stays hidden.
    FShapeUnderLine->setFixedHeight(std::max(0, style->FTitleUnderLineWidth));
    FShapeUnderLine->setVisible(style->FTitleUnderLineWidth > 0);
    ForEachGrid(FPanelChildMain, [style](TExGrid* grid) {
        grid->SetFixedRowColor(ToQColor(style->FGridFixedRowBackColor));
        grid->SetFixedColColor(ToQColor(style->FGridFixedColBackColor));
    });
}

void TFormCustomChild::AttachGridMenu(TExGrid* grid) {
    grid->SetPopupMenu(FPopupGridTool);
    // The menu acts on the grid it was opened on: note the grid when any of its parts asks for a menu.
    grid->installEventFilter(this);
    for (QWidget* part : grid->findChildren<QWidget*>())
        part->installEventFilter(this);
}

bool TFormCustomChild::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu || event->type() == QEvent::MouseButtonPress) {
        // Walks up from the widget that got the event to the nearest TExGrid, so a press on a
        // grid's viewport or scroll bar still selects that grid.
        for (QObject* o = watched; o; o = o->parent())
            if (auto* grid = qobject_cast<TExGrid*>(o)) {
                FPopupGrid = grid;
                break;
            }
    }
    // The event is never consumed here, so the grid still handles it as usual.
    return QWidget::eventFilter(watched, event);
}

void TFormCustomChild::popCopyCellClick(int tag) {
    // FPopupGrid is a QPointer, so a deleted grid, or no press yet, makes the click do nothing.
    if (!FPopupGrid) return;
    try {
        switch (tag) {
        case 1:
            FPopupGrid->CopyCellToClipboard();
            break;
        case 2:
            FPopupGrid->CopyToClipboard(false);
            break;
        case 3:
            FPopupGrid->CopyToClipboard(true);
            break;
        default:
            break;
        }
    } catch (...) {
        // Copying is a convenience; a failure leaves the clipboard as it was.
    }
}

QString TFormCustomChild::SaveCSVDialog(const QString& proposedName) {
    QFileDialog dialog(this, QString(), proposedName,
                       "CSVファイル (*.csv);;テキストファイル (*.txt);;すべてのファイル (*)");
    dialog.setObjectName("SaveCSVDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The .csv suffix is added only when the chosen name has no suffix.
    dialog.setDefaultSuffix("csv");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

QPrinter& TFormCustomChild::Printer() {
    // Created once, on first use, and kept, so the choices made in the set-up dialog carry over to
    // the next print.
    if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *FPrinter;
}

bool TFormCustomChild::SetupPrinter() {
    QPrintDialog dialog(&Printer(), this);
    dialog.setObjectName("PrintDialog1");
    dialog.setWindowTitle("印刷");
    return dialog.exec() == QDialog::Accepted;
}

void TFormCustomChild::Print() {
    try {
        if (!SetupPrinter()) return;
        PrintTo(Printer());
    } catch (const std::exception& error) {
        // Only std::exception is caught and shown; other exception types propagate.
        ShowErrorMessage(this, ErrorText(error));
    }
}

void TFormCustomChild::PrintTo(QPrinter& printer) {
    FPrinting = &printer;
    struct TReset {
        QPrinter*& Printing;
        ~TReset() { Printing = nullptr; }
    } reset{FPrinting};
    PrintPicturePages(
        printer, GetTitle(), font(),
        [this](QPicture& picture, double paperFactor) {
            // FPaperFactor is stored before PreparePage, so an override can already use it.
            FPaperFactor = paperFactor;
            PreparePage(picture);
        },
        [this](QPainter& canvas, int index) { return PrintPage(canvas, index); },
        [this](const QRect& page) { return GetPrintRect(page); });
}

int TFormCustomChild::PrintTitle(QPainter& canvas) {
    // Measuring inside a large 10000 x 1000 box at the origin gives the text's own size.
    const QRect bounds = canvas.boundingRect(QRect(0, 0, 10000, 1000), Qt::AlignLeft | Qt::AlignTop, GetTitle());
    canvas.drawText(bounds, Qt::AlignLeft | Qt::AlignTop, GetTitle());
    return bounds.height();
}

bool TFormCustomChild::PrintPage(QPainter&, int) {
    // The base class draws nothing and reports its first page as the last one.
    return true;
}

void TFormCustomChild::PreparePage(QPicture&) {}

QRect TFormCustomChild::GetPrintRect(const QRect& pageRect) {
    int dpiX = 600, dpiY = 600;
    // Uses the running job's printer, otherwise the stored printer if one exists, otherwise 600
    // dpi on both axes.
    if (QPrinter* printer = FPrinting ? FPrinting : FPrinter.get()) {
        dpiX = printer->logicalDpiX();
        dpiY = printer->logicalDpiY();
    }
    return SettingsPrintRect(pageRect, dpiX, dpiY);
}

QRect TFormCustomChild::SettingsPrintRect(const QRect& pageRect, int dpiX, int dpiY) {
    const TLocalSetting* setting = LocalSetting();
    // Without settings, each margin is its key's default.
    auto margin = [setting](const TIntKey& key) { return setting ? setting->Read(key) : key.Default; };
    namespace P = LocalKeys::Print;
    return PrintRect(pageRect, dpiX, dpiY, margin(P::MarginLeft), margin(P::MarginTop), margin(P::MarginRight),
                     margin(P::MarginBottom));
}

QRect TFormCustomChild::PrintRect(const QRect& pageRect, int dpiX, int dpiY, int marginLeft, int marginTop,
                                  int marginRight, int marginBottom) {
    // An empty page is returned unchanged, which also keeps the division in p from dividing by
    // zero.
    if (pageRect.width() <= 0 || pageRect.height() <= 0) return pageRect;
    auto round = [](double v) { return int(std::nearbyint(v)); };
    // Edges as left, top, right, bottom coordinates (right and bottom exclusive).
    int left = pageRect.left() + MmToDevice(marginLeft, dpiX);
    // Each margin is converted at the resolution of its own axis.
    int top = pageRect.top() + MmToDevice(marginTop, dpiY);
    int right = pageRect.left() + pageRect.width() - MmToDevice(marginRight, dpiX);
    int bottom = pageRect.top() + pageRect.height() - MmToDevice(marginBottom, dpiY);
    const int width = right - left, height = bottom - top;
    // r is the height-to-width ratio inside the margins. It is 0 when the margins leave no width,
    // which takes the r < p branch.
    const double r = width > 0 ? double(height) / width : 0.0;
    const double p = double(pageRect.height()) / pageRect.width();
    // Shortens the area in one direction so it keeps the page's proportions, anchored at the top
    // left. For example, page 1000 x 1400 gives p = 1.4, and an area of 800 x 1000 gives r = 1.25.
    // Since r < p, right = left + round(1000 / 1.4) = left + 714, giving 714 x 1000.
    if (r > p) bottom = top + round(width * p);
    if (r < p) right = left + round(height / p);
    return QRect(left, top, right - left, bottom - top);
}

void TFormCustomChild::SetWarning(const QString& text) {
    FLabelWarning->setText(text);
    // Empty text hides the label, so the space it took goes back to the content.
    FLabelWarning->setVisible(!text.isEmpty());
}

// Changes only the point size. The caller places the label in a layout.
QLabel* BigLabel(QWidget* parent, const char* name, int pointSize) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}
