// Start-up of the main window: the data file choice, the first-run registration, exit and restart.

#include "store/appdatasql.h"
#include <SQLiteCpp/SQLiteCpp.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app/appglobals.h"
#include "app/restart.h"
#include "controls/ansicodepage.h"
#include "domain/calcsetting.h"
#include "formmainfixture.h"
#include "workflows/backup.h"

namespace {
// The question for a configured file that is missing; its last sentence is also the ending checked
// on unusable files.
const QString kMissing = "データファイルが見つかりませんでした。\r\nデータファイルを指定してください。\r\n"
                         "「いいえ」を選ぶとアプリケーションを終了します。";
// The one error reported whenever the start-up gives up.
const QString kFailed = "アプリケーションの起動に失敗しました";
} // namespace

TEST_F(FormMainFixture, OpensTheConfiguredFileAndShowsTheVersionInItsTitle) {
    TFormMain& form = Started();
    // With the configured file present, no question is asked at all.
    EXPECT_TRUE(Questions.empty());
    // The title is a fixed prefix followed by the product version read from the build.
    EXPECT_EQ(form.windowTitle(), "Orvane Ver " + ReadProductVersion({}, "ProductVersion"));
    // The build's version, not the fallback of a build without one.
    EXPECT_FALSE(ReadProductVersion({}, "ProductVersion").isEmpty());
    EXPECT_NE(ReadProductVersion({}, "ProductVersion"), "0.0.0");
    EXPECT_EQ(form.minimumSize(), QSize(840, 700));
    ASSERT_NE(AppData(), nullptr);
    EXPECT_EQ(AppData()->FileName(), Data.string());
    // Nothing was picked, so nothing is written to the settings.
    EXPECT_FALSE(Settings().ValueExists("Database", "FileName"));
}

TEST_F(FormMainFixture, MissingFileAsksAndStoresThePickedFile) {
    // A non-ASCII file name, so the stored path has to survive the round trip through the
    // settings.
    const auto picked = Dir.Path("会社データ.sqlite3");
    NewDataFile(picked);
    // Answers feeds the yes/no question and Picks the file dialog, in order; an empty Picks acts
    // as cancel in the dialog, as the cases below show.
    Answers = {true};
    Picks = {QString::fromStdString(picked.string())};
    ASSERT_TRUE(Make().FormCreate());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], kMissing);
    // The picked file is both written to the settings and opened.
    EXPECT_EQ(Settings().Read(LocalKeys::Database::FileName), picked.string());
    EXPECT_EQ(AppData()->FileName(), picked.string());
}

// Each way of not getting a data file ends the start-up with the failure message and leaves the settings alone.
TEST_F(FormMainFixture, DecliningTheFileChoiceEndsTheStartUp) {
    const auto notData = Dir.Path("notes.sqlite3");
    TTempDir::WriteFile(notData, "not a database");
    struct TCase {
        const char* Name;
        std::deque<bool> Answers;
        std::deque<QString> Picks;
        // How many times the question is asked before the start-up gives up.
        size_t Questions;
    };
    const std::vector<TCase> cases{
        {"No at the question", {false}, {}, 1},
        {"cancel in the file dialog", {true}, {}, 1},
        {"an unreadable pick, then No", {true, false}, {QString::fromStdString(notData.string())}, 2},
        {"a missing pick, then No", {true, false}, {QString::fromStdString(Dir.Path("gone.sqlite3").string())}, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // One fixture serves every case, so the recorders are cleared on each pass.
        Questions.clear();
        Errors.clear();
        Answers = c.Answers;
        Picks = c.Picks;
        EXPECT_FALSE(Make().FormCreate());
        EXPECT_EQ(Questions.size(), c.Questions);
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0], kFailed);
        EXPECT_FALSE(Settings().ValueExists("Database", "FileName"));
        // The company registration is never reached on any of these paths.
        EXPECT_EQ(Registrations, 0);
    }
}

