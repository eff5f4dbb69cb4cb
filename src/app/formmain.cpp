// The main window's creation (the start-up sequence), exit and restart, the busy panel and the first screen.

#include "app/formmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <exception>

#include "app/activityindicator.h"
#include "app/appglobals.h"
#include "app/customchild.h"
#include "app/errorreport.h"
#include "app/formblank.h"
#include "app/localsetting.h"
#include "app/questions.h"
#include "app/registdialog.h"
#include "app/resourcemodule.h"
#include "app/restart.h"
#include "app/styles.h"
#include "domain/calcsetting.h"
#include "domain/salary.h"
#include "store/appdata.h"
#include "workflows/backup.h"
#include "workflows/busy.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const char* const kMissingDataFile = "データファイルが見つかりませんでした。\r\nデータファイルを指定してください。\r\n"
                                     "「いいえ」を選ぶとアプリケーションを終了します。";
const char* const kLockedDataFile = "データファイルは他のプログラムで使用中です。";
// The faults of a file that exists but cannot serve: the first line, then the file and the reason.
const char* const kNotDataFile = "データファイルではありません。";
const char* const kReadOnlyDataFile = "データファイルに書き込めません。";
const char* const kDamagedDataFile = "データファイルが壊れています。";
const char* const kChooseAnother =
    "別のデータファイルを指定してください。\r\n「いいえ」を選ぶとアプリケーションを終了します。";
const char* const kRestoreBackup = "バックアップから復元してください。";
const char* const kDamagedChoices = "「はい」: バックアップファイル(zip)から復元します。\r\n"
                                    "「いいえ」: 別のデータファイルを指定します。\r\n"
                                    "「キャンセル」: アプリケーションを終了します。";
const char* const kDataFileFilter = "データファイル|*.sqlite3|その他の形式|*.db;*.sqlite;*.data|すべてのファイル|*.*";
const char* const kStartupFailed = "アプリケーションの起動に失敗しました";
const char* const kConfirmExit = "アプリケーションを終了します。\r\nよろしいですか？";

// "name|pattern;pattern|name|pattern" as the file dialog's "name (pattern pattern);;name (pattern)".
QString DialogFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        entries << parts[i] + " (" + patterns.replace(';', ' ') + ")";
    }
    return entries.join(";;");
}

} // namespace

TFormMain::TFormMain(const TStartupPaths& paths, QWidget* parent) : QMainWindow(parent), FPaths(paths) {
    setObjectName("FormMain");
    setMinimumSize(840, 700);
    Dialogs.AskError = [this](const QString& text) { return AskYesNo(this, text, TQuestionKind::Error); };
    Dialogs.AskConfirm = [this](const QString& text) { return Ask(this, text); };
    Dialogs.OpenFile = [this](const QString& fileName, const QString& filter) {
        return QFileDialog::getOpenFileName(this, QString(), fileName, DialogFilter(filter));
    };
    Dialogs.AskDamaged = [this](const QString& text) { return AskYesNoCancel(this, text); };
    Dialogs.OpenArchive = [this](const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, "バックアップファイルの選択", folder, filter);
    };
    Dialogs.ShowError = [this](const QString& text) { Inform(this, text, TQuestionKind::Error); };
    Dialogs.ShowInformation = [this](const QString& text) { Inform(this, text); };
    Dialogs.Regist = [](TRegistDialog& dialog) { return dialog.Execute(); };
#ifdef Q_OS_WIN
    Dialogs.Restart = [this] {
        // A batch file beside the program waits for this process to end and starts it again.
        const QFileInfo program(FPaths.ProgramPath);
        const QString batch =
            WriteRestartBatch(program.absolutePath(), program.fileName(),
                              CommandLineText(QCoreApplication::arguments()), QDateTime::currentDateTime());
        if (batch.isEmpty()) return;
        QProcess process;
        process.setProgram("cmd.exe");
        process.setArguments({"/c", batch});
        process.setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
        process.startDetached();
    };
#else
    // Elsewhere the program entry starts the program again once this window has closed (RestartRequested).
    Dialogs.Restart = [] {};
#endif
    CreateControls();
    CreateActions();
    SetMainWindowLink(this);
    SetNavigation(this);
    FScreens = std::make_unique<TScreenRegistry>(this);
    SetScreens(FScreens.get());
}

