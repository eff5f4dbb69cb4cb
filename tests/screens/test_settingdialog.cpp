// The settings dialog: filled from the settings file, nothing written before OK, then every key at once; the
// checks that keep it open; the break list, the colours and the import choices.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <sstream>

#include "app/modalsteps.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "domain/salary.h"
#include "listfixture.h"
#include "screens/link/linkcodebox.h"
#include "screens/settings/colorsquare.h"
#include "screens/settings/settingdialog.h"

namespace {

// Uses EXPECT rather than ASSERT because it returns a value. When nothing is found, the failure
// names the missing child and null is returned.
template <class T> T* Child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Reads the whole file in binary, so a before and after comparison catches any byte the dialog
// writes.
std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The old text is cleared with a real Backspace and the new text is typed as key events, so the
// box's own input filter acts on every character, as it does for a user.
void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// With ORVANE_SHOT_DIR set, saves a picture of the widget there for a person to look at.
void Shot(QWidget* widget, const QString& name) {
    // Nothing is written when the variable is unset or empty.
    const QString dir = qEnvironmentVariable("ORVANE_SHOT_DIR");
    if (!dir.isEmpty()) widget->grab().save(dir + "/" + name + ".png");
}

// Writes through the grid's model with EditRole, as an in-place edit would. The model's index
// takes the row first, while this helper takes the column first.
void SetBreakCell(TExGrid* grid, int col, int row, const QString& text) {
    grid->Model()->setData(grid->Model()->index(row, col), text, Qt::EditRole);
}

} // namespace

// Ini is the settings file in the test's folder. The dialog comes from the screen registry, and
// each test runs it through Execute.
class SettingDialogTest : public ListTest {
protected:
    TSettingDialog* Dialog = nullptr;
    std::filesystem::path Ini;

    void SetUp() override {
        ListTest::SetUp();
        Ini = Folder.Path / "orvane.ini";
        Dialog = Screens().Get<TSettingDialog>();
    }
    // Gives "(missing)" for an absent key, so a key that was never written does not look like an
    // empty value.
    std::string Value(const char* section, const char* key) const {
        return Local->ReadString(section, key, "(missing)");
    }
};