// A file that exists but cannot serve is named with its fault and reason, the user may pick another, and the file
// keeps every byte. (The store's tests go through every kind of bad file; these are one of each message.)
TEST_F(FormMainFixture, AFileThatCannotServeSaysWhyAndStaysUnchanged) {
    const auto foreign = Dir.Path("other.db");
    {
        // A real SQLite file that lacks the program's tables.
        SQLite::Database db(foreign.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT)");
    }
    const auto text = Dir.Path("notes.txt");
    TTempDir::WriteFile(text, "給与の覚え書き\r\n");
    const auto truncated = Dir.Path("truncated.sqlite3");
    NewDataFile(truncated);
    // Cutting 100 bytes off the end makes the start-up class the file as damaged.
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) - 100);
    const auto readOnly = Dir.Path("readonly.sqlite3");
    NewDataFile(readOnly);
    // Owner read only, so the file cannot be opened for writing.
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    struct TCase {
        std::filesystem::path File;
        QString Question; // its beginning
        QString Reason;
    };
    const TCase cases[] = {
        {foreign, "データファイルではありません。\r\n" + QString::fromStdString(foreign.string()) + "\r\n",
         "このプログラムの表がありません"},
        {text, "データファイルではありません。\r\n", "データベースのファイルではありません"},
        {Dir.Path(""), "データファイルではありません。\r\n", "フォルダです"},
        {truncated, "データファイルが壊れています。\r\n", "途中で切れています"},
        {readOnly, "データファイルに書き込めません。\r\n", "読み取り専用"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.string());
        Questions.clear();
        Errors.clear();
        // The bytes are read first so the last check can prove the file untouched.
        const std::string before = TTempDir::ReadFile(c.File);
        EXPECT_FALSE(Make(QString::fromStdString(c.File.string())).FormCreate());
        ASSERT_EQ(Questions.size(), 1u);
        EXPECT_TRUE(Questions[0].startsWith(c.Question)) << Questions[0].toStdString();
        EXPECT_TRUE(Questions[0].contains(c.Reason)) << Questions[0].toStdString();
        // The damaged file gets its own question with a restore choice, and cancelling it reports
        // no failure.
        if (c.File == truncated) {
            // A damaged file offers the restore and a way out that is no failure.
            EXPECT_TRUE(Questions[0].contains("バックアップファイル(zip)から復元")) << Questions[0].toStdString();
            EXPECT_TRUE(Questions[0].endsWith("「キャンセル」: アプリケーションを終了します。"));
            EXPECT_TRUE(Errors.empty());
        } else {
            EXPECT_TRUE(Questions[0].endsWith("「いいえ」を選ぶとアプリケーションを終了します。"));
            EXPECT_FALSE(Questions[0].contains("復元"));
            EXPECT_EQ(Errors, std::vector<QString>{kFailed});
        }
        // Neither the checks nor the refused open may write to the file, the damaged one included.
        EXPECT_TRUE(TTempDir::ReadFile(c.File) == before);
    }
    EXPECT_EQ(Registrations, 0);

    // Picking a sound file after a bad one starts the program on it.
    NewDataFile(Data);
    Questions.clear();
    Answers = {true};
    Picks = {QString::fromStdString(Data.string())};
    // The bad file is configured, but the user picks the sound one and the start succeeds after
    // one question.
    EXPECT_TRUE(Make(QString::fromStdString(foreign.string())).FormCreate());
    EXPECT_EQ(Questions.size(), 1u);
}

