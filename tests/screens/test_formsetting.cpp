// The settings screen: the rules tables, a rules change that is saved before the program restarts, and backup
// and restore as the user runs them, hostile archives and an unwritable data folder included.

#include <QFile>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ordinaryuser.h"
#include "app/screenregistry.h"
#include "app/zipbuilder.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "rulefixture.h"
#include "screens/settings/formsetting.h"
#include "workflows/backup.h"
#include "workflows/ziparchive.h"

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the bytes in binary mode so that archive bytes built in memory reach disk unchanged. The
// temporary stream closes at the end of the statement, before any later step reads the file.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Renders each row as "column 1=column 2" so that a whole rules table can be checked with one list
// comparison. Column 0 is never read.
QStringList GridTexts(const TExGrid* grid) {
    QStringList rows;
    for (int r = 0; r < grid->RowCount(); ++r)
        rows << grid->Cells(1, r) + "=" + grid->Cells(2, r);
    return rows;
}

} // namespace

// The chooser hooks are replaced by lambdas, so no file dialog opens. The backup chooser records
// each name it is offered and returns BackupTarget. The restore chooser returns RestoreArchive.
class FormSettingTest : public RuleTest {
protected:
    TFormSetting* Form = nullptr;
    // Counts OnQuit calls. Only a successful restore is expected to raise it, and then once.
    int Quits = 0;
    // Every file name the backup offered the user, in the order it was offered.
    QStringList Proposals;
    QString BackupTarget;
    QString RestoreArchive;

    void SetUp() override {
        RuleTest::SetUp();
        Form = Screens().Get<TFormSetting>();
        Form->OnQuit = [this] { ++Quits; };
        Form->ChooseBackupFile = [this](const QString& proposed) {
            Proposals << proposed;
            return BackupTarget;
        };
        Form->ChooseRestoreFile = [this](const QString&, const QString&) { return RestoreArchive; };
        // Fills both grids from the current Setting so that each test starts with the rules tables
        // populated.
        Form->RefreshData();
    }
    // A fresh list is passed in, so the count comes from what LoadEmployees returns for the stored
    // data.
    int StoredEmployees() {
        TEmployeeList list;
        return Data.LoadEmployees(list);
    }
};

TEST_F(FormSettingTest, RulesTablesShowTheActiveRules) {
    EXPECT_EQ(GridTexts(Form->FCalcSettingGrid),
              (QStringList{"週の起点となる曜日=日曜日", "法定休日とする曜日=日曜日", "会計期間の開始月=1月",
                           "給与計算の締め日=20日", "給与計算時の表示月=調整しない", "所定労働時間=8 時間",
                           "法定月時間外残業時間を超えた時=通常の金額", "休日労働を固定残業に含めるか=含めない"}));
    EXPECT_EQ(GridTexts(Form->FLegalSettingGrid),
              (QStringList{"法定日労働時間=8:00", "法定週労働時間=40:00", "法定月時間外労働時間=60:00",
                           "深夜労働になる時刻=22:00", "前日から続く深夜早朝労働が終了する時刻=29:00",
                           "前日から続かない深夜早朝労働が終了する時刻=05:00", "通常残業の割増率=1.25",
                           "週労働時間超過分の割増率=1.25", "法定休日の割増率=1.35", "深夜早朝労働の追加割増率=0.25"}));
    // Enabling the monthly over-time limit adds one row to the legal table, so it goes from 10
    // rows to 11.
    Setting.EnabledLegalOverMinutesPerMonth = true;
    // A closing day of 31 is shown as the month end, not as a day number.
    Setting.ClosingDay = 31;
    // 450 minutes divided by 60 gives the "7.5 時間" checked below.
    Setting.RegularMinutes = 450;
    Form->RefreshData();
    EXPECT_EQ(Form->FLegalSettingGrid->RowCount(), 11);
    EXPECT_EQ(Form->FLegalSettingGrid->Cells(2, 8), "0.25"); // the month's additional premium
    EXPECT_EQ(Form->FCalcSettingGrid->Cells(2, 3), "月末");
    EXPECT_EQ(Form->FCalcSettingGrid->Cells(2, 5), "7.5 時間");
}

