// Files that are not healthy data files: each is refused with its own fault and reason, and keeps every byte.

#include "store/appdatasql.h"
#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "storefixture.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file through rdbuf into one string, including any bytes after a damaged header.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Truncates first, so the file holds exactly these bytes, or none at all for an empty string.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A data file with a company and enough time cards to span many pages.
void FilledDataFile(const std::string& path) {
    // 20 employees times 28 days gives 560 cards, each with a 100-character memo, so the table and
    // its date index span many pages.
    CreateDataFile(path);
    SQLite::Database db(path, SQLite::OPEN_READWRITE);
    db.exec("INSERT INTO companies(id,name,deleted) VALUES(1,'テスト運輸',0)");
    // One transaction makes the 560 inserts a single commit.
    SQLite::Transaction t(db);
    SQLite::Statement card(db, "INSERT INTO timecards(companyId,employeeId,date,memo,deleted) VALUES(1,?,?,?,0)");
    for (int e = 1; e <= 20; ++e)
        for (int d = 1; d <= 28; ++d) {
            card.bind(1, e);
            card.bind(2, fmt::format("2025-02-{:02d}", d));
            card.bind(3, std::string(100, 'x'));
            card.exec();
            // reset lets the same prepared statement run again with the next bindings.
            card.reset();
        }
    t.commit();
}

// The page an index's root lies on, overwritten from its page header on.
void DamageIndexPage(const std::string& path) {
    // The root page and page size are read through a connection that closes before the bytes are
    // edited, so no open handle sees the damage being written.
    int root = 0, pageSize = 0;
    {
        SQLite::Database db(path, SQLite::OPEN_READONLY);
        root = db.execAndGet("SELECT rootpage FROM sqlite_master WHERE name='ix_timecards_date'").getInt();
        pageSize = db.execAndGet("PRAGMA page_size").getInt();
    }
    std::string bytes = Bytes(path);
    // Pages are numbered from 1, so page n starts at (n - 1) * pageSize. With root 5 and 4096-byte
    // pages, that is offset 16384, whose first 64 bytes become 0xFF.
    bytes.replace(size_t(root - 1) * size_t(pageSize), 64, std::string(64, '\xFF'));
    WriteBytes(path, bytes);
}

// One row per kind of bad file: Name labels the trace, Fault is the expected fault, and Reason
// must appear within the reported text.
struct TBadFile {
    const char* Name;
    std::function<fs::path(TTempFolder&)> Make; // gives the path to open
    TDataFileFault Fault;
    const char* Reason; // a part of the reason
};

// Builds a filled file and cuts it to the size keep returns for its full size. For example, n / 2
// + 17 ends the file part-way through a page.
fs::path Truncated(TTempFolder& folder, const std::function<uintmax_t(uintmax_t)>& keep) {
    const std::string path = folder.File("truncated.sqlite3");
    FilledDataFile(path);
    fs::resize_file(path, keep(fs::file_size(path)));
    return path;
}