// A damaged data file at the start is restored from a backup archive on the spot, as the settings screen
// restores: the archive checked, the damaged file kept beside the restored one; キャンセル ends without a failure.
TEST_F(FormMainFixture, ADamagedFileIsRestoredFromAnArchiveAtTheStart) {
    const auto archive = Dir.Path("orvane_backup_20261213.zip");
    {
        // A backup is made from a fully started file, then the form is dropped so the file is
        // closed before it is damaged.
        TFormMain& form = Started();
        ASSERT_EQ(Registrations, 1);
        MakeBackup(*AppData(), Ini, archive);
        (void)form;
        Form.reset();
    }
    const auto size = std::filesystem::file_size(Data);
    // The truncation sends the next start down the damaged-file path.
    std::filesystem::resize_file(Data, size - 100);

    // キャンセル at the question: the program ends, with no failure message.
    EXPECT_FALSE(Make().FormCreate());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Errors.empty());

    // A file that is no archive is refused and the question comes again; then the archive restores the file.
    const auto notArchive = Dir.Path("notes.zip");
    TTempDir::WriteFile(notArchive, "not an archive");
    Questions.clear();
    Errors.clear();
    // DamagedAnswers answer the damaged-file question and Archives feed the archive picker, both
    // in order.
    DamagedAnswers = {TAnswer::Yes, TAnswer::Yes};
    Archives = {QString::fromStdString(notArchive.string()), QString::fromStdString(archive.string())};
    ASSERT_TRUE(Make().FormCreate());
    // The refused archive brings the question back, so there are two questions and two messages,
    // failure then success.
    EXPECT_EQ(Questions.size(), 2u);
    ASSERT_EQ(Errors.size(), 2u);
    EXPECT_TRUE(Errors[0].startsWith("データの復元に失敗しました")) << Errors[0].toStdString();
    EXPECT_TRUE(Errors[1].startsWith("データの復元に成功しました。")) << Errors[1].toStdString();
    EXPECT_EQ(Confirmations.size(), 1u) << "the archive's date is shown before anything is replaced";
    EXPECT_EQ(AppData()->Company().Name, "テスト運輸株式会社");
    // No new registration: the restored file already holds the company.
    EXPECT_EQ(Registrations, 1);
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path("")))
        if (entry.path().filename().string().starts_with("orvane.sqlite3.before-restore-")) {
            ++kept;
            EXPECT_EQ(entry.file_size(), size - 100) << "the damaged file is kept as it was";
        }
    EXPECT_EQ(kept, 1);
}

// Faults inside the pages do not hold up the start: the check runs beside the program and tells the user.
TEST_F(FormMainFixture, DamagedPagesAreReportedAfterTheStart) {
    NewDataFile(Data);
    {
        SQLite::Database db(Data.string(), SQLite::OPEN_READWRITE);
        // A company and 400 timecards with random memos fill the date index so it has pages of its
        // own to damage.
        db.exec("INSERT INTO companies(id,name,deleted) VALUES(99,'テスト運輸',0)");
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<400) "
                "INSERT INTO timecards(companyId,employeeId,date,memo,deleted) "
                "SELECT 99, i, '2025-02-01', hex(randomblob(50)), 0 FROM n");
    }
    int root = 0;
    {
        SQLite::Database db(Data.string(), SQLite::OPEN_READONLY);
        // The index's root page number from sqlite_master, counted from 1.
        root = db.execAndGet("SELECT rootpage FROM sqlite_master WHERE name='ix_timecards_date'").getInt();
    }
    std::string bytes = TTempDir::ReadFile(Data);
    // Overwrites the first 64 bytes of that page with 0xFF; the offset takes 4096-byte pages and
    // subtracts one because page numbers start at 1.
    bytes.replace(size_t(root - 1) * 4096, 64, std::string(64, '\xFF'));
    TTempDir::WriteFile(Data, bytes);

    TFormMain& form = Make();
    ASSERT_TRUE(form.FormCreate());
    // The pages are read only once the first screen has been drawn, never beside the start itself.
    QTest::qWait(300);
    EXPECT_TRUE(Errors.empty());
    // Blocks until the background check has finished, so its report is in Errors.
    form.WaitForDataFileCheck();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].startsWith("データファイルが壊れています。\r\n" + QString::fromStdString(Data.string())))
        << Errors[0].toStdString();
    EXPECT_TRUE(Errors[0].endsWith("バックアップから復元してください。"));
    EXPECT_LE(Errors[0].count("\r\n"), 6) << "the first findings, not a page of them";

    // A sound file says nothing.
    Errors.clear();
    Form.reset();
    // Removing the file lets Started() make a new, sound one whose check must report nothing.
    std::filesystem::remove(Data);
    Started().WaitForDataFileCheck();
    EXPECT_TRUE(Errors.empty());
}