TFormMain::~TFormMain() {
    // Screens first: they may still refer to the main window and the shared instances.
    FScreens->Clear();
    if (&Screens() == FScreens.get()) SetScreens(nullptr);
    if (&Navigation() == static_cast<TNavigation*>(this)) SetNavigation(nullptr);
    if (MainWindowLink() == this) SetMainWindowLink(nullptr);
    if (FDataFileCheck) FDataFileCheck->wait(); // its finding is of no use any more
    if (AppData() == FAppData.get()) SetAppData(nullptr);
    if (ResourceModule() == FResourceModule.get()) SetResourceModule(nullptr);
    if (KestDriverStyle() == FStyle.get()) SetKestDriverStyle(nullptr);
    if (LocalSetting() == FLocalSetting.get()) SetLocalSetting(nullptr);
    // The calendar, the colour style, the local settings, then the data module with the company and the file.
    FCalendar.Items.clear();
    FStyle.reset();
    FLocalSetting.reset();
    FAppData.reset();
}

// ---------------------------------------------------------------------------------------------
// Start-up

bool TFormMain::FormCreate() {
    FRestartApplication = false;
    // Long work of the shared workflows shows the busy cursor.
    SetBusyHook([](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    setWindowTitle("Orvane Ver " + ReadProductVersion(FPaths.ProgramPath, "ProductVersion"));
    FSettingFileName = FPaths.SettingFileName;
    // A restore that a kill interrupted is finished or undone before either of its files is read.
    RecoverInterruptedRestore(FSettingFileName.toStdString());
    FLocalSetting = std::make_unique<TLocalSetting>(FSettingFileName.toStdString());
    SetLocalSetting(FLocalSetting.get());
    SalaryCaptions().OverMinimumName = FLocalSetting->Read(LocalKeys::Salary::OverMinimumName);
    SalaryCaptions().DefaultCommissionOverSuffix = FLocalSetting->Read(LocalKeys::Salary::DefaultCommissionOverSuffix);
    FStyle = std::make_unique<TKestDriverStyle>(FSettingFileName.toStdString());
    SetKestDriverStyle(FStyle.get());
    FResourceModule = std::make_unique<TResourceModule>();
    SetResourceModule(FResourceModule.get());
    FCalendar.Items.clear();
    BuildMainMenu();

    // The data module; the company record it holds is the process-wide company.
    FAppData = std::make_unique<TAppData>();
    SetAppData(FAppData.get());
    const std::string dataFile =
        !FPaths.DataFileOverride.isEmpty()
            ? FPaths.DataFileOverride.toStdString()
            : FLocalSetting->ReadString(LocalKeys::Database::FileName.Section, LocalKeys::Database::FileName.Ident,
                                        FPaths.DefaultDataFileName.toStdString());
    FAppData->SetFileName(dataFile);
    RemoveRestoreLeftovers(dataFile);
    FQuitChosen = false;
    if (!OpenDataFile()) {
        if (!FQuitChosen) ShowStartupFailure({});
        return false;
    }
    try {
        const bool hadSnapshots = FAppData->ExistsTable("salary_employees");
        FAppData->Maintenance();
        TCompany& company = FAppData->Company();
        if (FAppData->LoadCompany(company) == 0 && FAppData->GetCompanyCount() == 0 && !RegisterCompany()) return false;
        // The rule set starts from its defaults; the stored values replace them.
        TCalcSetting setting;
        FAppData->LoadCalcSetting(setting);
        FAppData->ReplaceCalcSetting(setting);
        if (!hadSnapshots) FAppData->SetDefaultDataToSalaryEmployees();
    } catch (const std::exception& e) {
        ShowStartupFailure(ErrorText(e));
        return false;
    }
    FStarted = true;
    UpdateActions();
    return true;
}

void TFormMain::ShowStartupFailure(const QString& detail) {
    Dialogs.ShowError(detail.isEmpty() ? QString(kStartupFailed) : QString(kStartupFailed) + "\r\n" + detail);
}

bool TFormMain::OpenDataFile() {
    int picked = 0;
    QString question;
    bool opened = TakeDataFile(question);
    while (!opened) {
        if (FAppData->LastFault() == dffDamaged) {
            const TAnswer answer = Dialogs.AskDamaged(question);
            if (answer == TAnswer::Yes) {
                if (RestoreDataFileAtStart()) opened = TakeDataFile(question);
                continue;
            }
            if (answer != TAnswer::No) {
                FQuitChosen = true;
                break;
            }
        } else if (!Dialogs.AskError(question)) {
            break;
        }
        const QString file = Dialogs.OpenFile(QString::fromStdString(FAppData->FileName()), kDataFileFilter);
        if (file.isEmpty()) break;
        FAppData->SetFileName(file.toStdString());
        ++picked;
        opened = TakeDataFile(question);
    }
    if (!opened) return false;
    if (picked > 0) FLocalSetting->Write(LocalKeys::Database::FileName, FAppData->FileName());
    return true;
}

bool TFormMain::TakeDataFile(QString& question) {
    if (FAppData->Connect()) return true;
    const QString file = QString::fromStdString(FAppData->FileName());
    const QString reason = QString::fromStdString(FAppData->LastError());
    const auto fault = [&](const char* title) {
        return QString("%1\r\n%2\r\n%3\r\n%4").arg(title, file, reason, kChooseAnother);
    };
    switch (FAppData->LastFault()) {
    case dffMissing:
        question = kMissingDataFile;
        break;
    case dffLocked:
        // Which file is busy, as the other messages say which file they mean.
        question = QString("%1\r\n%2\r\n%3").arg(kLockedDataFile, file, kChooseAnother);
        break;
    case dffReadOnly:
        question = fault(kReadOnlyDataFile);
        break;
    case dffDamaged:
        question = QString("%1\r\n%2\r\n%3\r\n\r\n%4").arg(kDamagedDataFile, file, reason, kDamagedChoices);
        break;
    default:
        question = fault(kNotDataFile);
        break;
    }
    return false;
}

bool TFormMain::RestoreDataFileAtStart() {
    namespace fs = std::filesystem;
    const fs::path dataFile = FAppData->FileName();
    const fs::path settingFile = FSettingFileName.toStdString();
    const QString program = QFileInfo(FPaths.ProgramPath).completeBaseName();
    const QString filter = "バックアップファイル (" + program + "_backup_*.zip);;ZIPファイル (*.zip)";
    const QString archive =
        Dialogs.OpenArchive(QString::fromStdString(FLocalSetting->Read(LocalKeys::Backup::LastDir)), filter);
    if (archive.isEmpty()) return false;
    try {
        const TRestorePackage package(fs::path(archive.toStdString()), dataFile, settingFile);
        if (!package.HasDataFile()) {
            Dialogs.ShowError(
                "バックアップファイルにデータファイルが含まれていません。\r\nデータの復元を中止しました。");
            return false;
        }
        if (!Dialogs.AskConfirm(RestoreQuestion(package))) return false;
        CheckReplaceable(dataFile);
        const TRestoreOutcome outcome =
            RestoreClosedDataFile(package, dataFile, settingFile, QDateTime::currentDateTime());
        QString note =
            "\r\n\r\n復元前のデータは次のファイルに残しています。\r\n" + QString::fromStdString(outcome.Kept.string());
        if (!outcome.SettingFault.empty())
            note += "\r\n\r\n設定ファイルは復元できませんでした。\r\n" + QString::fromStdString(outcome.SettingFault);
        Dialogs.ShowInformation("データの復元に成功しました。" + note);
        return true;
    } catch (const std::exception& e) {
        Dialogs.ShowError("データの復元に失敗しました\r\n" + ErrorText(e));
        return false;
    }
}

// The whole file's pages are read beside the program, so that a large file does not hold up the start; a
// finding is confirmed on the data module's own connection (a save made meanwhile can look like one).
void TFormMain::StartDataFileCheck() {
    // Once per start, and only on an open file.
    if (FDataFileCheck || !FStarted || !FAppData || !FAppData->GetConnected()) return;
    const std::string fileName = FAppData->FileName();
    auto findings = std::make_shared<std::string>();
    FDataFileCheck.reset(QThread::create([fileName, findings] { *findings = QuickCheckDataFile(fileName); }));
    connect(FDataFileCheck.get(), &QThread::finished, this,
            [this, fileName, findings] { DataFileChecked(fileName, *findings); });
    FDataFileCheck->start(QThread::LowPriority);
}

void TFormMain::WaitForDataFileCheck() {
    StartDataFileCheck();
    if (!FDataFileCheck) return;
    FDataFileCheck->wait();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TFormMain::DataFileChecked(const std::string& fileName, const std::string& findings) {
    if (findings.empty() || !FAppData || !FAppData->GetConnected() || FAppData->FileName() != fileName) return;
    std::string confirmed;
    try {
        confirmed = FAppData->QuickCheck();
    } catch (const std::exception& e) {
        confirmed = e.what();
    }
    if (confirmed.empty()) return;
    // The first few findings name the fault; the rest follow from it.
    QStringList lines = QString::fromStdString(confirmed).split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith("***"); });
    const qsizetype shown = 3;
    if (lines.size() > shown) {
        const qsizetype more = lines.size() - shown;
        lines.resize(shown);
        lines << QString("ほか %1 件").arg(more);
    }
    Dialogs.ShowError(QString("%1\r\n%2\r\n%3\r\n%4")
                          .arg(kDamagedDataFile, QString::fromStdString(fileName), lines.join("\r\n"), kRestoreBackup));
}

bool TFormMain::RegisterCompany() {
    TCompany& company = FAppData->Company();
    company.ID = FLocalSetting->Read(LocalKeys::Install::Id);
    TRegistDialog dialog(this);
    if (!Dialogs.Regist(dialog)) return false;
    company.Name = dialog.CompanyName().toStdString();
    if (FAppData->SaveCompany(company) < 0) throw std::runtime_error(FAppData->LastError());
    FAppData->AddDefaultSalaryItems();
    // A new company starts on the rules in force today; a file that already holds a company keeps its own.
    if (FAppData->SaveNewCompanyCalcSetting(Today()) < 0) throw std::runtime_error(FAppData->LastError());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Exit and restart

bool TFormMain::FormCloseQuery() {
    if (FRestartApplication) {
        FClosedForRestart = true;
        try {
            if (Dialogs.Restart) Dialogs.Restart();
        } catch (...) {
            // The program closes even when the new start could not be arranged.
        }
        return true;
    }
    if (FStarted && FLocalSetting && FLocalSetting->Read(LocalKeys::General::ConfirmExit))
        return Dialogs.AskConfirm(kConfirmExit);
    return true;
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TFormMain::RestartApplication() {
    FRestartApplication = true;
    close();
}

// ---------------------------------------------------------------------------------------------
// Busy panel

void TFormMain::BeginUpdate() {
    if (FUpdateCount++ > 0) return;
    PlaceProgressPanel();
    FActivityIndicator->SetAnimate(true);
    FPanelProgress->show();
    FPanelProgress->raise();
}

// Over the area right of the main menu, the window's full client height, the indicator in its centre.
void TFormMain::PlaceProgressPanel() {
    QWidget* area = centralWidget();
    const int left = FAppMenu->geometry().right() + 1;
    FPanelProgress->setGeometry(left, 0, std::max(0, area->width() - left), area->height());
    FActivityIndicator->move((FPanelProgress->width() - FActivityIndicator->width()) / 2,
                             (FPanelProgress->height() - FActivityIndicator->height()) / 2);
}

void TFormMain::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    FActivityIndicator->SetAnimate(false);
    FPanelProgress->hide();
}

// ---------------------------------------------------------------------------------------------
// The first screen

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FHomeShown || !FStarted) return;
    FHomeShown = true;
    UpdateActions();
    // Once the window is up, so that the first screen is laid out in its final size; the page check after the
    // first screen has been drawn (its paint is queued before the check), so that it never delays it.
    QTimer::singleShot(0, this, [this] {
        GoHome();
        QTimer::singleShot(0, this, [this] { StartDataFileCheck(); });
    });
}