const TBadFile BadFiles[] = {
    {"text file",
     [](TTempFolder& f) {
         WriteBytes(f.File("notes.sqlite3"), "給与の覚え書き\r\n締め日は末日\r\n");
         return fs::path(f.File("notes.sqlite3"));
     },
     dffNotDataFile, "データベースのファイルではありません"},
    {"zero bytes",
     [](TTempFolder& f) {
         WriteBytes(f.File("empty.sqlite3"), "");
         return fs::path(f.File("empty.sqlite3"));
     },
     dffNotDataFile, "空です"},
    {"truncated inside the header", [](TTempFolder& f) { return Truncated(f, [](uintmax_t) { return 50; }); },
     dffDamaged, "途中で切れています"},
    {"truncated to its first page", [](TTempFolder& f) { return Truncated(f, [](uintmax_t) { return 4096; }); },
     dffDamaged, "途中で切れています"},
    {"truncated in the middle", [](TTempFolder& f) { return Truncated(f, [](uintmax_t n) { return n / 2 + 17; }); },
     dffDamaged, "途中で切れています"},
    {"short of its last 100 bytes", [](TTempFolder& f) { return Truncated(f, [](uintmax_t n) { return n - 100; }); },
     dffDamaged, "途中で切れています"},
    {"another program's database",
     [](TTempFolder& f) {
         // A sound SQLite database that lacks every table of this program, so only the table check
         // can refuse it.
         SQLite::Database db(f.File("other.db"), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
         db.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes(text) VALUES('x')");
         return fs::path(f.File("other.db"));
     },
     dffNotDataFile, "このプログラムの表がありません（companies ほか 11 個）"},
    {"a folder",
     [](TTempFolder& f) {
         fs::create_directory(f.File("folder.sqlite3"));
         return fs::path(f.File("folder.sqlite3"));
     },
     dffNotDataFile, "フォルダです"},
    {"read-only file",
     [](TTempFolder& f) {
         FilledDataFile(f.File("readonly.sqlite3"));
         // Read permission only for owner and group, so the file opens but cannot be written.
         fs::permissions(f.File("readonly.sqlite3"), fs::perms::owner_read | fs::perms::group_read);
         return fs::path(f.File("readonly.sqlite3"));
     },
     dffReadOnly, "読み取り専用"},
    {"read-only folder",
     [](TTempFolder& f) {
         fs::create_directory(f.File("locked-folder"));
         const fs::path file = f.Path / "locked-folder" / "data.sqlite3";
         FilledDataFile(file.string());
         // The file keeps its own permissions; only the folder loses write access, so the refusal
         // comes from the folder.
         fs::permissions(f.File("locked-folder"), fs::perms::owner_read | fs::perms::owner_exec);
         return file;
     },
     dffReadOnly, "フォルダに書き込めません"},
};

} // namespace

// CheckDataFile and Connect must agree on the same fault and the same full reason text. The
// refused file must keep its bytes, and no journal may be left next to it.
TEST(DataFileCheck, BadFilesAreRefusedWithTheirReasonAndKeepEveryByte) {
    for (const TBadFile& c : BadFiles) {
        SCOPED_TRACE(c.Name);
        TTempFolder folder;
        const fs::path path = c.Make(folder);
        // A folder has no bytes to compare, so its before-text stays empty and the byte check
        // below is skipped for it.
        const std::string before = fs::is_regular_file(path) ? Bytes(path) : std::string();
        const TDataFileCheck check = CheckDataFile(path.string());
        EXPECT_EQ(check.Fault, c.Fault) << check.Reason;
        EXPECT_NE(check.Reason.find(c.Reason), std::string::npos) << check.Reason;

        TAppData data;
        data.SetFileName(path.string());
        EXPECT_FALSE(data.Connect());
        EXPECT_EQ(data.LastFault(), c.Fault);
        EXPECT_EQ(data.LastError(), check.Reason);
        EXPECT_TRUE(!fs::is_regular_file(path) || Bytes(path) == before) << "the file was written to";
        EXPECT_FALSE(fs::exists(path.string() + "-journal"));
        // Gives the parent back full owner access so the temporary folder can be removed, which
        // matters for the read-only folder case.
        fs::permissions(path.parent_path(), fs::perms::owner_all); // lets the folder be removed
    }
}

// A missing path is its own fault, not a bad file. A new file without a company passes, and the
// quick check returns no text for a sound file.
TEST(DataFileCheck, SoundFilesPassAndAMissingOneIsMissing) {
    TTempFolder folder;
    EXPECT_EQ(CheckDataFile(folder.File("none.sqlite3")).Fault, dffMissing);
    CreateDataFile(folder.File("new.sqlite3"));
    EXPECT_EQ(CheckDataFile(folder.File("new.sqlite3")).Fault, dffNone) << "a new file without a company";
    FilledDataFile(folder.File("filled.sqlite3"));
    EXPECT_EQ(CheckDataFile(folder.File("filled.sqlite3")).Fault, dffNone);
    EXPECT_EQ(QuickCheckDataFile(folder.File("filled.sqlite3")), "");
}