TEST_F(FormMainFixture, AFileLockedByAnotherCopySaysSo) {
    NewDataFile(Data);
    // A second connection to the same file, alive for the whole test, that the form's open must
    // report as in use.
    TAppData other;
    other.SetFileName(Data.string());
    ASSERT_TRUE(other.Connect());
    Sql(other).ExecSQL("BEGIN EXCLUSIVE;COMMIT;");
    EXPECT_FALSE(Make().FormCreate());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Questions[0].startsWith("データファイルは他のプログラムで使用中です")) << Questions[0].toStdString();
    EXPECT_TRUE(Questions[0].contains(QString::fromStdString(Data.string()))) << "the message names the file";
    EXPECT_EQ(Errors, std::vector<QString>{kFailed});
}

TEST_F(FormMainFixture, TheOpenFileIsKeptFromASecondCopy) {
    TFormMain& first = Started();
    (void)first;
    // A second window over the same file (as a second running program would) is refused.
    auto firstForm = std::move(Form);
    EXPECT_FALSE(Make().FormCreate());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Questions[0].contains("他のプログラムで使用中")) << Questions[0].toStdString();
}

TEST_F(FormMainFixture, RegistersTheCompanyWithItsIdAndDefaultSalaryItems) {
    struct TCase {
        const char* InstallId; // nullptr: the key is absent
        int ExpectedId;
    };
    // Without the key the ID is 99; a plain number is taken as is; a leading $ reads as hex, so
    // $10 gives 16.
    for (const TCase& c : {TCase{nullptr, 99}, TCase{"7", 7}, TCase{"$10", 16}}) {
        SCOPED_TRACE(c.InstallId ? c.InstallId : "absent");
        std::filesystem::remove(Data);
        // Both files are removed so each case is a first run that registers the company.
        std::filesystem::remove(Ini);
        if (c.InstallId) Settings().WriteString("Install", "id", c.InstallId);
        Registrations = 0;
        TFormMain& form = Started();
        EXPECT_EQ(Registrations, 1);
        EXPECT_EQ(AppData()->Company().ID, c.ExpectedId);
        EXPECT_EQ(AppData()->Company().Name, CompanyName.toStdString());
        TSalaryItemList items;
        AppData()->LoadSalaryItems(items, false);
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item->Name);
        EXPECT_EQ(names, (std::vector<std::string>{"管理職手当", "職能手当", "通勤手当", "住宅手当", "健康保険料",
                                                   "介護保険料", "厚生年金保険料"}));
        Form.reset();
        (void)form;
        // The next start finds the company and does not ask again.
        Make();
        // The second start over the same files finds the company, so Registrations stays at 1 and
        // the ID is kept.
        ASSERT_TRUE(Form->FormCreate());
        EXPECT_EQ(Registrations, 1);
        EXPECT_EQ(AppData()->Company().ID, c.ExpectedId);
        Form.reset();
    }
}

TEST_F(FormMainFixture, CancellingTheRegistrationEndsAndTheNextStartAsksAgain) {
    NewDataFile(Data);
    // An empty name makes the registration end as cancelled.
    CompanyName.clear();
    EXPECT_FALSE(Make().FormCreate());
    EXPECT_EQ(Registrations, 1);
    // The cancelled registration leaves the companies table empty, which is why the next start
    // asks again.
    EXPECT_EQ(Sql(*AppData()).GetRecordCount("companies"), 0);
    Form.reset();
    CompanyName = "二度目株式会社";
    ASSERT_TRUE(Make().FormCreate());
    EXPECT_EQ(Registrations, 2);
    EXPECT_EQ(AppData()->Company().Name, "二度目株式会社");
}