TEST_F(FormSettingTest, EachButtonOpensItsRulesAndSavedRulesAreShown) {
    struct TCase {
        const char* Name;
        TVTImageButton* Button;
        const char* Title;
        bool Accept;
        bool FailSave;
        int Restarts;
        const char* ClosingShown; // afterwards
    };
    const TCase cases[] = {
        {"legal, cancelled", Form->FLegalSettingButton, "法律で定められた規則の設定", false, false, 0, "20日"},
        {"tax, cancelled", Form->FTaxSettingButton, "税などの計算設定", false, false, 0, "20日"},
        {"company, save fails", Form->FCalcSettingButton, "基本計算規則の設定", true, true, 0, "20日"},
        {"company, saved", Form->FCalcSettingButton, "基本計算規則の設定", true, false, 1, "25日"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Counters are reset for each case, so each expectation reflects that case alone.
        Link.Restarts = 0;
        Messages.clear();
        // The trigger aborts any insert into settings, so the save fails inside the database while
        // the editor still reports OK.
        if (c.FailSave)
            Sql(Data).ExecSQL("CREATE TRIGGER fail BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'x'); END");
        QString title;
        TModalSteps steps({[&](QWidget* editor) {
            title = editor->windowTitle();
            // Only the company rules editor has this combo. In the legal and tax editors findChild
            // returns null, so those cases only press a button. Index 24 is the entry that shows
            // as "25日" once it is saved.
            if (auto* closing = editor->findChild<QComboBox*>("ComboClosingDay")) closing->setCurrentIndex(24);
            Press(editor, c.Accept ? "ButtonOK" : "ButtonCancel");
        }});
        c.Button->Click();
        // The trigger is dropped straight after the click, so later cases can save again.
        if (c.FailSave) Sql(Data).ExecSQL("DROP TRIGGER fail");
        EXPECT_EQ(title, c.Title);
        EXPECT_EQ(Link.Restarts, c.Restarts);
        EXPECT_EQ(Form->FCalcSettingGrid->Cells(2, 3), c.ClosingShown);
        // One message is shown for a failed save and one for a saved change that restarts the
        // program. A cancelled editor shows none.
        EXPECT_EQ(Messages.size(), c.FailSave || c.Restarts ? 1u : 0u);
    }
}

TEST_F(FormSettingTest, BackupRemembersItsFolder) {
    fs::create_directories(Folder.Path / "backups");
    BackupTarget = QString::fromStdString((Folder.Path / "backups" / "b.zip").string());
    // Writing a key makes sure the settings file exists on disk, so the archive gets its
    // "orvane.ini" entry.
    Local->WriteString("General", "ConfirmExit", "0"); // the settings file exists
    // Declining the first question must stop the backup before any file name is offered.
    Answer = false;
    Form->FDataBackupButton->Click();
    EXPECT_TRUE(Proposals.isEmpty());
    Answer = true;
    Form->FDataBackupButton->Click();
    Form->FDataBackupButton->Click();
    ASSERT_EQ(Proposals.size(), 2);
    // The first offer is a default name ending in "_backup_" plus today's date in yyyyMMdd form.
    EXPECT_TRUE(Proposals[0].endsWith("_backup_" + QDate::currentDate().toString("yyyyMMdd") + ".zip"));
    // The second offer starts in the folder chosen the first time, which the backup saved as
    // LastDir.
    EXPECT_TRUE(Proposals[1].startsWith(QString::fromStdString((Folder.Path / "backups").string()) + "/"));
    EXPECT_EQ(Local->ReadString("Backup", "LastDir", ""), (Folder.Path / "backups").string());
    EXPECT_TRUE(Local->ValueExists("Backup", "LastTime"));
    TZipReader reader(fs::path(BackupTarget.toStdString()));
    // The archive holds exactly the database and the settings file, in that order.
    ASSERT_EQ(reader.Entries().size(), 2u);
    EXPECT_EQ(reader.Entries()[0].Name, "data.sqlite3");
    EXPECT_EQ(reader.Entries()[1].Name, "orvane.ini");
    EXPECT_TRUE(Data.GetConnected());
}

TEST_F(FormSettingTest, RestoreTakesOnlyASoundArchive) {
    // This key is written before the backup and checked again at the end; restoring must keep it
    // at "3".
    Local->WriteString("Install", "id", "3");
    BackupTarget = QString::fromStdString((Folder.Path / "good.zip").string());
    Form->FDataBackupButton->Click();
    // A sound restore brings back the backup's zero employees, while every rejected case keeps
    // this one.
    AddEmployee("佐藤 花子"); // after the backup
    const fs::path dataFile = Data.FileName();
    const fs::path hostile = Folder.Path / "hostile.zip";
    // The entry name climbs out of the target folder with "../". The restore must refuse it
    // whatever its contents.
    WriteBytes(hostile, TRawZip::Build({{"../x.sqlite3", FileBytes(dataFile)}}));
    const fs::path empty = Folder.Path / "empty.zip";
    WriteBytes(empty, TRawZip::Build({{"orvane.ini", "[General]\r\n"}}));

    struct TCase {
        const char* Name;
        fs::path Archive;
        bool Answer;
        const char* Message; // the start of the last message
        int Quits;
        int Employees; // afterwards
    };
    const TCase cases[] = {
        {"hostile archive", hostile, true, "このバックアップファイルからは復元できません。", 0, 1},
        {"no data file", empty, true, "バックアップファイルにデータファイルが含まれていません。", 0, 1},
        {"declined", Folder.Path / "good.zip", false, nullptr, 0, 1},
        {"sound archive", Folder.Path / "good.zip", true, "データの復元に成功しました。", 1, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        Questions.clear();
        Quits = 0;
        Answer = true;
        RestoreArchive = QString::fromStdString(c.Archive.string());
        // The bytes are captured before each case, so a rejected or declined restore can be shown
        // to have written nothing.
        const std::string before = FileBytes(dataFile);
        // The first question is the restore's own; the archive's data file is found before the second.
        SetQuestionHandler([&](const TQuestion& q) {
            // Boxes with only an OK button are counted as messages. Anything else is a question
            // and is recorded separately.
            if (q.Buttons == TButtons::OK) {
                Messages.push_back(q.Text);
                return TReply{TAnswer::OK, {}};
            }
            Questions.push_back(q.Text);
            // The first question is always answered Yes, so that the "declined" case reaches the
            // second question. There c.Answer decides.
            return TReply{Questions.size() == 1 || c.Answer ? TAnswer::Yes : TAnswer::Cancel, {}};
        });
        Form->FDataRestoreButton->Click();
        EXPECT_EQ(Quits, c.Quits);
        if (c.Message) {
            ASSERT_FALSE(Messages.empty());
            EXPECT_TRUE(Messages.back().startsWith(c.Message)) << Messages.back().toStdString();
        } else {
            EXPECT_TRUE(Messages.empty());
        }
        // When the program did not quit, the file is unchanged and the connection is still open.
        // After a successful restore the test reconnects before counting.
        if (c.Quits == 0) {
            EXPECT_EQ(FileBytes(dataFile), before);
            EXPECT_TRUE(Data.GetConnected());
        } else {
            ASSERT_TRUE(Data.Connect());
        }
        EXPECT_EQ(StoredEmployees(), c.Employees);
    }
    // The last question, from the final case, names the database entry found in the sound archive.
    EXPECT_TRUE(Questions.back().startsWith("バックアップファイルが見つかりました\r\n\r\nファイル名 : data.sqlite3"));
    EXPECT_EQ(Local->ReadString("Install", "id", ""), "3");
}

TEST_F(FormSettingTest, RestoreIntoAnUnwritableFolderChangesNothing) {
    BackupTarget = QString::fromStdString((Folder.Path / "good.zip").string());
    Form->FDataBackupButton->Click();
    RestoreArchive = BackupTarget;
    // The archive is made read-only for everyone.
    fs::permissions(BackupTarget.toStdString(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path dataFile = Data.FileName();
    const std::string before = FileBytes(dataFile);
    // The data file stays fully writable, so a failure can only come from the folder.
    fs::permissions(dataFile, fs::perms::all);
    // With read and execute but no write permission, files in the folder can be read, but none can
    // be created, renamed or removed there.
    fs::permissions(Folder.Path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    {
        // The object lives only for the click, so it is destroyed before the folder's write
        // permission comes back.
        TOrdinaryUserFiles user;
        Form->FDataRestoreButton->Click();
    }
    // Write permission is restored before the first assertion, because a failing ASSERT returns
    // early and would otherwise leave the folder unwritable.
    fs::permissions(Folder.Path, fs::perms::owner_all);
    EXPECT_EQ(Quits, 0);
    ASSERT_FALSE(Messages.empty());
    EXPECT_TRUE(Messages.back().startsWith("データの復元に失敗しました")) << Messages.back().toStdString();
    EXPECT_EQ(FileBytes(dataFile), before);
    EXPECT_TRUE(Data.GetConnected());
    // Zero employees is the state the database was in when the backup was taken.
    EXPECT_EQ(StoredEmployees(), 0);
}