TEST_F(SettingDialogTest, OKWithoutChangesWritesEveryKeyAndKeepsTheStoredChoices) {
    // The stored "0x3" is written back as "3". The hand-set 100 days is shown and written as 31,
    // the top of the allowed range.
    Local->WriteString("General", "HomeType", "0x3");
    Local->WriteString("Home", "TimeCardDays", "100"); // set by hand beyond the limit
    Local->WriteBool("Import", "HomeLast", true);
    Local->WriteBool("Import", "MainLast", true);
    Local->WriteInteger("Import", "HomeTerm", 2);
    const std::string before = FileText(Ini);
    std::string whileOpen;
    QString database, days;
    bool homeCombosShown = true, mainCombosShown = true;
    // The step takes the file's text while the dialog is open, to prove nothing is written before
    // OK. It then moves to page 4 to check that the import combos are hidden when the last choices
    // are kept.
    TModalSteps steps({[&](QWidget* dlg) {
        whileOpen = FileText(Ini);
        database = Child<QLabel>(dlg, "LabelDatabase")->text();
        days = Dialog->EBoxHomeTimeCardDays->text();
        Dialog->PageMain->setCurrentIndex(4);
        homeCombosShown = Dialog->ComboImportHomeTerm->isVisible();
        mainCombosShown = Dialog->ComboImportMainDriver->isVisible();
        Dialog->ButtonOK()->click();
    }});
    ASSERT_TRUE(Dialog->Execute());
    EXPECT_EQ(whileOpen, before);
    EXPECT_EQ(database, "データ：" + QString::fromStdString(Data.FileName()));
    EXPECT_EQ(days, "31");
    EXPECT_FALSE(homeCombosShown);
    EXPECT_FALSE(mainCombosShown);
    // Every key the dialog writes on OK, with the value it must have when nothing was changed in
    // the dialog.
    const struct {
        const char* Section;
        const char* Key;
        const char* Value;
    } expected[] = {
        {"General", "ConfirmExit", "1"},
        {"General", "CloseEmployeeList", "1"},
        {"General", "CloseDateList", "0"},
        {"General", "CloseMasterMenu", "0"},
        {"General", "HomeType", "3"},
        {"TimeCard", "DateRange", "5"},
        {"TimeCard", "DefaultStartTime", "900"},
        {"TimeCard", "DefaultEndTime", "1800"},
        {"TimeCardList", "ShowZero", "0"},
        {"Calendar", "ShowDetail", "0"},
        {"Home", "TimeCardDays", "31"},
        {"Home", "SalaryMonths", "7"},
        {"Salary", "Title", "支給明細書"},
        {"Salary", "PrintCopy", "1"},
        {"Salary", "CopyTitleAdd", "(控)"},
        {"Salary", "CutLineType", "3"},
        {"Salary", "PrintEmploymentInsuranceRate", "0"},
        {"Salary", "OverTimeAndMinusPrintLast", "1"},
        {"Salary", "PrintPenaltyMinus", "0"},
        {"Salary", "ShowSexuality", "1"},
        {"Salary", "OverMinimumName", "固定残業"},
        {"Salary", "PrintSelectedSupplyOnly", "0"},
        {"Salary", "PrintSelectedDeductionOnly", "0"},
        {"Salary", "PrintMarginLeft", "15"},
        {"Salary", "PrintMarginTop", "0"},
        {"Print", "MarginLeft", "0"},
        {"Print", "MarginTop", "0"},
        {"Print", "MarginRight", "0"},
        {"Print", "MarginBottom", "0"},
        {"PaidHoliday", "AllowFutureDays", "7"},
        {"InputData", "InitDate", "0"},
        {"DefaultBreaks", "0", "1200-1300"},
        {"Import", "HomeLast", "1"},
        {"Import", "MainLast", "1"},
        {"Import", "HomeTerm", "2"},
        {"Import", "HomeDriver", "0"},
        {"Import", "MainTerm", "0"},
        {"Import", "MainDriver", "0"},
        {"Style", "PaidHolidayBackColor", "$008CE5F8"},
        {"Style", "CalendarLegalHolidayBackColor", "$00507FFF"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Value(e.Section, e.Key), e.Value) << e.Section << "/" << e.Key;
    // No link is set up, so OK must not create a Taldor section.
    EXPECT_FALSE(Local->SectionExists("Taldor"));
}

TEST_F(SettingDialogTest, ChangesAreWrittenOnOKAndTakeEffect) {
    const QColor red(255, 0, 0), green(0, 128, 0);
    std::vector<QColor> answers{red, green};
    // The color chooser is replaced by a hook that hands out red and then green, one per click, in
    // that order.
    Dialog->ChooseColor = [&](QColor& color) {
        color = answers.front();
        answers.erase(answers.begin());
        return true;
    };
    TModalSteps steps({[&](QWidget*) {
        TypeInto(Dialog->EBoxStartTime, "930");
        // The box drops the letters, so the digits left read 1800.
        TypeInto(Dialog->EBoxEndTime, "1a8b00"); // the box takes no letters
        TypeInto(Dialog->EBoxHomeTimeCardDays, "14");
        Dialog->EBoxOverMinimumName->setText("みなし残業");
        // Two breaks: the fallback break changed, a second one added.
        SetBreakCell(Dialog->FBreakGrid, 3, 0, "1300");
        Dialog->AddBreak();
        SetBreakCell(Dialog->FBreakGrid, 1, 1, "1500");
        SetBreakCell(Dialog->FBreakGrid, 3, 1, "15:15");
        // The paid-holiday square takes red and the saved-card caption takes green. The
        // legal-holiday black is undone by the default-colors button. Colors are written as
        // $00BBGGRR, so red (255,0,0) becomes $000000FF and green (0,128,0) becomes $00008000.
        Dialog->ShapePaidHoliday->OnClick();
        Dialog->ShapeSavedTimeCardBackColor->OnCaptionClick();
        Dialog->ShapeLegalHoliday->SetColor(Qt::black);
        Dialog->ButtonDefaultColor->click();
        Dialog->RadioImportHomeLast->setChecked(true);
        Dialog->ComboCutLineType->setCurrentIndex(1);
        Dialog->ButtonOK()->click();
    }});
    ASSERT_TRUE(Dialog->Execute());
    EXPECT_EQ(Value("TimeCard", "DefaultStartTime"), "930");
    EXPECT_EQ(Value("TimeCard", "DefaultEndTime"), "1800");
    EXPECT_EQ(Value("Home", "TimeCardDays"), "14");
    EXPECT_EQ(Value("DefaultBreaks", "0"), "1200-1300");
    EXPECT_EQ(Value("DefaultBreaks", "1"), "1500-1515");
    EXPECT_EQ(Value("Style", "PaidHolidayBackColor"), "$000000FF");
    EXPECT_EQ(Value("Style", "SavedTimeCardTextColor"), "$00008000");
    EXPECT_EQ(Value("Style", "CalendarLegalHolidayBackColor"), "$00507FFF");
    EXPECT_EQ(Value("Import", "HomeLast"), "1");
    EXPECT_EQ(Value("Salary", "CutLineType"), "1");
    // The program's own style and caption take the new values at once.
    EXPECT_EQ(KestDriverStyle()->FPaidHolidayBackColor, 0x000000FFu);
    EXPECT_EQ(SalaryCaptions().OverMinimumName, "みなし残業");
    SalaryCaptions().OverMinimumName = "固定残業";

    // Shown again as stored: 09:30, the two breaks.
    QString start, secondBreak;
    // The dialog is reopened and cancelled. It shows the stored 930 as 09:30 and the second break
    // in colon form.
    TModalSteps again({[&](QWidget*) {
        start = Dialog->EBoxStartTime->text();
        secondBreak = Dialog->FBreakGrid->Cells(1, 1) + "-" + Dialog->FBreakGrid->Cells(3, 1);
        Dialog->ButtonCancel()->click();
    }});
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(start, "09:30");
    EXPECT_EQ(secondBreak, "15:00-15:15");
}

TEST_F(SettingDialogTest, NoBreaksLeaveNoSectionSoTheFallbackBreakAppliesAgain) {
    Local->WriteString("DefaultBreaks", "0", "1000-1010");
    Local->WriteString("DefaultBreaks", "1", "1500-1515");
    TModalSteps steps({[&](QWidget*) {
        // There are two stored breaks, so the third delete has nothing left to remove, and the
        // grid keeps one empty row.
        Dialog->FBreakGrid->SetRow(1);
        Dialog->DeleteBreak();
        Dialog->DeleteBreak();
        Dialog->DeleteBreak(); // nothing left to delete: the empty row stays
        EXPECT_EQ(Dialog->FBreakGrid->RowCount(), 1);
        Dialog->ButtonOK()->click();
    }});
    ASSERT_TRUE(Dialog->Execute());
    // With no breaks the section is removed altogether, and reading the breaks falls back to the
    // single 1200-1300 break.
    EXPECT_FALSE(Local->SectionExists("DefaultBreaks"));
    ASSERT_EQ(Local->ReadDefaultBreaks().size(), 1u);
    EXPECT_EQ(Local->ReadDefaultBreaks()[0].ToString(), "1200-1300");
}

TEST_F(SettingDialogTest, BadNumbersKeepTheDialogOpenAndCancelWritesNothing) {
    const struct {
        const char* Box;
        const char* Text;
        int Page; // shown with the refused box
        const char* Message;
    } cases[] = {
        {"EBoxHomeTimeCardDays", "", 0, "'' は整数ではありません"},
        {"EBoxDateRange", "", 1, "'' は整数ではありません"},
        {"EBoxSalaryPrintMarginTop", "", 2, "'' は整数ではありません"},
        {"EBoxHomeTimeCardDays", "0", 0, "勤怠を表示する日数は1から31までの数を入力してください"},
        {"EBoxHomeSalaryMonths", "25", 0, "給与を表示する月数は1から24までの数を入力してください"},
        {"EBoxPrintMarginLeft", "80", 3, "余白の左は0から50までの数を入力してください"},
        // A default time is read as the time boxes of a card read it: never turned into another time.
        {"EBoxEndTime", "2530", 1,
         "「2530」は時刻として読めません。\r\n0:00～23:59の時刻を「930」または「9:30」のように入力してください"},
        {"EBoxStartTime", "", 1, "時刻を入力してください"},
    };
    Local->WriteInteger("Home", "SalaryMonths", 3);
    const std::string before = FileText(Ini);
    // For each case, the bad text is typed and page 4 is shown before OK, so the jump back to the
    // refused box's page can be seen. The test then cancels, and the file must still match its
    // earlier bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Box);
        // Messages is cleared for each case, so exactly one message can be expected from each
        // refusal.
        Messages.clear();
        bool stillOpen = false;
        int page = -1;
        TModalSteps steps({[&](QWidget* dlg) {
            TypeInto(Child<QLineEdit>(dlg, c.Box), c.Text);
            Dialog->PageMain->setCurrentIndex(4);
            Dialog->ButtonOK()->click();
            stillOpen = dlg->isVisible();
            page = Dialog->PageMain->currentIndex();
            Dialog->ButtonCancel()->click();
        }});
        EXPECT_FALSE(Dialog->Execute());
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(page, c.Page);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0], c.Message);
        EXPECT_EQ(FileText(Ini), before);
    }
}

