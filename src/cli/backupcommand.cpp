// orvane-cli backup and restore: the archive of the data file and the settings file, with the safety of the
// settings screen (a consistent copy read back before it takes its name; a restore that checks every entry and
// the data file, replaces atomically and keeps the replaced file).

#include <QDateTime>
#include <memory>
#include <ostream>

#include "cli/session.h"
#include "store/appdata.h"
#include "workflows/backup.h"

namespace fs = std::filesystem;

namespace {

class TBackupCommand : public TCommand {
public:
    std::string Name() const override { return "backup"; }
    std::string Help() const override {
        return "データファイルと設定ファイルをバックアップファイル（ZIP）に保存します。";
    }
    std::vector<TCliOption> Options() const override {
        return {{"data-file", "F", "データファイル", true},
                {"settings", "S", "設定ファイル（省略するとデータファイルだけ）"},
                {"out", "x.zip", "作るバックアップファイル", true}};
    }

    int Run(const TCliArgs& args, TCliOutput& out) override {
        const std::string target = args.Value("out");
        // The output path is checked before the session opens the data file.
        CheckOutputFile(target);
        TCliSession session(args);
        try {
            // A relative --out is resolved against the current folder when the command runs.
            MakeBackup(session.Data(), session.SettingFile(), fs::absolute(target));
        } catch (const std::exception& e) {
            // Any std::exception becomes a TCliError with the cause after a CR LF; exceptions of
            // other types are not caught here.
            throw TCliError(std::string("バックアップに失敗しました。\r\n") + e.what());
        }
        // Messages go to the error stream, so standard output stays empty, and Quiet silences
        // them.
        if (!out.Quiet) out.Err << "バックアップが完了しました。\n" << target << "\n";
        return 0;
    }
};

class TRestoreCommand : public TCommand {
public:
    std::string Name() const override { return "restore"; }
    std::string Help() const override {
        return "バックアップファイルからデータを復元します。復元前のデータファイルは日時を付けた名前で残します。";
    }
    std::vector<TCliOption> Options() const override {
        return {{"data-file", "F", "復元するデータファイル", true},
                {"settings", "S", "復元する設定ファイル（省略すると設定ファイルは復元しません）"},
                {"archive", "x.zip", "バックアップファイル", true}};
    }

    int Run(const TCliArgs& args, TCliOutput& out) override {
        TCliSession session(args);
        TAppData& data = session.Data();
        const fs::path archive = fs::absolute(args.Value("archive"));
        // The archive is checked for existence first, so a wrong path gets this message rather
        // than the package's own error.
        if (!fs::is_regular_file(archive)) throw TCliError("バックアップファイルが見つかりません: " + archive.string());
        std::unique_ptr<TRestorePackage> package;
        try {
            package = std::make_unique<TRestorePackage>(archive, data.FileName(), session.SettingFile());
        } catch (const std::exception& e) {
            // The package's own message is passed on unchanged.
            throw TCliError(e.what());
        }
        // An archive without a data file stops the command before anything is replaced.
        if (!package->HasDataFile())
            throw TCliError("バックアップファイルにデータファイルが含まれていません。\r\nデータの復元を中止しました。");
        TRestoreOutcome outcome;
        try {
            // The current time is handed to RestorePackage; the command's help says the replaced
            // data file is kept under a name with the date and time.
            outcome = RestorePackage(data, *package, session.SettingFile(), QDateTime::currentDateTime());
        } catch (const std::exception& e) {
            throw TCliError(std::string("データの復元に失敗しました\r\n") + e.what());
        }
        if (!out.Quiet) {
            out.Err << "データの復元に成功しました。\n"
                    << "ファイル名 : " << package->DataName() << "\n"
                    << "  作成日時 : " << package->DataTime().toString("yyyy年M月d日 HH時mm分").toStdString() << "\n"
                    << "復元前のデータは次のファイルに残しています。\n"
                    << outcome.Kept.string() << "\n";
            // A non-empty SettingFault means the data was restored but the settings file was not.
            if (!outcome.SettingFault.empty())
                out.Err << "設定ファイルは復元できませんでした。\n" << outcome.SettingFault << "\n";
        }
        // Exit code 1 here still means the data restore succeeded: a good data file with a failed
        // settings file prints success and returns 1.
        return outcome.SettingFault.empty() ? 0 : 1;
    }
};

} // namespace

// The backup and restore commands are reachable only through these two factories.
std::unique_ptr<TCommand> MakeBackupCommand() {
    return std::make_unique<TBackupCommand>();
}

std::unique_ptr<TCommand> MakeRestoreCommand() {
    return std::make_unique<TRestoreCommand>();
}
