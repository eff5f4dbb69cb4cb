// Backup and restore of the data file and the settings file: the round trip, a failed backup that keeps the older
// archive, hostile archives that change nothing, and a data folder that cannot be written.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDir>
#include <QFile>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "ordinaryuser.h"
#include "store/appdata.h"
#include "tempdir.h"
#include "workflows/backup.h"
#include "workflows/inifile.h"
#include "workflows/ziparchive.h"
#include "zipbuilder.h"

namespace fs = std::filesystem;

namespace {

// Every row of every table, as text, by table name.
std::map<std::string, std::vector<std::string>> DumpTables(const fs::path& file) {
    // Opened read-only, so taking a dump can never change the file it is compared against.
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    std::map<std::string, std::vector<std::string>> dump;
    // Tables in name order and rows in rowid order, so two files with equal content give equal
    // maps whatever order the engine would return rows in.
    SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    while (tables.executeStep()) {
        const std::string table = tables.getColumn(0).getString();
        // The table name is put in double quotes, so a table named like an SQL keyword still forms
        // a valid query.
        SQLite::Statement rows(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
        auto& lines = dump[table];
        while (rows.executeStep()) {
            std::string line;
            // Each column's text is followed by "|", so a row holding 1 and テスト運輸 becomes
            // "1|テスト運輸|" and values cannot run together across columns.
            for (int c = 0; c < rows.getColumnCount(); ++c)
                line += rows.getColumn(c).getString() + "|";
            lines.push_back(line);
        }
    }
    return dump;
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Folders are recorded as well, as "(folder)", so an empty folder left behind also changes the
    // snapshot.
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // Keys are relative to the folder, so two snapshots of the same folder taken at different
        // times compare key by key.
        const std::string name = fs::relative(e.path(), folder).string();
        files[name] = e.is_regular_file() ? TTempDir::ReadFile(e.path()) : std::string("(folder)");
    }
    return files;
}

// Gives each test a fresh temporary folder with an install folder holding a data file (one
// company, one employee) and a settings file, and leaves Data connected to that data file.
class BackupTest : public ::testing::Test {
protected:
    TTempDir Dir;
    fs::path Folder = Dir.Path("install");
    fs::path DataFile = Folder / "orvane.sqlite3";
    fs::path SettingFile = Folder / "orvane.ini";
    // The archive lies in the temporary folder's root, outside the install folder, so the
    // snapshots of the root also cover it.
    fs::path Archive = Dir.Path("orvane_backup_20250527.zip");
    TAppData Data;

    void SetUp() override {
        fs::create_directories(Folder);
        CreateDataFile(DataFile.string());
        Data.SetFileName(DataFile.string());
        ASSERT_TRUE(Data.Connect()) << Data.LastError();
        Data.Company().ID = 1;
        Data.Company().Name = "テスト運輸";
        ASSERT_EQ(Data.SaveCompany(Data.Company()), 1);
        AddEmployee("山田 太郎");
        TIniFile ini(SettingFile);
        // These two values are what the round trip checks later: ConfirmExit has to come back from
        // the archive, while the Install id has to stay the installation's own.
        ini.WriteString("Install", "id", "5");
        ini.WriteString("General", "ConfirmExit", "0");
    }

    void AddEmployee(const std::string& name) {
        TEmployee e;
        e.Name = name;
        ASSERT_GT(Data.SaveEmployee(e), 0) << Data.LastError();
    }

