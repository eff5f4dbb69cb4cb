// The home screen: the overviews' columns and cells, the editors opened from a cell (a stored salary still
// being edited keeps its corrected amounts), and the period and driver of the import.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/color.h"
#include "app/modalsteps.h"
#include "app/screenregistry.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "screens/home/formhome.h"
#include "screens/salary/salaryeditor.h"
#include "screens/salaryfixture.h"

namespace {

// Reads the header row from the first data column to the last, left to right, so a test can
// compare the whole run of dates or months with one list.
QStringList HeaderTexts(const TExGrid* g) {
    QStringList texts;
    for (int c = TFormHome::FirstDataCol; c < g->ColCount(); ++c)
        texts << g->Cells(c, 0);
    return texts;
}

// Matches the DayNumber stored as the object of each header cell, not the header text, and gives
// -1 when the day has no column; SelectSalary looks months up by their first day, so the salary
// grid's month columns are expected to carry that day.
int ColOfDay(const TExGrid* g, TDateTime day) {
    for (int c = TFormHome::FirstDataCol; c < g->ColCount(); ++c)
        if (g->Objects(c, 0).toInt() == day.DayNumber()) return c;
    return -1;
}

// The employee ID is held as the object of column 0 of each row below the fixed rows; -1 means the
// employee is not listed, as for the retired employee in CellsShowTheStoredCardsAndSalaries.
int HomeRowOf(const TExGrid* g, int employeeID) {
    for (int r = g->FixedRows(); r < g->RowCount(); ++r)
        if (g->Objects(0, r).toInt() == employeeID) return r;
    return -1;
}

class HomeTest : public SalaryFixture {
protected:
    TFormHome* Home = nullptr;

    void SetUp() override {
        SalaryFixture::SetUp();
        Home = Screens().Get<TFormHome>();
        // No import callback is left from setup; only ImportPassesTheSelectedEmployee installs
        // one, to catch the employee passed.
        Home->ImportData = nullptr;
    }
    void Show(TDateTime today) {
        // Today is set before the refresh because the columns RefreshData builds run up to that
        // day, as ColumnsRunUpToTodayAndTheCurrentMonth shows.
        Home->SetToday(today);
        Home->RefreshData();
    }
    // Makes the cell of the employee and day (or month) current.
    void SelectCard(int employeeID, TDateTime day) {
        // A failed ASSERT here returns only from this helper, so the calling test goes on with
        // whatever cell was current.
        ASSERT_TRUE(Home->FTimeCardGrid->SetCell(ColOfDay(Home->FTimeCardGrid, day),
                                                 HomeRowOf(Home->FTimeCardGrid, employeeID)));
    }
    void SelectSalary(int employeeID, int year, int month) {
        ASSERT_TRUE(Home->FSalaryGrid->SetCell(ColOfDay(Home->FSalaryGrid, EncodeDate(year, month, 1)),
                                               HomeRowOf(Home->FSalaryGrid, employeeID)));
    }
    // A stored salary of May 2025 with the allowance corrected by hand to 12,345 yen.
    void StoreCorrectedSalary(int employeeID, TDataStatus status) {
        WorkMonth(employeeID, 2025, 5, 3);
        auto salary = OpenSalary(Data, employeeID, 2025, 5);
        // Item 1 is given a price by hand before Calc; the tests below expect 12,345 both in the
        // draft the editor shows and in the stored details afterwards.
        salary->FindItem(1)->Price = 12345;
        salary->Calc();
        salary->Status = status;
        ASSERT_GT(Data.SaveSalaryWithStatus(*salary, dsEditing), 0) << Data.LastError();
    }
    double StoredAllowance(int employeeID) {
        // The salary and its details load in two calls; FindItem on the stored salary needs the
        // details loaded first.
        auto stored = Data.LoadSalary(employeeID, 2025, 5);
        Data.LoadSalaryDetails(*stored);
        return stored->FindItem(1)->Price;
    }
};

} // namespace

