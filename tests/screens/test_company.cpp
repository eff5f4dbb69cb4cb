// The company screen: its rules summary, the company editor, and saving the rules with the restart of the
// program when the base rules changed.

#include <QCheckBox>
#include <QLabel>

#include "app/navigation.h"
#include "app/screenregistry.h"
#include "controls/imagebutton.h"
#include "rulefixture.h"
#include "screens/master/company.h"
#include "screens/master/companyeditor.h"
#include "screens/rules/ruleactions.h"
#include "screens/rules/rulescreens.h"
#include "store/appdatasql.h"

namespace {

// The only message a restart is expected to show.
const QString kRestart = "基準となる規則が変更されたためアプリケーションを再起動します";

} // namespace

// Fixture that opens the company screen through the rule screens' navigation, the same way the
// program does, and lets it show its panel in WorkArea.
class CompanyTest : public RuleTest {
protected:
    TFormCompany* Form = nullptr;
    // Holds the screen's panel during the test. As a member it is destroyed after TearDown, which
    // has already taken the panel back.
    QWidget WorkArea;

    void SetUp() override {
        RuleTest::SetUp();
        // The program's start-up makes the stored rule set the data module's own.
        ASSERT_EQ(Data.SaveCalcSetting(Setting), 0);
        Data.ReplaceCalcSetting(Setting);
        WorkArea.resize(1000, 700);
        // The navigation object is local to this function: only the screen it opened is kept,
        // found again through the registry.
        TNavigation navigation;
        ConnectRuleScreens(navigation, &WorkArea);
        ASSERT_TRUE(navigation.OnShowCompany);
        navigation.OnShowCompany();
        Form = Screens().Find<TFormCompany>();
        ASSERT_NE(Form, nullptr);
    }
    void TearDown() override {
        // The screen outlives the work area: its panel goes back to it.
        if (Form) Form->PanelChildMain()->setParent(Form);
        RuleTest::TearDown();
    }

    // Column 2 of every row, header included, holds the rule's value.
    QStringList GridValues() const {
        QStringList values;
        for (int r = 0; r < Form->Grid()->RowCount(); ++r)
            values << Form->Grid()->Cells(2, r);
        return values;
    }
    // Reads the rule set from the file. ActiveCalcSetting is the copy in use, and the tests
    // compare the two.
    TCalcSetting Stored() {
        TCalcSetting s;
        Data.LoadCalcSetting(s);
        return s;
    }
    // Clicks the rule button; the step works the settings editor.
    void EditRules(const std::function<void(QWidget*)>& step) {
        // The step is installed before the click, because the click opens the modal editor.
        TModalSteps steps({step});
        Child<TVTImageButton>(Form->PanelChildMain(), "FSettingButton")->Click();
    }
};

// Worked values: 450 minutes gives "7.5 時間", 480 gives "8 時間" and 0 gives an empty text. Closing
// days 31 and 0 both give 月末. Holiday numbers 1, 7 and 2 give Sunday, Saturday and Monday.
TEST(CompanyRules, SummaryTexts) {
    struct Case {
        int ClosingDay, LegalHoliday, RegularMinutes;
        QString Closing, Holiday, Hours;
    } cases[] = {
        {20, 1, 450, "20日", "日曜日", "7.5 時間"},
        {31, 7, 480, "月末", "土曜日", "8 時間"},
        {0, 2, 0, "月末", "月曜日", ""},
    };
    for (const Case& c : cases) {
        TCalcSetting s;
        s.ClosingDay = c.ClosingDay;
        s.LegalHoliday = c.LegalHoliday;
        s.RegularMinutes = c.RegularMinutes;
        s.BeginningOfPeriod = 4;
        s.EnabledLegalOverMinutesPerMonth = true;
        EXPECT_EQ(CompanyRuleTexts(s),
                  (QStringList{"日曜日", c.Holiday, "4月", c.Closing, "調整しない", c.Hours, "割増を適用する"}))
            << c.ClosingDay;
    }
}

TEST_F(CompanyTest, ShowsTheCompanyAndItsRules) {
    Data.Company().PostNo = "1000001";
    Data.Company().Address1 = "東京都千代田区";
    Data.Company().Address2 = "1-1";
    Data.Company().Tel = "03-0000-0000";
    Form->RefreshData();
    EXPECT_EQ(Child<QLabel>(Form->PanelChildMain(), "LabelName")->text(), "テスト運輸");
    // The lines are: the caption, the postcode after 〒, both address parts joined by a space, then
    // TEL: and the number.
    EXPECT_EQ(Child<QLabel>(Form->PanelChildMain(), "LabelInfo")->text(),
              "所在地\n〒 1000001\n東京都千代田区 1-1\nTEL:03-0000-0000");
    // With the month premium off, the last rule shows 通常の金額.
    EXPECT_EQ(GridValues(), (QStringList{"日曜日", "日曜日", "1月", "20日", "調整しない", "8 時間", "通常の金額"}));
    EXPECT_EQ(Form->Grid()->Cells(1, 6), "法定月残業時間を超えた時");
    WorkArea.show();
    QApplication::processEvents();
    Shot(&WorkArea, "company");
    WorkArea.hide();
}

