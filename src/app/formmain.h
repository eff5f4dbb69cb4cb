#pragma once
// TFormMain: the program's only top-level window. Its creation step runs the whole start-up (settings, style,
// pictures, the data file, the company and the rule set); afterwards it shows the main menu on the left, the
// sub-menu with days, months, employees or master screens beside it, and the current screen in the work area.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/customchild.h"
#include "app/mainwindowlink.h"
#include "app/navigation.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "domain/datetime.h"
#include "domain/records.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QThread;
class QVBoxLayout;
class TActivityIndicator;
class TAppData;
class TFormBlank;
class TKestDriverStyle;
class TLocalSetting;
class TRegistDialog;
class TResourceModule;
class TVTImageButton;

// Where the program's files are.
struct TStartupPaths {
    QString ProgramPath;         // the program file; restart.bat lies beside it
    QString SettingFileName;     // the settings file (normally the program's path with ".ini")
    QString DefaultDataFileName; // the data file when the settings name none (the program's path with ".sqlite3")
    QString DataFileOverride;    // when not empty, the data file of this run whatever the settings say
};

// The questions and dialogs of start-up and exit; tests replace them.
struct TFormMainDialogs {
    // An error-style question with Yes and No; true for Yes.
    std::function<bool(const QString& text)> AskError;
    // A confirmation with Yes and Cancel; true for Yes.
    std::function<bool(const QString& text)> AskConfirm;
    // The file-open dialog; the chosen file, or an empty text when cancelled.
    std::function<QString(const QString& fileName, const QString& filter)> OpenFile;
    // The question about a damaged data file: Yes restores from a backup archive, No chooses another data file,
    // Cancel ends the program.
    std::function<TAnswer(const QString& text)> AskDamaged;
    // The choice of a backup archive in the folder; an empty text when cancelled.
    std::function<QString(const QString& folder, const QString& filter)> OpenArchive;
    // An error message with an OK button.
    std::function<void(const QString& text)> ShowError;
    // An information message with an OK button.
    std::function<void(const QString& text)> ShowInformation;
    // Runs the first-run dialog; true when the user started with a name.
    std::function<bool(TRegistDialog& dialog)> Regist;
    // Starts the program again after this one has closed (the platform's way).
    std::function<void()> Restart;
};

enum TActionCategory { acMain, acSystem, acMaster };

class TFormMain : public QMainWindow, public TMainWindowLink, public TNavigation {
    Q_OBJECT
public:
    static constexpr int kMenuOpenWidth = 200;
    static constexpr int kMenuClosedWidth = 44;
    static constexpr int kSubMenuWidth = 200;

    explicit TFormMain(const TStartupPaths& paths, QWidget* parent = nullptr);
    ~TFormMain() override;

    TFormMainDialogs Dialogs;

    // The navigation hooks (TNavigation) are the window's own: the screens of the other parts of the program,
    // opened from the menus and from other screens. An action or choice that needs one is enabled only while it
    // is set; the window applies them when it is first shown, or call UpdateActions. A screen opened here shows
    // itself in the work area (ShowTo(PanelMain())).

    // The start-up sequence. False when the program cannot start (no data file, registration cancelled, a
    // failure); the reason has been shown and the program should end.
    bool FormCreate();
    bool Started() const { return FStarted; }
    // Waits until the page check of the data file begun at start-up has ended and reported what it found.
    void WaitForDataFileCheck();

    // ---- TMainWindowLink ----
    void BeginUpdate() override;
    void EndUpdate() override;
    void SetActiveChildForm(TFormCustomChild* child) override { FActiveChildForm = child; }
    TFormCustomChild* ActiveChildForm() const override { return FActiveChildForm; }
    void UpdatePrintButton(bool visible) override;
    void UpdateExportButton(bool visible) override;
    void UpdateImportButton(bool visible) override;
    void SetMainButtonAction(TMainButton button, bool enabled, std::function<void()> onClick) override;
    // Fills the employee sub-menu again when it is shown.
    void MastersChanged() override;

    // ---- navigation ----
    void UpdateActions();
    void GoHome();
    void SetMenuOpen(bool open);
    bool MenuOpen() const { return FMenuOpen; }
    void ShowDayList(int year, int month);
    void ShowMonthList(int year, const QString& key);
    void ShowEmployeeList(const QString& key);
    void FilterEmployeeList();
    void ShowMasterMenu();
    // The work area: screens show themselves in it with ShowTo(PanelMain()).
    QWidget* PanelMain() const { return FPanelMain; }
    // The blank screen in the work area.
    void ShowBlank();
    TFormBlank* FormBlank();

    // Sets the restart flag and closes the window; closing then starts the program again without asking.
    void RestartApplication() override;
    bool RestartRequested() const { return FRestartApplication && FClosedForRestart; }
    // The exit rules: true when the window may close.
    bool FormCloseQuery();

