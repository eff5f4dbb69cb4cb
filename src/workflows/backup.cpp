#include "workflows/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>
#include <vector>

#include "store/appdata.h"
#include "workflows/inifile.h"
#include "workflows/ziparchive.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The sections of the settings file that belong to the installation, not to the data.
const char* const InstallationSections[] = {"Install", "Database"};

[[noreturn]] void Fail(const std::string& what, const std::string& detail = {}) {
    throw std::runtime_error(detail.empty() ? what : what + "\r\n(" + detail + ")");
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool HasDataFileExtension(const std::string& name) {
    static const std::string ext = ".sqlite3";
    return name.size() > ext.size() && SameNameIgnoringCase(name.substr(name.size() - ext.size()), ext);
}

// Writes the file's content through to the disk (where the platform offers it), so that a rename that follows
// never publishes a file whose content is still only in memory.
void SyncToDisk(const fs::path& path) {
#ifdef Q_OS_UNIX
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)path;
#endif
}

// A new empty file with a unique name beside target (same folder, so a rename stays on one file system).
fs::path ReserveBeside(const fs::path& target, const char* purpose) {
    QTemporaryFile reserve(QString::fromStdString(
        (target.parent_path() / ("." + target.filename().string() + purpose + "XXXXXX")).string()));
    reserve.setAutoRemove(false);
    if (!reserve.open()) Fail("フォルダーに書き込めません: " + target.parent_path().string());
    const fs::path path = reserve.fileName().toStdString();
    reserve.close();
    return path;
}

// Copies source to a reserved name beside target, brought to the disk; the caller renames it over target.
fs::path CopyBeside(const fs::path& source, const fs::path& target) {
    const fs::path part = ReserveBeside(target, ".restore-");
    std::error_code error;
    fs::copy_file(source, part, fs::copy_options::overwrite_existing, error);
    if (error) {
        fs::remove(part, error);
        Fail("フォルダーに書き込めません: " + target.parent_path().string());
    }
    SyncToDisk(part);
    return part;
}

void RenameOver(const fs::path& part, const fs::path& target) {
    std::error_code error;
    fs::rename(part, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        Fail("ファイルを置き換えられませんでした: " + target.string(), error.message());
    }
    SyncToDisk(target.parent_path());
}

// The extraction folder of a restore: its name carries the process, so that only a dead program's are removed.
QString ExtractionFolderTemplate() {
    return QDir::tempPath() + "/orvane-restore-" + QString::number(QCoreApplication::applicationPid()) + "-XXXXXX";
}

} // namespace

QString BackupFileName(const QString& programName, const QDate& day) {
    return programName + "_backup_" + day.toString("yyyyMMdd") + ".zip";
}

void MakeBackup(TAppData& data, const fs::path& settingFile, const fs::path& target) {
    QTemporaryDir folder;
    if (!folder.isValid()) Fail("一時フォルダーを作成できませんでした。");
    const fs::path dataName = fs::path(data.FileName()).filename();
    const fs::path copy = fs::path(folder.path().toStdString()) / dataName;
    data.BackupTo(copy.string());
    std::vector<TZipSource> sources{{dataName.string(), copy}};
    if (fs::is_regular_file(settingFile)) sources.push_back({settingFile.filename().string(), settingFile});
    WriteZipArchive(target, sources);
}

TRestorePackage::TRestorePackage(const fs::path& archive, const fs::path& dataFile, const fs::path& settingFile)
    : FFolder(ExtractionFolderTemplate()) {
    if (!FFolder.isValid()) Fail("一時フォルダーを作成できませんでした。");
    std::unique_ptr<TZipReader> reader;
    try {
        reader = std::make_unique<TZipReader>(archive);
    } catch (const std::exception&) {
        Fail("バックアップファイルを開けませんでした。\r\nZIPファイルではないか、壊れています。");
    }
    // Every entry is checked before anything is written.
    for (const TZipEntry& e : reader->Entries())
        if (const std::string fault = ZipEntryFault(e); !fault.empty())
            Fail("このバックアップファイルからは復元できません。\r\n" + fault + "\r\n項目 : " + e.Name);
    const TZipEntry* data = nullptr;
    const TZipEntry* setting = nullptr;
    std::vector<std::string> dataNames;
    for (const TZipEntry& e : reader->Entries()) {
        if (!IsRootEntry(e)) continue;
        if (HasDataFileExtension(e.Name) || SameNameIgnoringCase(e.Name, dataFile.filename().string())) {
            dataNames.push_back(e.Name);
            if (!data) data = &e;
        } else if (!setting && SameNameIgnoringCase(e.Name, settingFile.filename().string())) {
            setting = &e;
        }
    }
    // Which of several data files is meant cannot be told: such an archive is no backup of this program.
    if (dataNames.size() > 1) {
        std::string names;
        for (const std::string& name : dataNames)
            names += "\r\n項目 : " + name;
        Fail("このバックアップファイルからは復元できません。\r\nデータファイルが複数含まれています。" + names);
    }
    const fs::path folder = FFolder.path().toStdString();
    // Fixed names inside the private folder: nothing of an entry's name reaches a path.
    if (data) {
        try {
            reader->Extract(*data, folder / "data.sqlite3");
        } catch (const std::exception& e) {
            Fail(std::string("このバックアップファイルからは復元できません。\r\n") + e.what());
        }
        if (const std::string fault = DataFileFault((folder / "data.sqlite3").string()); !fault.empty())
            Fail("このバックアップファイルからは復元できません。\r\n" + fault);
        FDataFile = folder / "data.sqlite3";
        FDataName = data->Name;
        FDataTime = QDateTime::fromSecsSinceEpoch(qint64(data->ModifiedTime));
    }
    if (setting) {
        try {
            reader->Extract(*setting, folder / "setting.ini");
        } catch (const std::exception& e) {
            Fail(std::string("このバックアップファイルからは復元できません。\r\n") + e.what());
        }
        FSettingFile = folder / "setting.ini";
    }
}

