// Start-up of the main window: the data file choice, the first-run registration, exit and restart.

#include "store/appdatasql.h"
#include <QAction>
#include <QApplication>
#include <QLabel>

#include "app/appglobals.h"
#include "app/restart.h"
#include "controls/ansicodepage.h"
#include "domain/calcsetting.h"
#include "formmainfixture.h"

namespace {
const QString kMissing = "データファイルが見つかりませんでした。\r\nデータファイルを指定してください。\r\n"
                         "「いいえ」を選ぶとアプリケーションを終了します。";
const QString kFailed = "アプリケーションの起動に失敗しました";
} // namespace

TEST_F(FormMainFixture, OpensTheConfiguredFileAndShowsTheVersionInItsTitle) {
    TFormMain& form = Started();
    EXPECT_TRUE(Questions.empty());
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
    const auto picked = Dir.Path("会社データ.sqlite3");
    NewDataFile(picked);
    Answers = {true};
    Picks = {QString::fromStdString(picked.string())};
    ASSERT_TRUE(Make().FormCreate());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], kMissing);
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
        Questions.clear();
        Errors.clear();
        Answers = c.Answers;
        Picks = c.Picks;
        EXPECT_FALSE(Make().FormCreate());
        EXPECT_EQ(Questions.size(), c.Questions);
        ASSERT_EQ(Errors.size(), 1u);
        EXPECT_EQ(Errors[0], kFailed);
        EXPECT_FALSE(Settings().ValueExists("Database", "FileName"));
        EXPECT_EQ(Registrations, 0);
    }
}

TEST_F(FormMainFixture, ADatabaseWithoutTheProgramsTablesFailsWithTheReason) {
    {
        TAppData empty; // an SQLite file of some other program
        TTempDir::WriteFile(Data, "");
        empty.SetFileName(Data.string());
        ASSERT_TRUE(empty.Connect());
        Sql(empty).ExecSQL("CREATE TABLE other(x INTEGER)");
    }
    EXPECT_FALSE(Make().FormCreate());
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_TRUE(Errors[0].startsWith(kFailed + "\r\n")) << Errors[0].toStdString();
    EXPECT_EQ(Registrations, 0);
}

TEST_F(FormMainFixture, AFileLockedByAnotherCopySaysSo) {
    NewDataFile(Data);
    TAppData other;
    other.SetFileName(Data.string());
    ASSERT_TRUE(other.Connect());
    Sql(other).ExecSQL("BEGIN EXCLUSIVE;COMMIT;");
    EXPECT_FALSE(Make().FormCreate());
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_TRUE(Questions[0].startsWith("データファイルは他のプログラムで使用中です")) << Questions[0].toStdString();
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
    for (const TCase& c : {TCase{nullptr, 99}, TCase{"7", 7}, TCase{"$10", 16}}) {
        SCOPED_TRACE(c.InstallId ? c.InstallId : "absent");
        std::filesystem::remove(Data);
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
        ASSERT_TRUE(Form->FormCreate());
        EXPECT_EQ(Registrations, 1);
        EXPECT_EQ(AppData()->Company().ID, c.ExpectedId);
        Form.reset();
    }
}

TEST_F(FormMainFixture, CancellingTheRegistrationEndsAndTheNextStartAsksAgain) {
    NewDataFile(Data);
    CompanyName.clear();
    EXPECT_FALSE(Make().FormCreate());
    EXPECT_EQ(Registrations, 1);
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
    for (const TCase& c : {TCase{nullptr, false, true, false}, TCase{nullptr, true, true, true},
                           TCase{"1", false, true, false}, TCase{"0", false, false, true}}) {
        SCOPED_TRACE(c.ConfirmExit ? c.ConfirmExit : "absent");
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
    form.RestartApplication();
    EXPECT_TRUE(Confirmations.empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Restarts, 1);
    EXPECT_TRUE(form.RestartRequested());
}

TEST(RestartBatch, FiveLinesInCodePage932WithCrLf) {
    TTempDir dir;
    const QString folder = QString::fromStdString(dir.Path("").string());
    const QString command = CommandLineText({"C:\\給与 勤怠\\orvane.exe", "--data-file", "d.sqlite3"});
    EXPECT_EQ(command, "\"C:\\給与 勤怠\\orvane.exe\" --data-file d.sqlite3");
    TTempDir::WriteFile(dir.Path("restart.bat"),
                        "old content that is longer than the new one ........................");
    const QString path =
        WriteRestartBatch(folder, "orvane.exe", command, QDateTime(QDate(2025, 5, 27), QTime(14, 3, 9)));
    ASSERT_FALSE(path.isEmpty());
    const std::string expected = "rem Generated By orvane.exe 2025/05/27 14:03:09\r\nTIMEOUT 1\r\nCALL " +
                                 Utf8ToAnsi(command.toStdString()) + "\r\nDEL %0\r\nEXIT\r\n";
    EXPECT_EQ(TTempDir::ReadFile(path.toStdString()), expected);
    // 給 in code page 932.
    EXPECT_NE(expected.find("\x8B\x8B"), std::string::npos);
}