TEST_F(CompanyTest, CompanyEditorRefusesAnEmptyNameAndSavesOnOK) {
    bool openAfterEmpty = false;
    QString id;
    {
        TModalSteps steps({[&](QWidget* dlg) {
            id = Child<QLabel>(dlg, "LabelID")->text();
            SetText(dlg, "EBoxName", "");
            Press(dlg, "ButtonOK");
            // The editor is still open after OK with an empty name, so the same dialog takes the
            // second try.
            openAfterEmpty = dlg->isVisible();
            SetText(dlg, "EBoxName", "新しい運輸");
            SetText(dlg, "EBoxPostNo", "5300001");
            Shot(dlg, "companyeditor");
            Press(dlg, "ButtonOK");
        }});
        Child<TVTImageButton>(Form->PanelChildMain(), "FEditButton")->Click();
    }
    EXPECT_EQ(id, "ID : 1");
    EXPECT_TRUE(openAfterEmpty);
    // Only the empty name produced a message; the valid save reported nothing.
    EXPECT_EQ(Messages, std::vector<QString>{"会社名を入力してください"});
    EXPECT_EQ(Child<QLabel>(Form->PanelChildMain(), "LabelName")->text(), "新しい運輸");
    TCompany stored;
    Data.LoadCompany(stored);
    EXPECT_EQ(stored.Name, "新しい運輸");
    EXPECT_EQ(stored.PostNo, "5300001");

    // Cancel changes nothing in the file or on the screen.
    {
        TModalSteps steps({[&](QWidget* dlg) {
            SetText(dlg, "EBoxName", "取り消す名前");
            Press(dlg, "ButtonCancel");
        }});
        Child<TVTImageButton>(Form->PanelChildMain(), "FEditButton")->Click();
    }
    Data.LoadCompany(stored);
    EXPECT_EQ(stored.Name, "新しい運輸");
    // The in-memory company keeps the saved name as well, so Cancel touched neither copy.
    EXPECT_EQ(Data.Company().Name, "新しい運輸");
    EXPECT_EQ(Child<QLabel>(Form->PanelChildMain(), "LabelName")->text(), "新しい運輸");
}

// Cancel, an unchanged save and a change of other rules do not restart; a change of a base rule is saved, made
// active and only then restarts the program.
TEST_F(CompanyTest, SavingTheRulesRestartsOnlyForBaseRules) {
    struct Case {
        const char* Name;
        std::function<void(QWidget*)> Step;
        bool Saved;
        int ClosingDay;
        bool MonthPremium;
        int Restarts;
    };
    // The cases run in order on one data file, and each starts from what the one before saved. The
    // month premium turned on in the third case is why the closing day case also expects it. Index
    // 24 of the closing day box gives day 25.
    const std::vector<Case> cases = {
        {"cancel",
         [](QWidget* dlg) {
             Child<QComboBox>(dlg, "ComboClosingDay")->setCurrentIndex(24);
             Press(dlg, "ButtonCancel");
         },
         false, 20, false, 0},
        {"unchanged", [](QWidget* dlg) { Press(dlg, "ButtonOK"); }, true, 20, false, 0},
        {"month premium and absence rate",
         [](QWidget* dlg) {
             Child<QCheckBox>(dlg, "CBoxEnabledLegalOverMinutesPerMonth")->setChecked(true);
             SetText(dlg, "EBoxAbsenceRate", "0.9");
             Press(dlg, "ButtonOK");
         },
         true, 20, true, 0},
        {"closing day",
         [](QWidget* dlg) {
             Child<QComboBox>(dlg, "ComboClosingDay")->setCurrentIndex(24);
             Press(dlg, "ButtonOK");
         },
         true, 25, true, 1},
    };
    int closingDayAtRestart = 0;
    // Reading the file at restart shows that the new closing day was already saved when the
    // restart came.
    Link.OnRestart = [&] { closingDayAtRestart = Stored().ClosingDay; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Messages.clear();
        Questions.clear();
        // Restarts is reset, so each case counts only its own restarts.
        Link.Restarts = 0;
        EditRules(c.Step);
        EXPECT_EQ(Stored().ClosingDay, c.ClosingDay);
        EXPECT_EQ(ActiveCalcSetting().ClosingDay, c.ClosingDay);
        EXPECT_EQ(ActiveCalcSetting().EnabledLegalOverMinutesPerMonth, c.MonthPremium);
        EXPECT_EQ(GridValues()[3], QString("%1日").arg(c.ClosingDay));
        EXPECT_EQ(Link.Restarts, c.Restarts);
        EXPECT_EQ(Messages, c.Restarts ? std::vector<QString>{kRestart} : std::vector<QString>{});
        // A new closing day says what it does to the periods and asks first.
        EXPECT_EQ(Questions.size(), std::string(c.Name) == "closing day" ? 1u : 0u);
    }
    EXPECT_EQ(closingDayAtRestart, 25);
    // The absence rate saved by the third case survives the closing day case.
    EXPECT_EQ(ActiveCalcSetting().AbsenceRate, 0.9);
}

TEST_F(CompanyTest, AFailedSaveReportsAndDoesNotRestart) {
    // Every INSERT into the rule table aborts with 'disk full', so the save fails with that SQLite
    // error text.
    Sql(Data).ExecSQL("CREATE TRIGGER fail_settings BEFORE INSERT ON setting_calcs "
                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EditRules([](QWidget* dlg) {
        Child<QComboBox>(dlg, "ComboClosingDay")->setCurrentIndex(24);
        Press(dlg, "ButtonOK");
    });
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].contains("disk full")) << Messages[0].toStdString();
    EXPECT_EQ(Link.Restarts, 0);
    // The file, the active rule set and the grid all keep closing day 20, and no restart follows.
    EXPECT_EQ(Stored().ClosingDay, 20);
    EXPECT_EQ(ActiveCalcSetting().ClosingDay, 20);
    EXPECT_EQ(GridValues()[3], "20日");
}