TEST_F(SettingDialogTest, TheLinkIsShownAsNotSetUpAndCanBeEntered) {
    int pages = 0;
    TModalSteps steps({[&](QWidget* dlg) {
        // Each page is sized, laid out by processing events and captured. The count proves there
        // are five pages.
        dlg->resize(dlg->sizeHint());
        for (int i = 0; i < Dialog->PageMain->count(); ++i) {
            Dialog->PageMain->setCurrentIndex(i);
            QApplication::processEvents();
            Shot(dlg, QString("settingdialog_%1").arg(i));
            ++pages;
        }
        EXPECT_TRUE(Dialog->LinkCodeBox->ButtonTaldorCode->isEnabled());
        EXPECT_EQ(Dialog->LinkCodeBox->ButtonTaldorCode->text(), "登録");
        // isVisibleTo checks the overlay against the dialog, which is independent of whether the
        // window is really shown.
        EXPECT_TRUE(Dialog->LinkCodeBox->ImageTaldorOverlay->isVisibleTo(dlg));
        Dialog->ButtonCancel()->click();
    }});
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(pages, 5);
}

// OK with the link unchanged keeps the code, the account and the employees' driver ties.
TEST_F(SettingDialogTest, OKKeepsAnUnchangedLink) {
    // A stored code and account, plus an employee tied to a driver. OK with the link untouched
    // must keep all three.
    Local->WriteString("Taldor", "CooperationCode", "ABCD-1234");
    Local->WriteString("Taldor", "Account", "orvane-test");
    const int employeeID = AddEmployee("一郎");
    std::unique_ptr<TEmployee> employee = Data.LoadEmployee(employeeID);
    employee->DriverID = 11;
    employee->DriverName = "佐藤";
    ASSERT_GT(Data.SaveEmployee(*employee), 0);
    TModalSteps steps({[&](QWidget*) {
        EXPECT_EQ(Dialog->LinkCodeBox->EBoxTaldorCode->text(), "ABCD-1234");
        EXPECT_EQ(Dialog->LinkCodeBox->ButtonTaldorCode->text(), "変更/解除");
        Dialog->ButtonOK()->click();
    }});
    EXPECT_TRUE(Dialog->Execute());
    EXPECT_EQ(Value("Taldor", "CooperationCode"), "ABCD-1234");
    EXPECT_EQ(Value("Taldor", "Account"), "orvane-test");
    EXPECT_EQ(Data.LoadEmployee(employeeID)->DriverID, 11);
}