fs::path BeforeRestoreName(const fs::path& dataFile, const QDateTime& now) {
    return fs::path(dataFile).concat(".before-restore-" + now.toString("yyyyMMdd-HHmmss").toStdString());
}

void CheckReplaceable(const fs::path& dataFile) {
    const fs::path probe = ReserveBeside(dataFile, ".probe-");
    std::error_code ignored;
    fs::remove(probe, ignored);
}

fs::path ReplaceDataFile(const fs::path& source, const fs::path& dataFile, const QDateTime& now) {
    const fs::path part = CopyBeside(source, dataFile);
    const fs::path kept = BeforeRestoreName(dataFile, now);
    std::error_code error;
    if (fs::exists(kept, error)) {
        fs::remove(part, error);
        Fail("復元前のデータファイルを残せませんでした: " + kept.string());
    }
    // The replaced file stays as it is under the new name: a second link where the file system has them, else a
    // copy.
    fs::create_hard_link(dataFile, kept, error);
    if (error) {
        fs::copy_file(dataFile, kept, error);
        if (error) {
            std::error_code ignored;
            fs::remove(kept, ignored);
            fs::remove(part, ignored);
            Fail("復元前のデータファイルを残せませんでした: " + kept.string(), error.message());
        }
    }
    try {
        RenameOver(part, dataFile);
    } catch (...) {
        std::error_code ignored;
        fs::remove(kept, ignored);
        throw;
    }
    return kept;
}

namespace {

// The new settings file made complete beside the current one (its installation sections kept), not yet in place.
fs::path StageSettingFile(const fs::path& source, const fs::path& settingFile) {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> kept;
    {
        const TIniFile current(settingFile);
        for (const char* section : InstallationSections)
            kept.emplace_back(section, current.ReadSectionValues(section));
    }
    const fs::path part = CopyBeside(source, settingFile);
    try {
        TIniFile restored(part);
        for (const auto& [section, values] : kept) {
            restored.EraseSection(section);
            for (const auto& [key, value] : values)
                restored.WriteString(section, key, value);
        }
    } catch (...) {
        std::error_code ignored;
        fs::remove(part, ignored);
        throw;
    }
    SyncToDisk(part);
    return part;
}

const char* const JournalSuffix = ".restoring";

fs::path JournalOf(const fs::path& settingFile) {
    return settingFile.parent_path() / ("." + settingFile.filename().string() + JournalSuffix);
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    if (!path.empty()) fs::remove(path, ignored);
}

void Step(int step) {
    if (RestoreStepHook) RestoreStepHook(step);
}

// The journal's lines: the data file, its staged copy, the staged settings file (or nothing), the kept copy.
void WriteJournal(const fs::path& settingFile, const std::vector<fs::path>& lines) {
    const fs::path part = ReserveBeside(settingFile, ".restore-");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        for (const fs::path& line : lines)
            out << line.string() << "\n";
        if (!out.flush()) {
            RemoveQuietly(part);
            Fail("フォルダーに書き込めません: " + settingFile.parent_path().string());
        }
    }
    SyncToDisk(part);
    RenameOver(part, JournalOf(settingFile));
}

// Removes the hidden staged copies a restore makes beside a file (".NAME.restore-…", with their ".tmp~").
void RemoveStagedBeside(const fs::path& file) {
    const std::string prefix = "." + file.filename().string() + ".restore-";
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path(), error)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && e.is_regular_file(error)) RemoveQuietly(e.path());
    }
}

bool ProcessRunning(qint64 pid) {
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    (void)pid;
    return true; // not known here: the folder stays
#endif
}

void RemoveDeadExtractionFolders() {
    const QString prefix = "orvane-restore-";
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList({prefix + "*"}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString rest = name.mid(prefix.size());
        bool number = false;
        const qint64 pid = rest.section('-', 0, 0).toLongLong(&number);
        if (number && pid != QCoreApplication::applicationPid() && !ProcessRunning(pid))
            QDir(temp.filePath(name)).removeRecursively();
    }
}

} // namespace