TEST(DataFileCheck, AFileHeldByAnotherCopyIsLockedAndUntouched) {
    TTempFolder folder;
    const std::string file = folder.File("data.sqlite3");
    FilledDataFile(file);
    TAppData first, second;
    first.SetFileName(file);
    second.SetFileName(file);
    ASSERT_TRUE(first.Connect()) << first.LastError();
    const std::string before = Bytes(file);
    // The second copy is refused as locked without reading or writing, and the held file keeps
    // every byte.
    EXPECT_FALSE(second.Connect());
    EXPECT_EQ(second.LastFault(), dffLocked) << second.LastError();
    EXPECT_TRUE(Bytes(file) == before);
}

// Faults inside the pages pass the quick checks of opening; the page check beside the open program finds them,
// and so does the data module itself.
TEST(DataFileCheck, DamagedPagesAreFoundBesideTheOpenProgram) {
    TTempFolder folder;
    const std::string file = folder.File("data.sqlite3");
    FilledDataFile(file);
    DamageIndexPage(file);
    TAppData data;
    data.SetFileName(file);
    // Opening passes despite the damaged index page, so only the page checks below find the fault.
    ASSERT_TRUE(data.Connect()) << data.LastError();
    // The standalone check works on the file even while the open data module holds it.
    EXPECT_NE(QuickCheckDataFile(file), "") << "while the data module holds the file";
    EXPECT_NE(data.QuickCheck(), "");

    // A read through the broken index fails with a message the clerk can act on, and so does a save.
    std::string message;
    try {
        TAppDataSql{data}.GetIntValue("SELECT COUNT(*) FROM timecards WHERE companyId=1 AND date>='2025-02-10'");
    } catch (const std::exception& e) {
        // DataErrorText turns the database failure into the clerk's message: its first line is a
        // fixed sentence about a damaged file, and the text names the restore action.
        message = DataErrorText(e);
    }
    EXPECT_EQ(message.substr(0, message.find("\r\n")), "データファイルが壊れているため、読み書きできませんでした。");
    EXPECT_NE(message.find("「データの復元」"), std::string::npos);
    data.LoadCompany(data.Company());
    TTimeCard card;
    card.EmployeeID = 3;
    card.Date = EncodeDate(2025, 2, 10);
    // A save into the damaged table fails with a negative result and leaves the same first line in
    // LastError.
    EXPECT_LT(data.SaveTimeCard(card), 0);
    EXPECT_EQ(data.LastError().substr(0, data.LastError().find("\r\n")),
              "データファイルが壊れているため、読み書きできませんでした。");
    // Any other failure keeps its own words.
    EXPECT_EQ(DataErrorText(std::runtime_error("従業員が見つかりません")), "従業員が見つかりません");
}

// A save cut off by a crash leaves a hot journal; opening plays it back and the file is sound again.
TEST(DataFileCheck, AHotJournalIsPlayedBackBeforeTheChecks) {
    TTempFolder folder;
    const std::string file = folder.File("data.sqlite3");
    FilledDataFile(file);
    const std::string before = Bytes(file);
    {
        // The journal and the half-written file as a crash in the middle of a commit leaves them.
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        // A cache of one page forces changed pages into the file before commit. The copies taken
        // inside the open transaction therefore hold a half-written file and the journal with the
        // original pages.
        db.exec("PRAGMA cache_size=1; BEGIN; UPDATE timecards SET memo=hex(randomblob(60));");
        fs::copy_file(file + "-journal", folder.File("saved-journal"));
        fs::copy_file(file, folder.File("saved-file"));
    }
    // Putting both copies back after the connection has closed recreates the state a crash
    // mid-commit leaves.
    fs::copy_file(folder.File("saved-file"), file, fs::copy_options::overwrite_existing);
    fs::copy_file(folder.File("saved-journal"), file + "-journal");
    ASSERT_FALSE(Bytes(file) == before) << "the cache spilled changed pages into the file";

    // The check passes, and Connect plays the journal back, so all 560 memos read as the original
    // 100 x's again.
    EXPECT_EQ(CheckDataFile(file).Fault, dffNone);
    TAppData data;
    data.SetFileName(file);
    ASSERT_TRUE(data.Connect()) << data.LastError();
    EXPECT_EQ(Sql(data).GetIntValue("SELECT COUNT(*) FROM timecards WHERE memo=?", {std::string(100, 'x')}), 560);
    EXPECT_EQ(data.QuickCheck(), "");
}