    // A data file of the program with a company, to be put into an archive.
    std::string GoodDataFileBytes() {
        const fs::path p = Dir.Path("good.sqlite3");
        // The file is built only on the first call and read again on later calls.
        // HostileArchivesChangeNothing deletes it, so it does not show up in that test's
        // snapshots.
        if (!fs::exists(p)) {
            TAppData other;
            CreateDataFile(p.string());
            other.SetFileName(p.string());
            // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
            // functions returning void.
            EXPECT_TRUE(other.Connect());
            other.Company().ID = 1;
            other.Company().Name = "別会社";
            EXPECT_EQ(other.SaveCompany(other.Company()), 1);
        }
        return TTempDir::ReadFile(p);
    }
};

TEST_F(BackupTest, ProposedNameCarriesProgramAndDay) {
    // The name is the program's name, "_backup_", the day as year, month and day digits, and
    // ".zip".
    EXPECT_EQ(BackupFileName("orvane", QDate(2025, 5, 27)), "orvane_backup_20250527.zip");
}

TEST_F(BackupTest, RoundTripRestoresEveryRowAndKeepsTheInstallation) {
    // The data module holds the file exclusively; the dumps read it while it is closed.
    const auto dump = [&] {
        Data.Disconnect();
        auto tables = DumpTables(DataFile);
        EXPECT_TRUE(Data.Connect());
        return tables;
    };
    // The backup is taken while Data is connected to the file being backed up.
    MakeBackup(Data, SettingFile, Archive);
    const auto atBackup = dump();

    TZipReader reader(Archive);
    std::vector<std::string> names;
    for (const TZipEntry& e : reader.Entries())
        names.push_back(e.Name);
    // The data file comes first and the settings file second, each at the archive's root under its
    // own file name.
    EXPECT_EQ(names, (std::vector<std::string>{"orvane.sqlite3", "orvane.ini"}));

    // Work goes on after the backup; the installation gets another id and a data file name.
    AddEmployee("佐藤 花子");
    const auto afterwards = dump();
    // Without a real change after the backup, the equality check after the restore would prove
    // nothing.
    ASSERT_NE(afterwards, atBackup);
    {
        TIniFile ini(SettingFile);
        ini.WriteString("General", "ConfirmExit", "1");
        ini.WriteString("Install", "id", "7");
        ini.WriteString("Database", "FileName", DataFile.string());
    }

    // The package is read while Data is still connected. The files are swapped only after
    // Disconnect.
    TRestorePackage package(Archive, DataFile, SettingFile);
    ASSERT_TRUE(package.HasDataFile());
    EXPECT_EQ(package.DataName(), "orvane.sqlite3");
    ASSERT_FALSE(package.SettingFile().empty());
    Data.Disconnect();
    const QDateTime now(QDate(2025, 6, 1), QTime(14, 3, 9));
    // With now at 2025-06-01 14:03:09, the replaced file is kept next to the data file with the
    // suffix ".before-restore-20250601-140309", as checked below.
    const fs::path kept = ReplaceDataFile(package.DataFile(), DataFile, now);
    ReplaceSettingFile(package.SettingFile(), SettingFile);

    EXPECT_EQ(DumpTables(DataFile), atBackup);
    EXPECT_EQ(kept, Folder / "orvane.sqlite3.before-restore-20250601-140309");
    EXPECT_EQ(DumpTables(kept), afterwards);
    const TIniFile ini(SettingFile);
    // ConfirmExit is 0 again, taken from the archive, while the id 7 and the data file name
    // written after the backup are kept.
    EXPECT_EQ(ini.ReadString("General", "ConfirmExit", ""), "0");
    EXPECT_EQ(ini.ReadString("Install", "id", ""), "7");
    EXPECT_EQ(ini.ReadString("Database", "FileName", ""), DataFile.string());
    // Reconnecting shows that the restored file is one the data module can open.
    EXPECT_TRUE(Data.Connect()) << Data.LastError();
}

// In both cases MakeBackup throws. The snapshot of the whole temporary folder must not change, so
// the older archive keeps its bytes and no temporary file remains.
TEST_F(BackupTest, FailedBackupKeepsTheOlderArchive) {
    struct TCase {
        const char* Name;
        bool Connected;
        fs::path Target;
    };
    const TCase cases[] = {
        {"data file closed", false, Archive},
        {"target folder missing", true, Dir.Path("missing") / "orvane_backup.zip"},
    };
    TTempDir::WriteFile(Archive, "an older archive");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only the first case disconnects; the Connect at the end of each pass prepares the next
        // case.
        if (!c.Connected) Data.Disconnect();
        // The snapshot is taken after the disconnect, so only MakeBackup's effects are compared.
        const auto before = Snapshot(Dir.Path(""));
        EXPECT_THROW(MakeBackup(Data, SettingFile, c.Target), std::runtime_error);
        EXPECT_EQ(Snapshot(Dir.Path("")), before);
        ASSERT_TRUE(Data.Connect());
    }
}