// The keyboard steps through the pages: the first input of the page shown has the focus, Ctrl+Tab goes on to the
// next page and its first input, Ctrl+Shift+Tab back.
TEST_F(SettingDialogTest, CtrlTabStepsThroughThePages) {
    std::vector<int> pages;
    std::vector<bool> focusOnPage;
    TModalSteps steps({[&](QWidget* dlg) {
        auto record = [&] {
            QApplication::processEvents();
            QWidget* focus = QApplication::focusWidget();
            pages.push_back(Dialog->PageMain->currentIndex());
            focusOnPage.push_back(focus && Dialog->PageMain->currentWidget()->isAncestorOf(focus));
        };
        // Page switching needs the active window, so the test waits for activation before sending
        // keys.
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg)); // the page keys are the active window's
        record();
        const Qt::KeyboardModifiers steps[] = {Qt::ControlModifier, Qt::ControlModifier,
                                               Qt::ControlModifier | Qt::ShiftModifier};
        for (Qt::KeyboardModifiers m : steps) {
            // The key goes to the focused widget, or to the dialog when nothing has focus. Two
            // Ctrl+Tab presses go from page 0 to 2, and Ctrl+Shift+Tab goes back to 1.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dlg, Qt::Key_Tab, m);
            record();
        }
        Dialog->ButtonCancel()->click();
    }});
    EXPECT_FALSE(Dialog->Execute());
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(focusOnPage, (std::vector<bool>{true, true, true, true}));
}