std::function<void(int step)> RestoreStepHook;

void ReplaceSettingFile(const fs::path& source, const fs::path& settingFile) {
    const fs::path part = StageSettingFile(source, settingFile);
    RenameOver(part, settingFile);
}

fs::path RestoreFiles(const fs::path& dataSource, const fs::path& settingSource, const fs::path& dataFile,
                      const fs::path& settingFile, const QDateTime& now, std::string& settingFailure) {
    const fs::path kept = BeforeRestoreName(dataFile, now);
    const fs::path journal = JournalOf(settingFile);
    std::error_code error;
    if (fs::exists(kept, error)) Fail("復元前のデータファイルを残せませんでした: " + kept.string());
    fs::path dataPart, settingPart;
    bool keptMade = false;
    try {
        dataPart = CopyBeside(dataSource, dataFile);
        Step(1);
        if (!settingSource.empty()) {
            try {
                settingPart = StageSettingFile(settingSource, settingFile);
            } catch (const std::exception& e) {
                settingFailure = e.what();
            }
        }
        Step(2);
        WriteJournal(settingFile, {dataFile, dataPart, settingPart, kept});
        Step(3);
        // The replaced file stays as it is under the new name: a second link where the file system has them,
        // else a copy.
        keptMade = true;
        fs::create_hard_link(dataFile, kept, error);
        if (error) {
            fs::copy_file(dataFile, kept, error);
            if (error) Fail("復元前のデータファイルを残せませんでした: " + kept.string(), error.message());
        }
        Step(4);
        RenameOver(dataPart, dataFile);
    } catch (...) {
        // Nothing replaced yet: everything of this restore goes, both files stay as they were.
        RemoveQuietly(dataPart);
        RemoveQuietly(settingPart);
        if (keptMade) RemoveQuietly(kept);
        RemoveQuietly(journal);
        throw;
    }
    Step(5);
    if (!settingPart.empty()) {
        try {
            RenameOver(settingPart, settingFile);
        } catch (const std::exception& e) {
            settingFailure = e.what();
        }
    }
    Step(6);
    RemoveQuietly(journal);
    SyncToDisk(settingFile.parent_path());
    return kept;
}

void RemoveRestoreLeftovers(const fs::path& dataFile) {
    RemoveStagedBeside(dataFile);
}

void RecoverInterruptedRestore(const fs::path& settingFile) {
    const fs::path journal = JournalOf(settingFile);
    std::error_code error;
    if (fs::exists(journal, error)) {
        std::vector<fs::path> lines;
        {
            std::ifstream in(journal, std::ios::binary);
            for (std::string line; std::getline(in, line);)
                lines.emplace_back(line);
        }
        lines.resize(4);
        const fs::path& dataFile = lines[0];
        const fs::path& dataPart = lines[1];
        const fs::path& settingPart = lines[2];
        const fs::path& kept = lines[3];
        if (!dataPart.empty() && fs::exists(dataPart, error)) {
            // Interrupted before the data file was replaced: both files stay as they were.
            RemoveQuietly(dataPart);
            RemoveQuietly(settingPart);
            RemoveQuietly(kept);
        } else if (!settingPart.empty() && fs::exists(settingPart, error)) {
            // The restored data file is in place: its settings file follows it.
            fs::rename(settingPart, settingFile, error);
            SyncToDisk(settingFile.parent_path());
        }
        if (!dataFile.empty()) RemoveStagedBeside(dataFile);
        RemoveQuietly(journal);
    }
    RemoveStagedBeside(settingFile);
    RemoveDeadExtractionFolders();
}

QString RestoreQuestion(const TRestorePackage& package) {
    const QString stamp = package.DataTime().toString("yyyy年M月d日 HH時mm分");
    return "バックアップファイルが見つかりました\r\n\r\nファイル名 : " + QString::fromStdString(package.DataName()) +
           "\r\n" + "  作成日時 : " + stamp + "\r\n\r\n" + "復元すると " + stamp + " 時点のデータに戻ります。\r\n\r\n" +
           "この操作はもとに戻せません。\r\nよろしいですか？";
}

TRestoreOutcome RestoreClosedDataFile(const TRestorePackage& package, const fs::path& dataFile,
                                      const fs::path& settingFile, const QDateTime& now) {
    TRestoreOutcome outcome;
    outcome.Kept = RestoreFiles(package.DataFile(), package.SettingFile(), dataFile, settingFile, now,
                                outcome.SettingFault);
    return outcome;
}

TRestoreOutcome RestorePackage(TAppData& data, const TRestorePackage& package, const fs::path& settingFile,
                               const QDateTime& now) {
    const fs::path dataFile = data.FileName();
    CheckReplaceable(dataFile);
    data.Disconnect();
    try {
        // Both files together: a kill part way leaves what the next start finishes or undoes.
        return RestoreClosedDataFile(package, dataFile, settingFile, now);
    } catch (...) {
        data.Connect();
        throw;
    }
}