// Each archive is written over Archive and opened as a TRestorePackage. It must either throw with
// its Reason in the message or report no data file, and must leave the temporary folder exactly as
// it was.
TEST_F(BackupTest, HostileArchivesChangeNothing) {
    const std::string good = GoodDataFileBytes();
    std::string otherProgram;
    {
        const fs::path p = Dir.Path("other.sqlite3");
        SQLite::Database db(p.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE notes(id INTEGER, text TEXT); INSERT INTO notes VALUES(1, 'x')");
    }
    otherProgram = TTempDir::ReadFile(Dir.Path("other.sqlite3"));
    // The scratch SQLite files are deleted after their bytes are taken, so they are not part of
    // the snapshots.
    fs::remove(Dir.Path("other.sqlite3"));
    fs::remove(Dir.Path("good.sqlite3"));
    const std::string ini = "[General]\r\nConfirmExit=1\r\n[Install]\r\nid=1\r\n";
    // "claims gigabytes" states 3 GiB, above the 2 GiB MaxSize. "expands far beyond" states 512
    // MiB for 1 MiB of zeros, far above 100 times what deflated zeros take. "expands beyond its
    // stated size" states 1000 bytes, small enough to pass the header checks, so extraction has to
    // stop when 8 MiB arrive.
    const int64_t gib = int64_t(1) << 30;
    // Each archive is refused for its own reason (a part of the message), or found to hold no data file.
    struct TCase {
        const char* Name;
        std::vector<TRawZipEntry> Entries;
        const char* Reason;   // nullptr: no data file
        std::string Raw = {}; // used instead of the entries when not empty
    };
    // The second two-data-files case puts the install's own data file name second, so the refusal
    // cannot come from preferring a known name. The last case starts like a zip entry but holds
    // nothing more.
    const std::vector<TCase> cases = {
        {"parent folder", {{"../x", good}, {"orvane.ini", ini}}, "上位のフォルダー"},
        {"parent folder inside a name", {{"a/../../x.sqlite3", good}}, "上位のフォルダー"},
        {"absolute path", {{"/tmp/x.sqlite3", good}}, "絶対パス"},
        {"drive letter", {{"C:/x.sqlite3", good}}, "ドライブ名"},
        {"symbolic link", {{"x.sqlite3", "/etc/passwd", false, true}}, "リンク"},
        {"text named as a data file",
         {{"x.sqlite3", "これはデータファイルではありません"}},
         "SQLiteのデータファイルではありません"},
        {"another program's SQLite file",
         {{"x.sqlite3", otherProgram}},
         "このアプリケーションのデータファイルではありません"},
        {"truncated data file", {{"x.sqlite3", good.substr(0, good.size() / 2)}}, "壊れています"},
        {"claims gigabytes", {{"x.sqlite3", good, true, false, 3 * gib}}, "大きすぎる"},
        {"expands far beyond its compressed size",
         {{"x.sqlite3", std::string(1 << 20, '\0'), true, false, gib / 2}},
         "圧縮率が異常"},
        {"expands beyond its stated size",
         {{"x.sqlite3", std::string(8 << 20, '\0'), true, false, 1000}},
         "記録された大きさを超えて"},
        {"no data file", {{"orvane.ini", ini}, {"readme.txt", "x"}}, nullptr},
        {"two data files", {{"a.sqlite3", good}, {"b.sqlite3", good}}, "データファイルが複数"},
        {"two data files, the one named as the data file second",
         {{"x.sqlite3", good}, {DataFile.filename().string(), good}},
         "データファイルが複数"},
        {"not a zip archive", {}, "ZIPファイルではない", "PK\x03\x04 but nothing of an archive follows"},
    };
    // Temporary folders inside the test's folder, so the snapshot sees anything left behind anywhere.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    // Temporary extraction files then land inside the test's folder, where the snapshot sees them;
    // TMPDIR is reset after the loop.
    fs::create_directories(Dir.Path("tmp"));
    qputenv("TMPDIR", QByteArray::fromStdString(Dir.Path("tmp").string()));
    Data.Disconnect();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Raw replaces the built archive only when it is not empty, which holds only for the last
        // case.
        TTempDir::WriteFile(Archive, c.Raw.empty() ? TRawZip::Build(c.Entries) : c.Raw);
        const auto before = Snapshot(Dir.Path(""));
        if (c.Reason) {
            // If the constructor does not throw, ADD_FAILURE records that a hostile archive was
            // taken.
            try {
                TRestorePackage package(Archive, DataFile, SettingFile);
                ADD_FAILURE() << "taken";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
            }
        } else {
            TRestorePackage package(Archive, DataFile, SettingFile);
            EXPECT_FALSE(package.HasDataFile());
        }
        // A refused archive must have removed everything it extracted before the exception left
        // the constructor.
        EXPECT_EQ(Snapshot(Dir.Path("")), before);
    }
    qputenv("TMPDIR", oldTemp);
    EXPECT_TRUE(Data.Connect());
}