void TFormMain::GoHome() {
    const TDateTime today = Today();
    const TDateTime thisMonth = EncodeDate(YearOf(today), MonthOf(today), 1);
    switch (FLocalSetting ? FLocalSetting->Read(LocalKeys::General::HomeType) : 0) {
    case 1:
        RunShow(OnShowTimeCardsByDate ? [&] { OnShowTimeCardsByDate(today); } : std::function<void()>());
        break;
    case 2:
        RunShow(OnShowTimeCardsByDate ? [&] { OnShowTimeCardsByDate(today.AddDays(-1)); } : std::function<void()>());
        break;
    case 3:
        RunShow(OnShowTimeCardsByMonth ? [&] { OnShowTimeCardsByMonth(thisMonth); } : std::function<void()>());
        break;
    case 4:
        RunShow(OnShowTimeCardsByMonth ? [&] { OnShowTimeCardsByMonth(IncMonth(thisMonth, -1)); }
                                       : std::function<void()>());
        break;
    case 5:
        RunShow(OnShowCalendar ? [&] { OnShowCalendar(false); } : std::function<void()>());
        break;
    case 6:
        RunShow(OnShowCalendar ? [&] { OnShowCalendar(true); } : std::function<void()>());
        break;
    case 7:
        RunShow(OnShowCompany);
        break;
    default:
        RunShow(OnShowHome);
        break;
    }
}

// Runs a screen's opener, or shows the blank screen while that screen does not exist; failures are reported.
void TFormMain::RunShow(const std::function<void()>& show) {
    try {
        if (show)
            show();
        else
            ShowBlank();
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
    }
}

TFormBlank* TFormMain::FormBlank() {
    return FScreens->Get<TFormBlank>();
}

void TFormMain::ShowBlank() {
    FormBlank()->ShowTo(FPanelMain);
}