TEST_F(HomeTest, ColumnsRunUpToTodayAndTheCurrentMonth) {
    struct TCase {
        TDateTime Today;
        const char* Days; // the setting, as it stands in the file
        const char* Months;
        QStringList DayHeaders;
        QStringList MonthHeaders;
    };
    // Worked cases: 7 days up to 2 June 2025 give 27 May to 2 June, the month written only on the
    // first column and where it changes to June; 0 days still give today's column; 7 months up to
    // March 2025 start at September 2024, with the year on the first column and again at January;
    // 99 months are cut to 24 columns.
    const TCase cases[] = {
        {EncodeDate(2025, 6, 2),
         "7",
         "1",
         {"5月27日", "28日", "29日", "30日", "31日", "6月1日", "2日"},
         {"2025年\r\n6月"}},
        {EncodeDate(2025, 3, 15),
         "0",
         "7",
         {"3月15日"},
         {"2024年\r\n9月", "10月", "11月", "12月", "2025年\r\n1月", "2月", "3月"}},
        {EncodeDate(2025, 3, 15), "2", "99", {"3月14日", "15日"}, {}}, // months beyond the limit: 24
    };
    for (const TCase& c : cases) {
        // Both settings are written as strings before each Show, so each case's refresh reads its
        // own counts.
        Local->WriteString("Home", "TimeCardDays", c.Days);
        Local->WriteString("Home", "SalaryMonths", c.Months);
        Show(c.Today);
        EXPECT_EQ(HeaderTexts(Home->FTimeCardGrid), c.DayHeaders);
        if (!c.MonthHeaders.isEmpty())
            EXPECT_EQ(HeaderTexts(Home->FSalaryGrid), c.MonthHeaders);
        else
            EXPECT_EQ(HeaderTexts(Home->FSalaryGrid).size(), 24);
    }
    // These labels reflect the last case's today, 15 March 2025, a Saturday.
    EXPECT_EQ(Home->LabelToday->text(), "2025年3月15日 (土曜日)   通常営業");
    EXPECT_EQ(Home->LabelCompanyName->text(), "テスト運輸");
}

TEST_F(HomeTest, CellsShowTheStoredCardsAndSalaries) {
    const int a = AddPaidEmployee("山田 太郎");
    const int retired = AddPaidEmployee("退職 者", 300000, esRetirement);
    const TDateTime day = EncodeDate(2025, 6, 2); // a Monday
    // Sunday 1 June gets a card marked as a legal holiday, Monday 2 June a half paid holiday and
    // Saturday 31 May an ordinary card, while 30 May stays without a card.
    AddCard(a, day.AddDays(-1), 0, 900, 0, 1800, bkLegalHoliday);
    AddDayOff(a, day, bkPaidHoliday, 0.5);
    AddCard(a, day.AddDays(-2), 0, 900, 0, 1800);
    // Only the 31 May card gets status 1, and that is the one cell expected below in the stored
    // text colour.
    Sql(Data).ExecSQL("UPDATE timecards SET status=1 WHERE date='2025-05-31'");
    // One salary per status: April stored, May locked, June still being edited.
    StoreSalary(a, 2025, 4, dsStored);
    StoreSalary(a, 2025, 5, dsLocked);
    StoreSalary(a, 2025, 6, dsEditing);
    Show(day);
    const TExGrid* g = Home->FTimeCardGrid;
    ASSERT_EQ(g->RowCount(), TFormHome::CardHeaderRows + 1); // the retired employee is not listed
    EXPECT_EQ(HomeRowOf(g, retired), -1);
    const int row = HomeRowOf(g, a);
    const TKestDriverStyle& style = *KestDriverStyle();
    struct TCell {
        TDateTime Day;
        QString Text;
        QColor Back;
        bool Stored;
    };
    const TCell cells[] = {
        {day, "有給半", ToQColor(style.FPaidHolidayBackColor), false},
        {day.AddDays(-1), "入力済", ToQColor(style.FCalendarLegalHolidayBackColor), false},
        {day.AddDays(-2), "入力済", QColor(), true},
        {day.AddDays(-3), "", QColor(), false},
    };
    for (const TCell& c : cells) {
        SCOPED_TRACE(c.Text.toStdString());
        const int col = ColOfDay(g, c.Day);
        EXPECT_EQ(g->Cells(col, row), c.Text);
        const TCellParam p = g->PrintCellParam(col, row);
        // The background is checked only where the case gives a valid colour; the ordinary and
        // empty days leave it to the grid.
        if (c.Back.isValid()) {
            EXPECT_EQ(p.BackColor, c.Back);
        }
        EXPECT_EQ(p.TextColor == ToQColor(style.FStoredDataTextColor), c.Stored);
    }
    // Below the date header, row 1 carries the weekday and row 2 the kind of day.
    EXPECT_EQ(g->Cells(ColOfDay(g, day), 1), "月");
    EXPECT_EQ(g->Cells(ColOfDay(g, day.AddDays(-1)), 2), "法定休日");
    const TExGrid* s = Home->FSalaryGrid;
    const int salaryRow = HomeRowOf(s, a);
    EXPECT_EQ(s->Cells(ColOfDay(s, EncodeDate(2025, 4, 1)), salaryRow), "確定済");
    EXPECT_EQ(s->Cells(ColOfDay(s, EncodeDate(2025, 5, 1)), salaryRow), "変更禁止");
    // A salary still being edited shows no text but keeps its status as the cell object, while
    // March, with no salary, leaves the object null.
    EXPECT_EQ(s->Cells(ColOfDay(s, EncodeDate(2025, 6, 1)), salaryRow), "");
    EXPECT_EQ(s->Objects(ColOfDay(s, EncodeDate(2025, 6, 1)), salaryRow).toInt(), int(dsEditing));
    EXPECT_TRUE(s->Objects(ColOfDay(s, EncodeDate(2025, 3, 1)), salaryRow).isNull());
}