// The data entry here is named x.sqlite3 rather than the install's file name, and DataName reports
// the entry's own name.
TEST_F(BackupTest, GoodHandMadeArchiveIsTaken) {
    // The hostile table's archives differ from this one only in what makes them hostile.
    TTempDir::WriteFile(Archive, TRawZip::Build({{"x.sqlite3", GoodDataFileBytes(), true}, {"orvane.ini", "[A]\r\n"}}));
    // The extracted data file must hold exactly the bytes that went into the archive.
    TRestorePackage package(Archive, DataFile, SettingFile);
    ASSERT_TRUE(package.HasDataFile());
    EXPECT_EQ(package.DataName(), "x.sqlite3");
    EXPECT_EQ(TTempDir::ReadFile(package.DataFile()), GoodDataFileBytes());
    EXPECT_EQ(TTempDir::ReadFile(package.SettingFile()), "[A]\r\n");
}

// The install folder keeps only read and execute rights, so nothing can be created or renamed in
// it while ReplaceDataFile runs.
TEST_F(BackupTest, UnwritableDataFolderLeavesTheDataFileUnchanged) {
    const fs::path source = Dir.Path("restore.sqlite3");
    TTempDir::WriteFile(source, GoodDataFileBytes());
    Data.Disconnect();
    const auto before = Snapshot(Folder);
    fs::permissions(Dir.Path(""), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                      fs::perms::group_read | fs::perms::others_read);
    // The source is made read-only as well, so it cannot simply be moved into place.
    fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    {
        TOrdinaryUserFiles user;
        EXPECT_THROW(ReplaceDataFile(source, DataFile, QDateTime::currentDateTime()), std::runtime_error);
    }
    // The owner gets write access back before the comparison, so the temporary folder can be
    // handled again.
    fs::permissions(Folder, fs::perms::owner_all);
    EXPECT_EQ(Snapshot(Folder), before);
}

// Checks ZipEntryFault with the default limits. The case with a folder part is accepted here;
// being at the root is IsRootEntry's separate test.
TEST(ZipEntryFaultTest, NamesAndSizes) {
    struct TCase {
        std::string Name;
        uint64_t Size, Compressed;
        bool Link;
        bool Refused;
    };
    // 5 MiB from 1 MiB is a ratio of 5. "a\\..\\b" shows that backslashes separate parts, and
    // "..a" is no ".." part. 2 GiB + 1 exceeds MaxSize. 200 MiB from 1 MiB is a ratio of 200,
    // above 100. 1 MiB from 1 byte is refused nowhere: its size equals MinSizeForRatio and is not
    // above it.
    const TCase cases[] = {
        {"orvane.sqlite3", 5 << 20, 1 << 20, false, false},
        {"folder/orvane.sqlite3", 10, 10, false, false},
        {"..", 10, 10, false, true},
        {"a\\..\\b", 10, 10, false, true},
        {"..a", 10, 10, false, false},
        {"\\server\\x", 10, 10, false, true},
        {"c:x", 10, 10, false, true},
        {"x", 10, 10, true, true},
        {"x", (uint64_t(2) << 30) + 1, uint64_t(1) << 30, false, true},
        {"x", 200 << 20, 1 << 20, false, true},
        {"x", 1 << 20, 1, false, false}, // small entries may compress well (a new data file of empty pages)
    };
    for (const TCase& c : cases) {
        TZipEntry e;
        e.Name = c.Name;
        e.Size = c.Size;
        e.CompressedSize = c.Compressed;
        e.IsLink = c.Link;
        EXPECT_EQ(!ZipEntryFault(e).empty(), c.Refused) << c.Name;
    }
}

} // namespace

