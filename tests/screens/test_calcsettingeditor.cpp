// The calculation settings editor: what it shows, what it refuses, what it takes, its modes and the choice of
// the withholding tables.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "app/screenregistry.h"
#include "controls/imagebutton.h"
#include "domain/taxeditions.h"
#include "rulefixture.h"
#include "screens/rules/calcsettingeditor.h"

namespace {

const QString kLegalWarning = "法律で定められている設定を変更しようとしています。\r\n"
                              "これらを変更すると計算結果に重大な不具合が出る場合があります。\r\n本当に変更しますか?";

} // namespace

class CalcSettingEditorTest : public RuleTest {
protected:
    TCalcSettingEditor* Editor = nullptr;
    TCalcSetting Original;

    void SetUp() override {
        RuleTest::SetUp();
        Editor = Screens().Get<TCalcSettingEditor>();
    }

    // Runs the editor on Original in the mode; the step works the open dialog. True when it closed with OK.
    bool Run(TCalcSettingMode mode, const std::function<void(QWidget*)>& step) {
        Editor->SetMode(mode);
        Editor->SetSetting(Original);
        TModalSteps steps({step});
        return Editor->Execute();
    }
};

TEST_F(CalcSettingEditorTest, ShowsTheRuleSetAndSavingUnchangedAsksNothing) {
    const char* const boxes[] = {"EBoxRegularHour",         "EBoxLegalMinutesPerDay",
                                 "EBoxLegalMinutesPerWeek", "EBoxLegalOverMinutesPerMonth",
                                 "EBoxMidnightStart",       "EBoxMidnightEndFromYesterday",
                                 "EBoxMidnightEnd",         "EBoxRateOverDay",
                                 "EBoxRateOverWeek",        "EBoxRateOverMonth",
                                 "EBoxRateLegalHoliday",    "EBoxRateMidnight",
                                 "EBoxAbsenceRate",         "EBoxEmploymentInsuranceRate",
                                 "EBoxBaseDeduction",       "EBoxSpouseDeduction",
                                 "EBoxDependentDeduction"};
    const QStringList expected{"8",    "8",    "40",   "60",   "22",    "29",    "5",     "1.25", "1.25",
                               "0.25", "1.35", "0.25", "1.00", "0.003", "40000", "31667", "31667"};
    for (bool monthPremium : {false, true}) {
        SCOPED_TRACE(monthPremium);
        Original = TCalcSetting();
        Original.EnabledLegalOverMinutesPerMonth = monthPremium;
        Original.SetPayRate(wtkOverMonth, 0.3);
        QStringList shown;
        bool monthBoxEnabled = !monthPremium;
        QString closingDay, edition, title;
        ASSERT_TRUE(Run(csmFull, [&](QWidget* dlg) {
            for (const char* box : boxes)
                shown << Text(dlg, box);
            monthBoxEnabled = Child<QLineEdit>(dlg, "EBoxRateOverMonth")->isEnabled();
            closingDay = Child<QComboBox>(dlg, "ComboClosingDay")->currentText();
            edition = Child<QComboBox>(dlg, "ComboWithholdingEdition")->currentText();
            title = Child<QLabel>(dlg, "LabelTitle")->text();
            Press(dlg, "ButtonOK");
        }));
        QStringList want = expected;
        want[9] = "0.30"; // the stored month rate, shown also while the premium is off
        EXPECT_EQ(shown, want);
        EXPECT_EQ(monthBoxEnabled, monthPremium);
        EXPECT_EQ(closingDay, "月末");
        EXPECT_EQ(edition, "令和2年分〜令和7年分"); // the built-in tables are that edition's
        EXPECT_EQ(title, "計算規則の設定");
        EXPECT_TRUE(Questions.empty());
        EXPECT_TRUE(Editor->Setting().IsSame(Original));
        EXPECT_EQ(Editor->Setting().StoredPayRate(wtkOverMonth), 0.3);
    }
}