TEST_F(HomeTest, WithoutEmployeesEachGridKeepsOneEmptyRowAndNothingOpens) {
    Show(EncodeDate(2025, 6, 2));
    EXPECT_EQ(Home->FTimeCardGrid->RowCount(), TFormHome::CardHeaderRows + 1);
    // The salary grid has one header row, so two rows mean one empty row under it.
    EXPECT_EQ(Home->FSalaryGrid->RowCount(), 2);
    bool opened = false;
    TModalSteps steps({[&](QWidget* dlg) {
        opened = true;
        dlg->close();
    }});
    Home->TimeCardEditExecute();
    Home->SalaryEditExecute();
    // The short wait lets any dialog the two actions might queue come up before the check.
    QTest::qWait(50);
    EXPECT_FALSE(opened);
}

TEST_F(HomeTest, AnEmptyDayOpensANewCardThatIsSavedOnOK) {
    const int a = AddPaidEmployee("山田 太郎");
    const TDateTime day = EncodeDate(2025, 6, 2);
    Show(day);
    SelectCard(a, day);
    QString shown;
    TModalSteps steps({[&](QWidget* dlg) {
        shown = dlg->findChild<QLineEdit*>("EBoxStartTime")->text() + "-" +
                dlg->findChild<QLineEdit*>("EBoxEndTime")->text();
        dlg->findChild<QLineEdit*>("EBoxStartTime")->setText("900");
        dlg->findChild<QLineEdit*>("EBoxEndTime")->setText("1800");
        dlg->findChild<QPushButton*>("ButtonOK")->click();
    }});
    Home->FTimeCardEditButton->Click();
    // The comparison uses what the dialog showed before the step overwrote the times.
    EXPECT_EQ(shown, "9:00-18:00") << "a new card starts over the default hours";
    TTimeCard saved;
    EXPECT_TRUE(Data.LoadTimeCard(a, day, saved));
    // After OK the current cell reads as entered without another Show, so the screen updates the
    // cell itself.
    EXPECT_EQ(Home->FTimeCardGrid->Cells(Home->FTimeCardGrid->Col(), Home->FTimeCardGrid->Row()), "入力済");
}

TEST_F(HomeTest, AStoredSalaryOpensAsSavedAndKeepsItsCorrections) {
    struct TCase {
        const char* Name;
        TDataStatus Status;
    };
    // Each status must open with the stored correction, and closing the editor must leave the
    // stored amount at 12,345.
    for (const TCase& c : {TCase{"being edited", dsEditing}, TCase{"locked", dsLocked}}) {
        SCOPED_TRACE(c.Name);
        const int employee = AddPaidEmployee(c.Name);
        StoreCorrectedSalary(employee, c.Status);
        Show(EncodeDate(2025, 6, 2));
        SelectSalary(employee, 2025, 5);
        double shown = 0;
        TModalSteps steps({[&](QWidget* dlg) {
            shown = Screens().Get<TSalaryEditor>()->Draft().FindItem(1)->Price;
            // For the locked salary OK may be disabled, so Cancel closes the dialog instead.
            auto* ok = dlg->findChild<QPushButton*>("ButtonOK");
            (ok->isEnabled() ? ok : dlg->findChild<QPushButton*>("ButtonCancel"))->click();
        }});
        Home->FSalaryEditButton->Click();
        EXPECT_EQ(shown, 12345);
        EXPECT_EQ(StoredAllowance(employee), 12345);
        // The message after << is built only when the check fails, that is when Messages is not
        // empty, so front() is never read on an empty list.
        EXPECT_TRUE(Messages.empty()) << Messages.front().toStdString();
    }
}

// The period and driver choices of the settings are the link's (its tests cover them); the home screen passes the
// employee of the selected cell and shows the button only while the program is linked.
TEST_F(HomeTest, ImportPassesTheSelectedEmployee) {
    const TDateTime today = EncodeDate(2025, 6, 12);
    int passed = -1;
    // The callback records the ID and returns false, so no import runs.
    Home->ImportData = [&](int employeeID) {
        passed = employeeID;
        return false;
    };
    // An account in this section is what shows the import button, and erasing the section below
    // hides it again; each change takes effect at UpdateMainButtons.
    Local->WriteString("Taldor", "Account", "orvane-test");
    Show(today);
    Home->UpdateMainButtons();
    ASSERT_TRUE(Home->FImportButton->isVisibleTo(Home));
    Home->FImportButton->Click();
    EXPECT_EQ(passed, 0); // a company without employees: only the empty row
    const int employee = AddPaidEmployee("山田 太郎");
    Show(today);
    // Selecting the employee's card for today is what makes the import pass his ID.
    SelectCard(employee, today);
    Home->FImportButton->Click();
    EXPECT_EQ(passed, employee);
    Local->EraseSection("Taldor");
    Home->UpdateMainButtons();
    EXPECT_FALSE(Home->FImportButton->isVisibleTo(Home));
}
