#pragma once
// TFormCustomChild: the base of every screen of the main window's work area. A screen is a form that is never
// shown itself: ShowTo moves its content panel into the work area and hands its print, export and import
// abilities to the main menu's buttons. The base gives every screen its title with picture and underline, a
// tool bar built from its tool actions, printing with margins (to a printer or a PDF file) through page
// pictures, the copy menu of its grids, and the colour style.

#include <QList>
#include <QPicture>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/formcreate.h"

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPainter;
class QPrinter;
class QVBoxLayout;
class TExGrid;
class TVTImageButton;
class TVTToolBar;

class TFormCustomChild : public QWidget {
    Q_OBJECT
public:
    explicit TFormCustomChild(QWidget* parent = nullptr);
    ~TFormCustomChild() override;

    // The creation steps (title from the caption, flags, tool bar, InitChild, BuildToolBar, InitToolBar). Run
    // once; CreateForm runs it.
    void FormCreate();

    std::function<void(TFormCustomChild*)> FOnDataChange;
    bool FEnabledPrint = false;
    bool FEnabledExport = false;
    bool FEnabledImport = false;
    // The data-entry editor shows the blank screen instead of this one while it runs.
    bool FHideOnEdit = true;

    // Makes this the current screen in parent (the main window's work area).
    void ShowTo(QWidget* parent);

    void SetTitle(const QString& title);
    // A warning shown in red above the screen's content (empty: none).
    void SetWarning(const QString& text);
    QString GetTitle() const;
    // Stores the picture's name and shows that picture beside the title (none when it cannot be loaded).
    void SetTitleImage(const QString& name);
    QString TitleImage() const { return FTitleImage; }
    void SetTitleWithImage(const QString& title, const QString& image);

    // The tool actions, in order; BuildToolBar makes one tool button per action.
    QList<QAction*> ActionListToolBar() const { return FActionListToolBar; }
    // A tool action with the picture imageIndex of the light menu image list (-1: none).
    QAction* AddToolAction(const QString& name, const QString& caption, const QString& hint, int imageIndex,
                           std::function<void()> onExecute);
    void BuildToolBar();
    TVTToolBar* ToolBar() const { return FToolBar; }

    void DoDataChange();

    // The copy menu (cell, whole table, table without header) on a grid of this screen.
    void AttachGridMenu(TExGrid* grid);
    QMenu* PopupGridTool() const { return FPopupGridTool; }
    void popCopyCellClick(int tag);

    // The printer the screen prints on (tests and callers may point it at a PDF file).
    QPrinter& Printer();
    // Prints all pages on the printer as set up, without asking; used by Print after the set-up dialog.
    void PrintTo(QPrinter& printer);

    QWidget* PanelChildMain() const { return FPanelChildMain; }

    // Asks where to save a CSV file (proposed name given; ".csv" added when no extension is typed, an
    // existing file is replaced only after asking); empty when cancelled.
    QString SaveCSVDialog(const QString& proposedName);

    virtual void ApplyStyle();
    virtual void UpdateMainButtons();
    virtual void Print();
    virtual void Export() {}
    virtual void Import() {}
    // Shows the printer set-up (its destinations include a PDF file); true when confirmed.
    virtual bool SetupPrinter();
    virtual void RefreshData() { ApplyStyle(); }

    // The page rectangle less the print margins (millimetres, setting section Print), fitted to the page's
    // proportions; sizes in printer pixels at the printer's resolution dpi.
    // PrintRect with the margins of the settings (Print/Margin*), as every screen prints.
    static QRect SettingsPrintRect(const QRect& pageRect, int dpiX, int dpiY);
    static QRect PrintRect(const QRect& pageRect, int dpiX, int dpiY, int marginLeft, int marginTop, int marginRight,
                           int marginBottom);

protected:
    // Hook run during creation, before the tool bar is built.
    virtual void InitChild() {}
    // Hook run at the end of creation, after the tool bar's action buttons: a screen's own tool bar items.
    virtual void InitToolBar() {}
    // Draws the title at the canvas origin; returns its height.
    virtual int PrintTitle(QPainter& canvas);
    // Draws page pageIndex onto the page picture; true when it was the last page.
    virtual bool PrintPage(QPainter& canvas, int pageIndex);
    virtual void PreparePage(QPicture& picture);
    virtual QRect GetPrintRect(const QRect& pageRect);

    QWidget* FPanelChildMain;
    QWidget* FPanelTitle;
    QLabel* FImageTitle;
    QLabel* FLabelTitle;
    QFrame* FShapeUnderLine;
    TVTToolBar* FToolBar;
    QLabel* FLabelWarning;
    // Where a screen puts its own controls, below the tool bar.
    QVBoxLayout* FContentLayout;
    // While printing: how large a point of the page picture comes out on paper (the page is stretched into the
    // print margins).
    double FPaperFactor = 1.0;

private:
    bool FCreated = false;
    QPointer<QWidget> FPanelGuard; // the content panel, which the work area may have deleted already
    QString FTitleImage;
    QList<QAction*> FActionListToolBar;
    QList<TVTImageButton*> FToolButtons; // the buttons BuildToolBar made (the bar does not own them)
    QMenu* FPopupGridTool;
    QPointer<TExGrid> FPopupGrid; // the grid the copy menu was opened on
    std::unique_ptr<QPrinter> FPrinter;
    QPrinter* FPrinting = nullptr; // the printer of the running print job

    void CreateCopyMenu();
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A label in a point size of its own, for the large captions of a screen (a company's name, the day).
QLabel* BigLabel(QWidget* parent, const char* name, int pointSize);