// Every number box refuses an empty text, a negative number and a text that is not a number with its own
// message; the editor stays open and the caller's rule set is untouched.
TEST_F(CalcSettingEditorTest, NumberBoxesRefuseWhatIsNotAValue) {
    struct Case {
        const char* Box;
        QString Message;
        QStringList Extra; // further texts refused by this box
    };
    const std::vector<Case> cases = {
        {"EBoxRegularHour", "所定労働時間の入力が不正です", {"0", "24", "30"}},
        {"EBoxAbsenceRate", "欠勤の単価比率が不正です", {}},
        {"EBoxLateComingRate", "遅刻の単価比率が不正です", {}},
        {"EBoxLeaveEarlyRate", "早退の単価比率が不正です", {}},
        {"EBoxLegalMinutesPerDay", "法定日労働時間の入力が不正です", {}},
        {"EBoxLegalMinutesPerWeek", "法定週労働時間の入力が不正です", {}},
        {"EBoxLegalOverMinutesPerMonth", "法定月時間外労働時間の入力が不正です", {}},
        {"EBoxMidnightStart", "深夜労働になる時刻の入力が不正です", {"22.5", "49"}},
        {"EBoxMidnightEndFromYesterday", "前日から続く深夜早朝労働が終了する時刻の入力が不正です", {}},
        {"EBoxMidnightEnd", "前日から続かない深夜早朝労働が終了する時刻の入力が不正です", {}},
        {"EBoxRateOverDay", "通常残業の割増率が不正です", {}},
        {"EBoxRateOverWeek", "週労働時間超過の割増率が不正です", {}},
        {"EBoxRateOverMonth", "月時間外労働時間の割増率が不正です", {}},
        {"EBoxRateLegalHoliday", "法定休日の割増率が不正です", {}},
        {"EBoxRateMidnight", "深夜早朝の割増率が不正です", {}},
        {"EBoxEmploymentInsuranceRate", "標準の雇用保険料率が不正です", {"1"}},
        {"EBoxBaseDeduction", "基礎控除額の入力が不正です", {"1.5"}},
        {"EBoxSpouseDeduction", "配偶者控除額の入力が不正です", {}},
        {"EBoxDependentDeduction", "扶養控除額の入力が不正です", {}},
    };
    Original.EnabledLegalOverMinutesPerMonth = true; // the month boxes are open for input
    const TCalcSetting before = Original;
    std::vector<std::string> faults;
    EXPECT_FALSE(Run(csmFull, [&](QWidget* dlg) {
        for (const Case& c : cases) {
            const QString good = Text(dlg, c.Box);
            for (const QString& bad : QStringList{"", "-1", "abc"} + c.Extra) {
                Messages.clear();
                SetText(dlg, c.Box, bad);
                Press(dlg, "ButtonOK");
                if (Messages != std::vector<QString>{c.Message} || !dlg->isVisible())
                    faults.push_back(std::string(c.Box) + " \"" + bad.toStdString() + "\"");
            }
            SetText(dlg, c.Box, good);
        }
        Press(dlg, "ButtonCancel");
    }));
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_TRUE(Original.IsSame(before));
    EXPECT_TRUE(Questions.empty());
}