    QAction* Action(const QString& name) const;
    const std::vector<QAction*>& ActionListMain() const { return FActionListMain; }
    // The choice buttons of the sub-menu, in order.
    std::vector<TVTImageButton*> SubMenuButtons() const;
    const TCalendar& Calendar() const { return FCalendar; }
    QString SettingFileName() const { return FSettingFileName; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TStartupPaths FPaths;
    QString FSettingFileName;
    bool FStarted = false;
    bool FRestartApplication = false;
    bool FClosedForRestart = false;
    bool FHomeShown = false;
    bool FMenuOpen = true;
    int FUpdateCount = 0;
    TCalendar FCalendar;

    // The process-wide instances this window owns (registered in appglobals while it lives).
    std::unique_ptr<TLocalSetting> FLocalSetting;
    std::unique_ptr<TKestDriverStyle> FStyle;
    std::unique_ptr<TResourceModule> FResourceModule;
    std::unique_ptr<TAppData> FAppData;
    // The screens and editors; destroyed first, while everything they use is still there.
    std::unique_ptr<TScreenRegistry> FScreens;
    // The page check of the data file that runs beside the program after start-up.
    std::unique_ptr<QThread> FDataFileCheck;

    std::vector<QAction*> FActionListMain;
    QPointer<TFormCustomChild> FActiveChildForm;
    std::function<void()> FMainButtonClicks[3];

    // Controls.
    QWidget* FAppMenu;
    QWidget* FAppSubMenu;
    QVBoxLayout* FSubMenuLayout;
    QWidget* FPanelMonthListTool;
    QLabel* FLabelMonthListTool;
    QWidget* FPanelDayListTool;
    QLabel* FLabelDayListTool;
    QWidget* FPanelEmployeeListTool;
    QLabel* FLabelEmployeeListTool;
    QLineEdit* FEBoxEmployeeSearch;
    QScrollArea* FSCBoxSubMenu;
    QWidget* FSubMenuList;
    QVBoxLayout* FSubMenuListLayout;
    QWidget* FPanelMain;
    QWidget* FPanelProgress;
    TActivityIndicator* FActivityIndicator;

    std::vector<TVTImageButton*> FMenuButtons; // main menu buttons, in action order
    TVTImageButton* FNextMonthButton = nullptr;
    TVTImageButton* FPriorMonthButton = nullptr;
    TVTImageButton* FNextYearButton = nullptr;
    TVTImageButton* FPriorYearButton = nullptr;
    TVTImageButton* FPrintButton = nullptr;
    TVTImageButton* FMasterMenuButton = nullptr;
    TVTImageButton* FSettingButton = nullptr;
    TVTImageButton* FExportButton = nullptr;
    TVTImageButton* FImportButton = nullptr;
    TVTImageButton* FSearchButton = nullptr;

    // Day list and month list state.
    TDateTime FDayListMonth;
    TDateTime FMonthListFirst;
    QString FMonthListKey;
    QString FEmployeeListKey;

    // Start-up (formmain.cpp).
    bool OpenDataFile();
    // Opens the data module's file; when it cannot, question is what to ask the user.
    bool TakeDataFile(QString& question);
    // The restore of the data file from a backup archive before the start, as the settings screen restores: the
    // archive checked, the damaged file replaced atomically and kept beside it. True when the file was replaced.
    bool RestoreDataFileAtStart();
    // The user chose to end the program at a question of the start: it ends without a failure message.
    bool FQuitChosen = false;
    void StartDataFileCheck();
    void DataFileChecked(const std::string& fileName, const std::string& findings);
    bool RegisterCompany();
    void ShowStartupFailure(const QString& detail);
    void PlaceProgressPanel();

    // Building (formmainmenu.cpp).
    void CreateControls();
    QWidget* CreateToolPanel(const QString& name, QLabel*& label, const QString& movePanelName);
    void CreateActions();
    void BuildMainMenu();
    void LayoutAppMenu();
    TVTImageButton* MenuButton(const QString& actionName) const;
    void ApplyMenuCaptions();
    static void ShowEnabledLook(TVTImageButton* button);
    void CreateMoveButtons();

    // Sub-menu (formmainsubmenu.cpp).
    void BeginSubMenu();
    void EndSubMenu();
    void AttachToolPanel(QWidget* panel);
    void FillBackgroundOf(QWidget* panel);
    TVTImageButton* AddSubMenuButton(const QString& caption, int tag, std::function<void(int tag)> onClick,
                                     const QString& pictureName);
    void HideSubMenuIf(bool hide);
    // The employee choices of the key's list and the count label.
    void FillEmployeeList(const QString& key);
    void RunDataEntry();
    void RunShow(const std::function<void()>& show);
};

// The caption of a day in the day list: the month where it changes, the day, the weekday, right-aligned to
// ten characters.
QString DayListCaption(TDateTime day, bool showMonth);
