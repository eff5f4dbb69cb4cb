#pragma once
// Backup and restore of the data: the archive holds the data file and the settings file at its root. A backup
// is made from a consistent copy of the open data file and replaces an older archive only once it is complete
// and read back. A restore takes an archive from outside: it checks every entry before anything is written,
// extracts only the data file and the settings file into a private folder, checks that the data file is one of
// this program, and replaces the current files atomically, keeping the replaced data file beside it.
// Failures are exceptions carrying a Japanese message.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <string>

class TAppData;

// The proposed name of an archive: the program's name, "_backup_", the day as yyyyMMdd and ".zip".
QString BackupFileName(const QString& programName, const QDate& day);

// Writes the archive at target: the data module's file (copied with SQLite's backup function while it stays
// open) and the settings file when there is one, each under its bare file name.
void MakeBackup(TAppData& data, const std::filesystem::path& settingFile, const std::filesystem::path& target);

// The data file and settings file of an archive, extracted into a private temporary folder that is removed with
// this object.
class TRestorePackage {
public:
    // Reads the archive. Its data file is the one entry at the root named "*.sqlite3" or named as the current
    // data file; its settings file the entry at the root named as the current settings file. Fails, having written
    // nothing outside the private folder, when the archive is not a zip archive, when any entry may not be taken
    // (ZipEntryFault), when the root holds more than one data file, or when the data file is not a data file of
    // this program.
    TRestorePackage(const std::filesystem::path& archive, const std::filesystem::path& dataFile,
                    const std::filesystem::path& settingFile);

    bool HasDataFile() const { return !FDataFile.empty(); }
    const std::filesystem::path& DataFile() const { return FDataFile; }
    // The data file's name in the archive and the time it was written.
    const std::string& DataName() const { return FDataName; }
    const QDateTime& DataTime() const { return FDataTime; }
    // Empty when the archive holds no settings file of that name.
    const std::filesystem::path& SettingFile() const { return FSettingFile; }

private:
    QTemporaryDir FFolder;
    std::filesystem::path FDataFile;
    std::string FDataName;
    QDateTime FDataTime;
    std::filesystem::path FSettingFile;
};

// The question before a restore from the package: the archive's data file, when it was written, and that the
// restore cannot be undone.
QString RestoreQuestion(const TRestorePackage& package);

// The name under which a restore keeps the replaced data file: "<name>.before-restore-yyyyMMdd-HHmmss".
std::filesystem::path BeforeRestoreName(const std::filesystem::path& dataFile, const QDateTime& now);

// Throws with the reason when a file beside dataFile cannot be made, so that a restore would fail: checked
// while the data file is still open, so that a refused restore leaves the program working on it.
void CheckReplaceable(const std::filesystem::path& dataFile);

// Replaces dataFile by source: copied beside it under a temporary name, then renamed over it, the replaced file
// kept under BeforeRestoreName. Returns the kept copy. On failure dataFile is unchanged and nothing is left.
// The data file must be closed.
std::filesystem::path ReplaceDataFile(const std::filesystem::path& source, const std::filesystem::path& dataFile,
                                      const QDateTime& now);

// What a restore did: the kept copy of the replaced data file, and why the settings file was not replaced
// (empty when it was, or when the archive held none).
struct TRestoreOutcome {
    std::filesystem::path Kept;
    std::string SettingFault;
};

// The restore once the user agreed: checks that the data file's folder can take the new file while the data
// module still holds it (a refusal leaves it open and working), closes the data file and replaces both files as
// RestoreFiles does (keeping the replaced data file). When the data file cannot be replaced it is opened again
// and this fails with the reason; the data module then tells whether it is open again.
TRestoreOutcome RestorePackage(TAppData& data, const TRestorePackage& package, const std::filesystem::path& settingFile,
                               const QDateTime& now);
// The same restore of a data file that is not open (a damaged file at start-up): RestoreFiles of the package's
// files over dataFile and settingFile.
TRestoreOutcome RestoreClosedDataFile(const TRestorePackage& package, const std::filesystem::path& dataFile,
                                      const std::filesystem::path& settingFile, const QDateTime& now);

// Replaces settingFile by source, keeping settingFile's own sections Install and Database (the installation's id
// and the data file the next start opens).
void ReplaceSettingFile(const std::filesystem::path& source, const std::filesystem::path& settingFile);

// A restore of both files that a kill at any moment cannot leave half done: both new files are first made
// complete beside the current ones, a journal beside the settings file then names them, the data file is
// replaced (the old one kept under BeforeRestoreName), then the settings file (its sections Install and Database
// kept), and the journal goes. settingSource may be empty (the archive held no settings file). Returns the kept
// copy of the data file; the data file must be closed. A failure before the data file was replaced leaves both
// files as they were; a failure replacing only the settings file is reported through settingFailure.
std::filesystem::path RestoreFiles(const std::filesystem::path& dataSource,
                                   const std::filesystem::path& settingSource,
                                   const std::filesystem::path& dataFile,
                                   const std::filesystem::path& settingFile, const QDateTime& now,
                                   std::string& settingFailure);

// Run at start-up before the settings file is read: finishes a restore that was interrupted after its data file
// was replaced (the settings file that belongs to it takes its place) or undoes one interrupted before (the
// files stay as they were), and removes what an interrupted restore left behind beside the settings file and the
// data file, and its extraction folders of programs no longer running.
void RecoverInterruptedRestore(const std::filesystem::path& settingFile);
// Removes the leftovers of an interrupted restore beside the data file (its staged copies).
void RemoveRestoreLeftovers(const std::filesystem::path& dataFile);

// The steps of RestoreFiles, for tests that stop it between them as a kill would.
extern std::function<void(int step)> RestoreStepHook;