TEST_F(CalcSettingEditorTest, TypedValuesAreTakenAndALegalChangeAsksFirst) {
    Original.ClosingDay = 20;
    bool openAfterCancel = false;
    ASSERT_TRUE(Run(csmFull, [&](QWidget* dlg) {
        SetText(dlg, "EBoxRegularHour", "7.5");
        Child<QComboBox>(dlg, "ComboClosingDay")->setCurrentIndex(30); // 月末
        SetText(dlg, "EBoxAbsenceRate", "0.8");
        SetText(dlg, "EBoxRateOverDay", "1.3");
        SetText(dlg, "EBoxRateMidnight", "0.3");
        SetText(dlg, "EBoxMidnightStart", "23");
        Child<QComboBox>(dlg, "ComboResidentTaxAdjustMonth")->setCurrentIndex(6);
        Answer = false;
        Press(dlg, "ButtonOK");
        openAfterCancel = dlg->isVisible();
        Answer = true;
        Press(dlg, "ButtonOK");
    }));
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(Questions, (std::vector<QString>{kLegalWarning, kLegalWarning}));
    const TCalcSetting& s = Editor->Setting();
    EXPECT_EQ(s.RegularMinutes, 450);
    EXPECT_EQ(s.ClosingDay, 31);
    EXPECT_EQ(s.AbsenceRate, 0.8);
    EXPECT_EQ(s.StoredPayRate(wtkOverDay), 1.3);
    EXPECT_EQ(s.StoredPayRate(wtkMidnight), 0.3);
    EXPECT_EQ(s.StoredPayRate(wtkHolidayMidnight), 0.3);
    EXPECT_EQ(s.MidnightStart, THMTime(23, 0));
    EXPECT_EQ(s.ResidentTaxAdjustMonth, 7);
    // The caller's rule set is untouched: the caller takes the copy.
    EXPECT_EQ(Original.ClosingDay, 20);
    EXPECT_EQ(Original.RegularMinutes, 480);
}