TEST(RegistDialog, AnEmptyOrBlankNameIsRefusedAndTheNameIsTakenAsTyped) {
    TRegistDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "初期設定");
    EXPECT_EQ(dialog.EBoxName()->placeholderText(), "例)○○株式会社");
    std::vector<QString> errors;
    dialog.OnError = [&](const QString& text) { errors.push_back(text); };
    dialog.show();
    // Blanks include ideographic spaces and a tab; each is refused with the same message and the
    // dialog stays open.
    for (const char* blank : {"", "   ", "\u3000\u3000", " \t "}) {
        errors.clear();
        dialog.EBoxName()->setText(QString::fromUtf8(blank));
        dialog.ButtonOK()->click();
        EXPECT_EQ(errors, std::vector<QString>{"会社名を入力してください"}) << blank;
        EXPECT_TRUE(dialog.isVisible()) << blank;
    }
    dialog.EBoxName()->setText(" 空白 ");
    dialog.ButtonOK()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The accepted name keeps its leading and trailing spaces.
    EXPECT_EQ(dialog.CompanyName(), " 空白 ");
}

// ---------------------------------------------------------------------------------------------
// Exit and restart

TEST_F(FormMainFixture, ExitAsksUnlessConfirmExitIsOff) {
    struct TCase {
        const char* ConfirmExit; // nullptr: absent
        bool Answer;
        bool Asked;
        bool Closes;
    };
    // Absent with No stays open, absent with Yes closes, 1 asks like absent, and 0 closes without
    // asking.
    for (const TCase& c : {TCase{nullptr, false, true, false}, TCase{nullptr, true, true, true},
                           TCase{"1", false, true, false}, TCase{"0", false, false, true}}) {
        SCOPED_TRACE(c.ConfirmExit ? c.ConfirmExit : "absent");
        // Each case starts without settings or data file, so only the ConfirmExit value written
        // here counts.
        std::filesystem::remove(Ini);
        if (c.ConfirmExit) Settings().WriteString("General", "ConfirmExit", c.ConfirmExit);
        std::filesystem::remove(Data);
        TFormMain& form = Started();
        form.show();
        Confirmations.clear();
        ConfirmAnswer = c.Answer;
        form.Action("ActionExit")->trigger();
        EXPECT_EQ(!Confirmations.empty(), c.Asked);
        if (c.Asked) {
            EXPECT_EQ(Confirmations[0], "アプリケーションを終了します。\r\nよろしいですか？");
        }
        EXPECT_EQ(form.isVisible(), !c.Closes);
        EXPECT_FALSE(form.RestartRequested());
        Form.reset();
    }
}

TEST_F(FormMainFixture, RestartClosesWithoutTheQuestion) {
    TFormMain& form = Started();
    form.show();
    // Restart closes the window without the exit question and counts exactly one restart.
    form.RestartApplication();
    EXPECT_TRUE(Confirmations.empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Restarts, 1);
    EXPECT_TRUE(form.RestartRequested());
}

TEST(RestartBatch, FiveLinesInCodePage932WithCrLf) {
    TTempDir dir;
    const QString folder = QString::fromStdString(dir.Path("").string());
    // The path with a space is quoted; arguments without spaces are left bare.
    const QString command = CommandLineText({"C:\\給与 勤怠\\orvane.exe", "--data-file", "d.sqlite3"});
    EXPECT_EQ(command, "\"C:\\給与 勤怠\\orvane.exe\" --data-file d.sqlite3");
    // Longer old content checks that the batch file is rewritten whole, not written over in part.
    TTempDir::WriteFile(dir.Path("restart.bat"),
                        "old content that is longer than the new one ........................");
    const QString path =
        WriteRestartBatch(folder, "orvane.exe", command, QDateTime(QDate(2025, 5, 27), QTime(14, 3, 9)));
    ASSERT_FALSE(path.isEmpty());
    // The header names the program and the given time, then a one-second wait, the command in the
    // ANSI code page, self-deletion and exit, every line ending in CRLF.
    const std::string expected = "rem Generated By orvane.exe 2025/05/27 14:03:09\r\nTIMEOUT 1\r\nCALL " +
                                 Utf8ToAnsi(command.toStdString()) + "\r\nDEL %0\r\nEXIT\r\n";
    EXPECT_EQ(TTempDir::ReadFile(path.toStdString()), expected);
    // 給 in code page 932.
    EXPECT_NE(expected.find("\x8B\x8B"), std::string::npos);
}