// A restore killed after any of its steps: the next start finishes it (the restored data file with its own
// settings file, the installation's sections kept) or undoes it (both files as they were), and nothing of it is
// left behind: no hidden staged copies, no journal, no extraction folder of the dead program.
TEST(RestoreKill, TheNextStartFinishesOrUndoesIt) {
    // Each pass builds a fresh installation with old and new files and kills a child process after
    // one more step each time. It then runs in this process what the next start runs.
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        TTempDir dir;
        const fs::path folder = dir.Path("install");
        fs::create_directories(folder);
        const fs::path dataFile = folder / "orvane.sqlite3", settingFile = folder / "orvane.ini";
        const fs::path newData = dir.Path("new.sqlite3"), newSetting = dir.Path("new.ini");
        TTempDir::WriteFile(dataFile, "OLD DATA");
        TTempDir::WriteFile(settingFile, "[General]\r\nStyle=old\r\n[Install]\r\nid=5\r\n");
        TTempDir::WriteFile(newData, "NEW DATA");
        TTempDir::WriteFile(newSetting, "[General]\r\nStyle=new\r\n[Install]\r\nid=9\r\n");
        // TMPDIR is redirected per pass so that RemoveRestoreLeftovers looks into this pass's tmp
        // folder; it is restored after the recovery.
        const QByteArray oldTemp = qgetenv("TMPDIR");
        fs::create_directories(dir.Path("tmp"));
        qputenv("TMPDIR", QByteArray::fromStdString(dir.Path("tmp").string()));
        // The dead program's extraction folder, as a kill during a restore leaves it.
        fs::create_directories(dir.Path("tmp") / "orvane-restore-999999-abcdef");
        TTempDir::WriteFile(dir.Path("tmp") / "orvane-restore-999999-abcdef" / "data.sqlite3", "x");

        // The restore runs in a forked child, so that dying midway does not end the test process.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // _exit ends the child at once, without unwinding, destructors or atexit handlers, so
            // the files are left just as a kill would leave them.
            RestoreStepHook = [step](int s) {
                if (s == step) _exit(0);
            };
            std::string settingFailure;
            try {
                RestoreFiles(newData, newSetting, dataFile, settingFile, QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                             settingFailure);
            } catch (...) {
                // A throwing restore exits with 2, which the parent's check of exit status 0 turns
                // into a failure.
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must have ended normally with status 0, either through the hook or after
        // finishing RestoreFiles.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        // Recovery first, then removal of leftovers, as the next start does them.
        RecoverInterruptedRestore(settingFile);
        RemoveRestoreLeftovers(dataFile);
        qputenv("TMPDIR", oldTemp);

        const bool replaced = step >= 5; // the data file's rename is the fifth step's end
        EXPECT_EQ(TTempDir::ReadFile(dataFile), replaced ? "NEW DATA" : "OLD DATA");
        const std::string setting = TTempDir::ReadFile(settingFile);
        EXPECT_NE(setting.find(replaced ? "Style=new" : "Style=old"), std::string::npos) << setting;
        EXPECT_NE(setting.find("id=5"), std::string::npos) << "the installation's own section stays";
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.insert(e.path().filename().string());
        std::set<std::string> expected{"orvane.sqlite3", "orvane.ini"};
        // The kept copy's suffix comes from the restore's time, 2026-12-01 09:00:00. Only the two
        // files, plus this copy when the data was replaced, may remain in the install folder.
        if (replaced) expected.insert("orvane.sqlite3.before-restore-20261201-090000");
        EXPECT_EQ(names, expected);
        // The dead program's extraction folder must be removed along with its content.
        EXPECT_FALSE(fs::exists(dir.Path("tmp") / "orvane-restore-999999-abcdef"));
    }
}