// A mode other than csmFull shows one page without tabs, under its own title, and takes only that page.
TEST_F(CalcSettingEditorTest, ModesShowAndTakeOnePage) {
    struct Case {
        TCalcSettingMode Mode;
        const char* Title;
        const char* Sheet;
        const char* Shot;
    } cases[] = {
        {csmFull, "計算規則の設定", "SheetBasic", "calcsetting_full"},
        {csmCompany, "基本計算規則の設定", "SheetBasic", "calcsetting_company"},
        {csmLegal, "法律で定められた規則の設定", "SheetLegal", "calcsetting_legal"},
        {csmTax, "税などの計算設定", "SheetTax", "calcsetting_tax"},
        {csmDriver, "ドライバーの労働時間の基準", "SheetDriver", "calcsetting_driver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        Questions.clear();
        QString title, sheet;
        bool tabs = false;
        ASSERT_TRUE(Run(c.Mode, [&](QWidget* dlg) {
            auto* page = Child<QTabWidget>(dlg, "PageMain");
            title = Child<QLabel>(dlg, "LabelTitle")->text();
            sheet = page->currentWidget()->objectName();
            tabs = page->tabBar()->isVisible();
            Shot(dlg, c.Shot);
            if (c.Mode == csmFull) {
                for (int i = 1; i < 3; ++i) {
                    page->setCurrentIndex(i);
                    Shot(dlg, QString(c.Shot) + "_" + page->currentWidget()->objectName());
                }
            }
            // Values on the pages not shown are not taken.
            SetText(dlg, "EBoxRegularHour", "7");
            SetText(dlg, "EBoxRateOverDay", "1.5");
            SetText(dlg, "EBoxSpouseDeduction", "1000");
            SetText(dlg, "EBoxDriverRestMin", "10");
            Press(dlg, "ButtonOK");
        }));
        EXPECT_EQ(title, c.Title);
        EXPECT_EQ(sheet, c.Sheet);
        EXPECT_EQ(tabs, c.Mode == csmFull);
        const TCalcSetting& s = Editor->Setting();
        const bool all = c.Mode == csmFull;
        EXPECT_EQ(s.RegularMinutes, all || c.Mode == csmCompany ? 420 : 480);
        EXPECT_EQ(s.StoredPayRate(wtkOverDay), all || c.Mode == csmLegal ? 1.5 : 1.25);
        EXPECT_EQ(s.SpouseDeduction, all || c.Mode == csmTax ? 1000 : 31667);
        EXPECT_EQ(s.DriverLimits.RestMin, all || c.Mode == csmDriver ? 600 : 540);
        EXPECT_EQ(Questions.size(), c.Mode == csmCompany || c.Mode == csmDriver ? 0u : 1u);
    }
}

// The tax page puts an edition's tables and basic deduction into the copy without the legal warning, and
// offers the insurance rates of recent fiscal years.
TEST_F(CalcSettingEditorTest, WithholdingEditionAndInsuranceRateChoices) {
    QString base, firstRow, editionAfter, rate;
    ASSERT_TRUE(Run(csmTax, [&](QWidget* dlg) {
        auto* edition = Child<QComboBox>(dlg, "ComboWithholdingEdition");
        const int reiwa8 = edition->findText("令和8年分〜");
        edition->setCurrentIndex(reiwa8);
        emit edition->activated(reiwa8);
        base = Text(dlg, "EBoxBaseDeduction");
        firstRow = Child<TExGrid>(dlg, "FGridIncomeTaxDeduction1")->Cells(2, 2);
        editionAfter = edition->currentText();
        auto* years = Child<QComboBox>(dlg, "ComboEmploymentInsuranceYear");
        const int r7 = years->findText("令和7年度 一般の事業 1000分の5.5");
        ASSERT_GT(r7, 0);
        emit years->activated(r7);
        rate = Text(dlg, "EBoxEmploymentInsuranceRate");
        Shot(dlg, "calcsetting_tax_reiwa8");
        Press(dlg, "ButtonOK");
    }));
    EXPECT_EQ(base, "48334");
    EXPECT_EQ(firstRow, "54,167 円");
    EXPECT_EQ(editionAfter, "令和8年分〜");
    EXPECT_EQ(rate, "0.0055");
    EXPECT_TRUE(Questions.empty());
    const TCalcSetting& s = Editor->Setting();
    ASSERT_NE(WithholdingEditionOf(s), nullptr);
    EXPECT_EQ(WithholdingEditionOf(s)->Name, "令和8年分〜");
    EXPECT_EQ(s.EmploymentInsuranceRate, 0.0055);
    EXPECT_EQ(s.GetIncomeTax(175000, false, 2), 210);

    // Another basic deduction besides the edition is a change of the law's values: it asks.
    WithholdingEditions().front().ApplyTo(Original);
    ASSERT_TRUE(Run(csmTax, [&](QWidget* dlg) {
        editionAfter = Child<QComboBox>(dlg, "ComboWithholdingEdition")->currentText();
        SetText(dlg, "EBoxBaseDeduction", "45000");
        Press(dlg, "ButtonOK");
    }));
    EXPECT_EQ(editionAfter, "令和2年分〜令和7年分");
    EXPECT_EQ(Questions, std::vector<QString>{kLegalWarning});
    EXPECT_EQ(WithholdingEditionOf(Editor->Setting()), nullptr);
}

// The table button edits the table of the sheet shown; the grid and the edition choice show the result, and the
// changed table is a change of the law's values.
TEST_F(CalcSettingEditorTest, TheTableButtonEditsTheShownTable) {
    QString tableTitle, formula, edition;
    Original.IncomeTaxTable.clear();
    WithholdingEditions().back().ApplyTo(Original);
    ASSERT_TRUE(Run(csmTax, [&](QWidget* dlg) {
        Child<QTabWidget>(dlg, "PageIncomeTax")->setCurrentIndex(1);
        Shot(dlg, "calcsetting_tax_deductions");
        Child<QTabWidget>(dlg, "PageIncomeTax")->setCurrentIndex(2);
        TModalSteps table({[&](QWidget* editor) {
            tableTitle = Child<QLabel>(editor, "LabelTitle")->text();
            Child<TExGrid>(editor, "FGrid")->SetCells(3, 1, "6");
            Press(editor, "ButtonOK");
        }});
        Child<TVTImageButton>(dlg, "FButtonEditTable")->Click();
        formula = Child<TExGrid>(dlg, "FGridIncomeTax")->Cells(2, 2);
        edition = Child<QComboBox>(dlg, "ComboWithholdingEdition")->currentText();
        Press(dlg, "ButtonOK");
    }));
    EXPECT_EQ(tableTitle, "所得税計算表の編集");
    EXPECT_EQ(formula, "(B) × 6.000 ％ ");
    EXPECT_EQ(edition, "独自の表");
    EXPECT_EQ(Questions, std::vector<QString>{kLegalWarning});
    EXPECT_EQ(Editor->Setting().IncomeTaxTable.at(TIntRange(0, 162500)).Rate, 0.06);
    EXPECT_EQ(Original.IncomeTaxTable.at(TIntRange(0, 162500)).Rate, 0.05105);
}

// A figure of the drivers' page that is no value or cannot stand beside the others is refused from any page: the
// editor turns to the drivers' page with the focus on the box. The button puts the truck drivers' figures back.
TEST_F(CalcSettingEditorTest, DriverFiguresAreRefusedOnTheirPage) {
    const struct {
        const char* Box;
        QString Text, Message;
    } cases[] = {
        {"EBoxDriverRestMin", "", "休息期間の下限の入力が不正です"},
        {"EBoxDriverRestMin", "12", "休息期間の下限は目標以下にしてください"},
        {"EBoxDriverAgreementMonths", "1.5", "協定で延長できる月数の入力が不正です"},
        {"EBoxDriverMonthsInRow", "7", "連続して延長できる月数は1か月から協定で延長できる月数までにしてください"},
        {"EBoxDriverYearRestraint", "200", "1年の拘束時間は1か月の拘束時間以上、8,784時間以内にしてください"},
    };
    std::vector<std::string> faults;
    QString afterDefaults;
    EXPECT_FALSE(Run(csmFull, [&](QWidget* dlg) {
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        auto* page = Child<QTabWidget>(dlg, "PageMain");
        for (const auto& c : cases) {
            page->setCurrentIndex(0);
            Messages.clear();
            const QString good = Text(dlg, c.Box);
            SetText(dlg, c.Box, c.Text);
            Press(dlg, "ButtonOK");
            QWidget* focus = QApplication::focusWidget();
            if (Messages != std::vector<QString>{c.Message} || !dlg->isVisible() ||
                page->currentWidget()->objectName() != "SheetDriver" || !focus || focus->objectName() != c.Box)
                faults.push_back(std::string(c.Box) + " \"" + c.Text.toStdString() + "\"");
            SetText(dlg, c.Box, good);
        }
        SetText(dlg, "EBoxDriverMonthRestraint", "275");
        Child<TVTImageButton>(dlg, "ButtonDriverDefaults")->Click();
        afterDefaults = Text(dlg, "EBoxDriverMonthRestraint");
        Press(dlg, "ButtonCancel");
    }));
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(afterDefaults, "284");
}

// A fault of the insurance page is refused from any page: the editor turns to the page with the focus on the
// input the message is about (the prefecture not chosen, the rates of a society missing).
TEST_F(CalcSettingEditorTest, InsuranceFaultsAreRefusedOnTheirPage) {
    QStringList shown;
    EXPECT_FALSE(Run(csmFull, [&](QWidget* dlg) {
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        auto* page = Child<QTabWidget>(dlg, "PageMain");
        auto* insurer = Child<QComboBox>(dlg, "ComboInsurer");
        auto* grid = Child<TExGrid>(dlg, "FGridRates");
        auto refused = [&] {
            page->setCurrentIndex(0);
            Messages.clear();
            Press(dlg, "ButtonOK");
            QWidget* focus = QApplication::focusWidget();
            shown << (Messages.empty() ? QString("(none)") : Messages.back()) + " | " +
                         page->currentWidget()->objectName() + " | " + (focus ? focus->objectName() : "(none)");
        };
        // Rates typed without a prefecture.
        grid->SetCells(0, 1, "2026/04");
        grid->SetCells(1, 1, "9.85");
        refused();
        // A society without rates.
        insurer->setCurrentIndex(1);
        emit insurer->activated(1);
        for (int r = 1; r < grid->RowCount(); ++r)
            grid->SetCells(0, r, "");
        refused();
        Press(dlg, "ButtonCancel");
    }));
    EXPECT_EQ(shown, (QStringList{"協会けんぽの都道府県支部を選択してください | SheetInsurance | ComboPrefecture",
                                  "健康保険組合の保険料率を入力してください | SheetInsurance | FGridRates"}));
}
