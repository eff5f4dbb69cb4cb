// The settings screen's backup and restore: the questions, the file choice and the messages around the
// backup module.

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <exception>

#include "app/appglobals.h"
#include "app/errorreport.h"
#include "app/localsetting.h"
#include "app/qtext.h"
#include "app/questions.h"
#include "screens/settings/formsetting.h"
#include "store/appdata.h"
#include "workflows/backup.h"

namespace fs = std::filesystem;

namespace {

const char* const kBackupQuestion =
    "データのバックアップを行います。\r\nバックアップの保存先を指定してください\r\nよろしいですか？";
const char* const kRestoreQuestion =
    "バックアップファイルからデータの復元を行います。\r\nこの操作を行うと現在入力中のデータは消去され"
    "バックアップ時点の状態に復元されます。\r\nよろしいですか？";
const char* const kNoDataFile =
    "バックアップファイルにデータファイルが含まれていません。\r\nデータの復元を中止しました。";
const char* const kRestoreFailed = "データの復元に失敗しました";
const char* const kRestored =
    "データの復元に成功しました。\r\nアプリケーションを一旦終了しますので、再度実行してください。";

// Converts through the path's narrow std::string form, which is what the restore notice shows for
// the file that keeps the old data.
QString PathText(const fs::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace

// Each early return ends the backup with no message: missing data or local settings, a declined
// question, or a cancelled file choice.
void TFormSetting::BackupExecute() {
    TAppData* data = AppData();
    TLocalSetting* local = LocalSetting();
    if (!data || !local) return;
    if (!Ask(this, kBackupQuestion, TQuestionKind::Information)) return;
    const QString folder = Q(local->Read(LocalKeys::Backup::LastDir));
    // The proposed file is the folder last used for a backup joined with a name built from the
    // program's name and today's date.
    const QString proposed = QDir(folder).filePath(BackupFileName(ProgramName(), QDate::currentDate()));
    // With no chooser set, the target stays empty and the backup stops just as on a cancel.
    const QString target = ChooseBackupFile ? ChooseBackupFile(proposed) : QString();
    if (target.isEmpty()) return;
    try {
        MakeBackup(*data, local->FileName(), fs::path(target.toStdString()));
        // The last folder and time are written only after MakeBackup returns without throwing, so
        // a failed backup leaves both as they were.
        local->Write(LocalKeys::Backup::LastDir, QFileInfo(target).absolutePath().toStdString());
        local->Write(LocalKeys::Backup::LastTime, Now());
    } catch (const std::exception& e) {
        ShowErrorMessage(this, "バックアップに失敗しました。\r\n" + ErrorText(e));
        return;
    }
    Inform(this, "バックアップが完了しました。\r\n" + QDir::toNativeSeparators(target));
}

void TFormSetting::RestoreExecute() {
    if (!AppData() || !LocalSetting()) return;
    if (!Ask(this, kRestoreQuestion, TQuestionKind::Warning)) return;
    // The filter has two entries separated by ";;": first only files named like this program's
    // backups, then any ZIP file.
    const QString filter = "バックアップファイル (" + ProgramName() + "_backup_*.zip);;ZIPファイル (*.zip)";
    const QString folder = Q(LocalSetting()->Read(LocalKeys::Backup::LastDir));
    const QString archive = ChooseRestoreFile ? ChooseRestoreFile(folder, filter) : QString();
    if (archive.isEmpty()) return;
    // OnQuit runs whenever RestoreFrom returns true, which includes the case where the data file
    // could not be opened again.
    if (RestoreFrom(archive) && OnQuit) OnQuit();
}

bool TFormSetting::RestoreFrom(const QString& archive) {
    // Relies on RestoreExecute having checked AppData() and LocalSetting() for null.
    TAppData& data = *AppData();
    const fs::path dataFile = data.FileName();
    const fs::path settingFile = LocalSetting()->FileName();
    std::unique_ptr<TRestorePackage> package;
    try {
        package = std::make_unique<TRestorePackage>(fs::path(archive.toStdString()), dataFile, settingFile);
    } catch (const std::exception& e) {
        ShowErrorMessage(this, ErrorText(e));
        return false;
    }
    if (!package->HasDataFile()) {
        Inform(this, kNoDataFile, TQuestionKind::Warning);
        return false;
    }
    // The second question is built from the opened package, after the check that it holds a data
    // file.
    if (!Ask(this, RestoreQuestion(*package), TQuestionKind::Warning)) return false;
    TRestoreOutcome outcome;
    try {
        outcome = RestorePackage(data, *package, settingFile, QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        ShowErrorMessage(this, QString(kRestoreFailed) + "\r\n" + ErrorText(e));
        // A data store still connected after the failure means the program can keep running, so
        // false keeps it open.
        if (data.GetConnected()) return false;
        // The file that was there cannot be opened again: the program cannot go on with it.
        ShowErrorMessage(this, "データファイルを開けませんでした。\r\nアプリケーションを終了します。");
        return true;
    }
    QString note = "\r\n\r\n復元前のデータは次のファイルに残しています。\r\n" + PathText(outcome.Kept);
    // A failed settings file does not undo the restore: it only adds a note, and the result is
    // still true.
    if (!outcome.SettingFault.empty())
        note += "\r\n\r\n設定ファイルは復元できませんでした。\r\n" + Q(outcome.SettingFault);
    Inform(this, kRestored + note);
    return true;
}
