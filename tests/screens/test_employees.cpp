// The employee list and editor: an employee added with pay data through the screens and then entered in the
// time card list, the checks that refuse bad input, the item count limits, the paid leave grant, the hourly
// rate summary, the code and link columns and retirement.
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "masterfixture.h"
#include "screens/master/employeeeditor.h"
#include "screens/master/employeelist.h"
#include "screens/master/hourlyrate.h"
#include "screens/timecards/timecardlistbydate.h"

namespace {

// Picks the entry whose text matches and emits activated by hand, because setCurrentIndex alone
// does not emit it and the editor may react only to a choice the clerk makes. A missing entry
// fails the assertion and leaves only this helper, not the calling test.
void Choose(QWidget* dlg, const char* combo, const QString& text) {
    auto* box = MasterTest::Child<QComboBox>(dlg, combo);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The grid row of a salary item by name.
int ItemRow(const TExGrid* g, const QString& name) {
    // Row 0 is skipped. An item's name may carry a "(+)" mark, so both forms match. Returns -1
    // when no row has the name, which the callers pass on unchecked.
    for (int r = 1; r < g->RowCount(); ++r)
        if (g->Cells(1, r) == name || g->Cells(1, r) == name + "(+)") return r;
    return -1;
}

// Types into a grid cell as a clerk does: a click on the cell (a double click opens its editor first), the
// keys, then the key that ends the typing (none: the cell is still being edited).
enum class TCellEnd { Enter, Tab, None };
// The widget the keys go to: the cell's open editor, or the grid.
QWidget* KeyTarget(TExGrid* g) {
    // Only a visible editor counts, since the grid may keep an editor from an earlier cell; with
    // none open, keys go to the grid itself.
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>("FInplaceEdit"))
        if (e->isVisible()) return e;
    return g;
}

// The window is activated and waited for first, because the key clicks follow keyboard focus and
// are lost if another window has it. The model index takes (row, col), the opposite order to
// Cells(col, row).
void TypeInCell(TExGrid* g, int col, int row, const QString& text, bool doubleClick, TCellEnd end) {
    g->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(g->window()));
    const QPoint at = g->visualRect(g->model()->index(row, col)).center();
    g->setFocus();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    // Ctrl+A selects the text the double click opened with, so the typed text replaces the cell's
    // old amount rather than adding to it.
    if (doubleClick) {
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        ASSERT_NE(KeyTarget(g), g) << "a double click opens the cell's editor";
        QTest::keyClick(KeyTarget(g), Qt::Key_A, Qt::ControlModifier);
    }
    // Each character is sent through toLatin1, so only Latin-1 text such as digits and '-' can be
    // typed this way.
    for (QChar ch : text)
        QTest::keyClick(KeyTarget(g), ch.toLatin1());
    if (end == TCellEnd::Enter) QTest::keyClick(KeyTarget(g), Qt::Key_Return);
    if (end == TCellEnd::Tab) QTest::keyClick(KeyTarget(g), Qt::Key_Tab);
}

// A click on column 0 toggles an item's tick, as the tests below show by the 0 or 1 read back from
// that column.
void ClickCell(TExGrid* g, int col, int row) {
    g->setFocus();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, col)).center());
}

// Captions are searched from row 0 in column 1 and the value is taken from column 2. "(none)"
// makes a missing caption fail the comparison with a readable value.
QString CalcValue(QWidget* dlg, const QString& caption) {
    auto* g = MasterTest::Child<TExGrid>(dlg, "FCalcGrid");
    for (int r = 0; r < g->RowCount(); ++r)
        if (g->Cells(1, r) == caption) return g->Cells(2, r);
    return "(none)";
}

} // namespace

// Walks the new-employee editor from the main page to the salary page, saves, then checks the
// stored fields and the list row, and finally enters a time card for the new employee.
TEST_F(MasterTest, AnEmployeeAddedThroughTheEditorCanHaveHisTimeCardEntered) {
    const int department = AddDepartment("配送部");
    // A department added as deleted, which the combo box must leave out.
    AddDepartment("旧営業所", true);
    // The allowance's own amount is 10000, but the amount typed into its row (12000) is the one
    // that must be stored.
    const int allowance = AddItem("無事故手当", sikSupply, 10000, true);
    AddItem("食事代", sikDeduction, 3000);
    auto list = MakeList<TFormEmployeeList>();
    QStringList departments;
    WithEditor([&] { list->ActionAddEmployeeExecute(); },
               [&](QWidget* dlg) {
                   EXPECT_EQ(dlg->windowTitle(), "従業員の新規追加");
                   auto* combo = Child<QComboBox>(dlg, "ComboDepartment");
                   for (int i = 0; i < combo->count(); ++i)
                       departments << combo->itemText(i);
                   Type(dlg, "EBoxCode", "101");
                   Type(dlg, "EBoxName", "佐藤 健太");
                   Child<QRadioButton>(dlg, "RadioFemale")->setChecked(true);
                   Choose(dlg, "ComboDepartment", "配送部");
                   // Scheduled time is typed in hours: 7.5 hours is stored as 450 minutes.
                   Type(dlg, "EBoxRegularMinutes", "7.5");
                   Child<QTabWidget>(dlg, "PageMain")->setCurrentIndex(1);
                   Choose(dlg, "ComboBaseSalaryType", "日給");
                   // The thousands separator is accepted: "12,000" is stored as 12000.
                   Type(dlg, "EBoxPrice", "12,000");
                   Type(dlg, "EBoxResidentTax", "8500");
                   Type(dlg, "EBoxDependents", "2");
                   auto* g = Child<TExGrid>(dlg, "FSalaryItemGrid");
                   TypeInCell(g, 3, ItemRow(g, "無事故手当"), "12000", false, TCellEnd::Tab);
                   ClickOK(dlg);
               });
    // "(未指定)" leads the list, so an employee can be left without a department.
    EXPECT_EQ(departments, (QStringList{"(未指定)", "配送部"})) << "a deleted department is not offered";
    // The streamed message is evaluated only when the assertion fails, that is, only when Messages
    // holds at least one entry.
    ASSERT_TRUE(Messages.empty()) << Messages[0].toStdString();
    TEmployee e;
    // ID 1, because no employee existed before this one was saved.
    ASSERT_TRUE(Data.LoadEmployee(1, e));
    EXPECT_EQ(e.Code, "101");
    // The female radio button is stored as 1.
    EXPECT_EQ(e.FSexuality, 1);
    EXPECT_EQ(e.DepartmentID, department);
    EXPECT_EQ(e.RegularMinutes, 450);
    EXPECT_EQ(e.BaseSalaryType, bstDaily);
    EXPECT_EQ(e.DailySalary, 12000);
    // A daily salary leaves the monthly base salary at 0.
    EXPECT_EQ(e.BaseSalary, 0);
    EXPECT_EQ(e.ResidentTax, 8500);
    EXPECT_EQ(e.Dependents, 2);
    ASSERT_EQ(e.SalaryItems.size(), 1u);
    EXPECT_EQ(e.SalaryItems[0]->ID, allowance);
    EXPECT_EQ(e.SalaryItems[0]->Price, 12000);
    EXPECT_EQ(Row(list->Grid(), 1, 1, 6), (QStringList{"101", "佐藤 健太", "女", "在籍中", "配送部", ""}));

    // The new employee is in the day's time card list at once, and a card can be entered for him.
    std::unique_ptr<TFormTimeCardListByDate> cards(CreateForm<TFormTimeCardListByDate>());
    const TDateTime day = EncodeDate(2026, 4, 8);
    cards->SetDate(day);
    cards->RefreshData();
    // The new employee must have a row at once, from a plain refresh of the day's list.
    const int cardRow = RowOfEmployee(cards->Grid(), 1);
    ASSERT_GT(cardRow, 0);
    cards->Grid()->SetRow(cardRow);
    WithEditor([&] { cards->ActionEditExecute(); },
               [](QWidget* dlg) {
                   dlg->activateWindow();
                   EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
                   // Times are typed as hhmm digits, and each box is left with Tab so that its
                   // text is taken in before the next box is filled. "800" becomes 8:00, the start
                   // time checked below.
                   Type(dlg, "EBoxStartTime", "800");
                   QTest::keyClick(Child<QLineEdit>(dlg, "EBoxStartTime"), Qt::Key_Tab);
                   Type(dlg, "EBoxEndTime", "1700");
                   QTest::keyClick(Child<QLineEdit>(dlg, "EBoxEndTime"), Qt::Key_Tab);
                   ClickOK(dlg);
               });
    auto card = Data.LoadTimeCard(1, day);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->WorkTime.StartTime, day.AddHours(8));
    // The card takes its scheduled time (450 minutes) from the employee, not from a general
    // setting.
    EXPECT_EQ(card->RegularMinutes, 450) << "the employee's scheduled time";
}

// Every refusal shows exactly one message, keeps what was typed, and turns to the page holding the
// refused box. A refused amount in the item grid also keeps the editor open.
TEST_F(MasterTest, EmployeeEditorRefusesBadInputAndKeepsIt) {
    // This employee is given the code "001", so that typing it again for a new employee clashes.
    const int other = AddEmployee("山田太郎");
    TEmployee withCode;
    Data.LoadEmployee(other, withCode);
    withCode.Code = "001";
    Data.SaveEmployee(withCode);
    AddItem("管理職手当", sikSupply, 30000);
    auto list = MakeList<TFormEmployeeList>();
    struct TCase {
        const char* box;
        QString typed;
        QString message;
        // 0 is the main page and 1 the salary page.
        int page; // the page shown after the refusal
    };
    // The amounts cover a value below 0, one above 99,999,999 and a value that is not digits.
    // Dependents are refused at 100, and scheduled hours above 24 or not written as a number.
    const TCase cases[] = {
        {"EBoxName", "", "名前を入力してください", 0},
        {"EBoxCode", "001", "社員コード「001」は他の従業員に使われています", 0},
        {"EBoxPrice", "-1", "月給には0から99,999,999までの整数を入力してください", 1},
        {"EBoxPrice", "100000000", "月給には0から99,999,999までの整数を入力してください", 1},
        {"EBoxPrice", "25万", "月給には0から99,999,999までの整数を入力してください", 1},
        {"EBoxOverMinimum", "1.5", "固定残業には0から99,999,999までの整数を入力してください", 1},
        {"EBoxResidentTax", "abc", "住民税月額には0から99,999,999までの整数を入力してください", 1},
        {"EBoxResidentTaxForAdjust", "-300", "住民税調整月には0から99,999,999までの整数を入力してください", 1},
        {"EBoxDependents", "100", "扶養家族数には0から99までの整数を入力してください", 1},
        {"EBoxRegularMinutes", "25", "所定労働時間には0から24までの時間数を入力してください", 0},
        {"EBoxRegularMinutes", "七", "所定労働時間には0から24までの時間数を入力してください", 0},
    };
    QStringList kept;
    std::vector<int> pages;
    WithEditor([&] { list->ActionAddEmployeeExecute(); },
               [&](QWidget* dlg) {
                   // Makes every other box acceptable before a case: a name, a code no one uses,
                   // and empty number boxes. Each OK then yields one message only, so an empty
                   // number box is itself accepted.
                   const auto reset = [dlg] {
                       Child<QLineEdit>(dlg, "EBoxName")->setText("佐藤");
                       Child<QLineEdit>(dlg, "EBoxCode")->setText("002");
                       for (const char* box : {"EBoxPrice", "EBoxOverMinimum", "EBoxResidentTax",
                                               "EBoxResidentTaxForAdjust", "EBoxDependents", "EBoxRegularMinutes"})
                           Child<QLineEdit>(dlg, box)->clear();
                   };
                   for (const TCase& c : cases) {
                       reset();
                       Child<QLineEdit>(dlg, c.box)->setText(c.typed);
                       // Turns to the other page first, so that the page read after the refusal
                       // shows the editor turned to the refused box.
                       Child<QTabWidget>(dlg, "PageMain")->setCurrentIndex(c.page == 0 ? 1 : 0);
                       ClickOK(dlg);
                       kept << Child<QLineEdit>(dlg, c.box)->text();
                       pages.push_back(Child<QTabWidget>(dlg, "PageMain")->currentIndex());
                   }
                   reset();
                   Child<QTabWidget>(dlg, "PageMain")->setCurrentIndex(1);
                   // Row 1's amount is typed with a double click and Enter, so the refusal comes
                   // from the grid and not from a box.
                   TypeInCell(Child<TExGrid>(dlg, "FSalaryItemGrid"), 3, 1, "-5", true, TCellEnd::Enter);
                   ClickOK(dlg);
                   EXPECT_TRUE(dlg->isVisible());
                   ClickCancel(dlg);
               });
    // One message per case, plus the one for the grid amount.
    ASSERT_EQ(Messages.size(), std::size(cases) + 1);
    ASSERT_EQ(pages.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Messages[i], cases[i].message) << cases[i].box << " " << cases[i].typed.toStdString();
        EXPECT_EQ(kept[int(i)], cases[i].typed) << "what was typed stays";
        EXPECT_EQ(pages[i], cases[i].page) << "the refused input is shown";
    }
    EXPECT_EQ(Messages.back(), "「管理職手当」の金額には0から99,999,999までの整数を入力してください");
    // Only the employee added before the editor opened.
    EXPECT_EQ(Data.GetEmployeeCount(), 1) << "nothing was saved";
}

// What the clerk sees in the item grid on saving is what is stored: an amount typed into a row assigns it (by
// double click and Enter, by click, typing and Tab, or still being typed when Ctrl+Enter saves), ticking a row
// brings the item's own amount, unticking takes the amount away, and a reopened employee shows the same.
TEST_F(MasterTest, AmountsTypedIntoTheItemGridAreKept) {
    // The two insurance items have no amount of their own; the commute allowance brings 5000 when
    // ticked.
    const int health = AddItem("健康保険料", sikDeduction);
    const int pension = AddItem("厚生年金保険料", sikDeduction);
    const int commute = AddItem("通勤手当", sikSupply, 5000);
    auto list = MakeList<TFormEmployeeList>();
    QStringList shown;
    // Each row becomes "tick:amount" from columns 0 and 3, so a row can be compared as the clerk
    // sees it.
    auto gridTexts = [](TExGrid* g) {
        QStringList texts;
        for (int r = 1; r < g->RowCount(); ++r)
            texts << g->Cells(0, r) + ":" + g->Cells(3, r);
        return texts.join(" ");
    };
    WithEditor([&] { list->ActionAddEmployeeExecute(); },
               [&](QWidget* dlg) {
                   Type(dlg, "EBoxName", "佐藤");
                   Child<QTabWidget>(dlg, "PageMain")->setCurrentIndex(1);
                   Type(dlg, "EBoxPrice", "300000");
                   auto* g = Child<TExGrid>(dlg, "FSalaryItemGrid");
                   shown << gridTexts(g);
                   // The three rows are assigned in three ways: double click and Enter, click,
                   // typing and Tab, and a tick alone.
                   TypeInCell(g, 3, ItemRow(g, "健康保険料"), "14000", true, TCellEnd::Enter);
                   TypeInCell(g, 3, ItemRow(g, "厚生年金保険料"), "25620", false, TCellEnd::Tab);
                   ClickCell(g, 0, ItemRow(g, "通勤手当"));
                   shown << gridTexts(g);
                   ClickOK(dlg);
               });
    ASSERT_TRUE(Messages.empty()) << Messages[0].toStdString();
    EXPECT_EQ(shown[0], "0: 0: 0:") << "an unassigned row shows no amount";
    // Typing an amount ticks the row, and the ticked commute row shows its own 5000.
    EXPECT_EQ(shown[1], "1:14000 1:25620 1:5000");
    auto saved = Data.LoadEmployee(1);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->SalaryItems.size(), 3u);
    EXPECT_EQ(FindByID(saved->SalaryItems, health)->Price, 14000);
    EXPECT_EQ(FindByID(saved->SalaryItems, pension)->Price, 25620);
    EXPECT_EQ(FindByID(saved->SalaryItems, commute)->Price, 5000);

    shown.clear();
    list->Grid()->SetRow(1);
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   Child<QTabWidget>(dlg, "PageMain")->setCurrentIndex(1);
                   auto* g = Child<TExGrid>(dlg, "FSalaryItemGrid");
                   shown << gridTexts(g);
                   ClickCell(g, 0, ItemRow(g, "通勤手当"));
                   shown << gridTexts(g);
                   // Left open (TCellEnd::None) so that Ctrl+Return saves while the cell is still
                   // being typed in. The Cancel that follows only runs if the save did not close
                   // the editor, so WithEditor always returns.
                   TypeInCell(g, 3, ItemRow(g, "厚生年金保険料"), "26000", true, TCellEnd::None);
                   QTest::keyClick(KeyTarget(g), Qt::Key_Return, Qt::ControlModifier);
                   if (dlg->isVisible()) ClickCancel(dlg);
               });
    ASSERT_TRUE(Messages.empty()) << Messages[0].toStdString();
    EXPECT_EQ(shown[0], "1:14000 1:25620 1:5000") << "reopened as saved";
    EXPECT_EQ(shown[1], "1:14000 1:25620 0:") << "unticking takes the amount away";
    saved = Data.LoadEmployee(1);
    // The unticked commute allowance is gone; the other two remain.
    ASSERT_EQ(saved->SalaryItems.size(), 2u);
    EXPECT_EQ(FindByID(saved->SalaryItems, pension)->Price, 26000) << "the cell still being typed in was saved";
    EXPECT_EQ(FindByID(saved->SalaryItems, commute), nullptr);
}

// A new employee's first grade of social insurance is proposed from the pay typed on the salary page, follows a
// change of it, and leaves a remuneration the clerk typed alone.
TEST_F(MasterTest, TheFirstGradeIsProposedFromThePayAsTyped) {
    // Ticked below, so that the proposed remuneration is pay plus commute (250,000 + 5,000 =
    // 255,000).
    AddItem("通勤手当", sikSupply, 5000);
    auto list = MakeList<TFormEmployeeList>();
    QStringList proposed;
    WithEditor([&] { list->ActionAddEmployeeExecute(); },
               [&](QWidget* dlg) {
                   dlg->activateWindow();
                   ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
                   auto* pages = Child<QTabWidget>(dlg, "PageMain");
                   auto* insurance = Child<QWidget>(dlg, "SheetInsurance");
                   // Turns to the insurance sheet and records remuneration, first grade month and
                   // health standard as one string. Turning to the sheet is part of the check,
                   // since the values must be there when it is shown.
                   auto shown = [&] {
                       pages->setCurrentWidget(insurance);
                       proposed << Child<QLineEdit>(dlg, "EBoxRemuneration")->text() + " " +
                                       Child<QLineEdit>(dlg, "EBoxGradeFrom")->text() + " " +
                                       Child<QLineEdit>(dlg, "EBoxHealthStandard")->text();
                   };
                   Type(dlg, "EBoxName", "佐藤");
                   // The enter date gives the first grade's month: 2026/12.
                   Type(dlg, "EBoxEnterDate", "2026/12/01");
                   // Before any pay is typed, all three are empty: "  ".
                   shown();
                   pages->setCurrentIndex(1);
                   Type(dlg, "EBoxPrice", "250000");
                   auto* g = Child<TExGrid>(dlg, "FSalaryItemGrid");
                   ClickCell(g, 0, ItemRow(g, "通勤手当"));
                   shown();
                   pages->setCurrentIndex(1);
                   // A changed pay is followed: 300,000 + 5,000 = 305,000 with a standard of
                   // 300,000.
                   Type(dlg, "EBoxPrice", "300,000");
                   shown();
                   // Remuneration typed by the clerk is kept as typed ("320000", no separator)
                   // even after the pay changes to 200,000. Only its standard (320,000) is shown.
                   Type(dlg, "EBoxRemuneration", "320000");
                   QTest::keyClick(Child<QLineEdit>(dlg, "EBoxRemuneration"), Qt::Key_Return);
                   pages->setCurrentIndex(1);
                   Type(dlg, "EBoxPrice", "200000");
                   shown();
                   Type(dlg, "EBoxBirthDate", "1990/01/01");
                   Child<QPushButton>(dlg, "ButtonSetGrade")->click();
                   ClickOK(dlg);
               });
    ASSERT_TRUE(Messages.empty()) << Messages[0].toStdString();
    EXPECT_EQ(proposed, (QStringList{"  ", "255,000 2026/12 260,000", "305,000 2026/12 300,000",
                                     "320000 2026/12 320,000"}));
    const auto saved = Data.LoadEmployee(1);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->Insurance.Grades.size(), 1u);
    // One acquisition grade from 2026/12 with remuneration and standard both 320,000.
    EXPECT_EQ(saved->Insurance.Grades[0], (TInsuranceGrade{202612, 320000, 320000, grAcquisition}));
}

TEST_F(MasterTest, PaymentAndDeductionLinesAreLimitedToTwenty) {
    // Items 1 to 17 fill the grid's first rows, so assigning "the first n rows" below assigns
    // these.
    for (int i = 1; i <= 17; ++i)
        AddItem("手当" + std::to_string(i), sikSupply, 1000);
    const int extra = AddItem("手当18", sikSupply, 1000);
    // A commission item with no amount of its own.
    const int commission = AddItem("歩合給", sikSupply, 0, false, true);
    const int employee = AddEmployee("山田太郎");
    auto list = MakeList<TFormEmployeeList>();
    // The cases show 17 payment lines as the most accepted. Fixed overtime takes one of them (17
    // plus it is refused), and the commission item takes two: 15 + 2 is accepted, 16 + 2 is
    // refused.
    struct {
        const char* name;
        int items; // the first ones assigned
        bool commission;
        QString overMinimum;
        bool accepted;
    } cases[] = {
        {"17 payments", 17, false, "", true},
        {"18 payments", 18, false, "", false},
        {"17 with fixed overtime", 17, false, "20000", false},
        {"16 and a commission item", 16, true, "", false},
        {"15 and a commission item", 15, true, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        list->Grid()->SetRow(1);
        WithEditor([&] { list->ActionEditEmployeeExecute(); },
                   [&](QWidget* dlg) {
                       auto* editor = static_cast<TEmployeeEditor*>(dlg);
                       auto* g = editor->FSalaryItemGrid;
                       // Every tick is cleared directly in column 0 first, so each case starts
                       // from no items whatever the previous case saved.
                       for (int r = 1; r < g->RowCount(); ++r)
                           g->SetCells(0, r, "0");
                       for (int r = 1; r <= c.items; ++r)
                           editor->ToggleSalaryItem(r);
                       if (c.commission) editor->ToggleSalaryItem(ItemRow(g, "歩合給"));
                       Child<QLineEdit>(dlg, "EBoxOverMinimum")->setText(c.overMinimum);
                       ClickOK(dlg);
                       // A refused save leaves the editor open; Cancel then closes it, so
                       // WithEditor returns in every case.
                       if (dlg->isVisible()) ClickCancel(dlg);
                   });
        if (c.accepted)
            EXPECT_TRUE(Messages.empty());
        else
            EXPECT_EQ(Messages, std::vector<QString>{"選択された支給項目が多すぎます"});
    }
    const auto saved = Data.LoadEmployee(employee);
    // Item 18 is never saved, because only the 18-payment case assigns it and that case is
    // refused.
    EXPECT_EQ(saved->SalaryItems.size(), 16u) << "the last accepted case: 15 items and the commission item";
    EXPECT_NE(FindByID(saved->SalaryItems, commission), nullptr);
    EXPECT_EQ(FindByID(saved->SalaryItems, extra), nullptr);
}

TEST_F(MasterTest, LookingAtThePaidLeaveKeepsItsGrantDate) {
    TEmployee e;
    e.Name = "山田太郎";
    e.MaxPaidHoliday = 10;
    e.MaxPaidHolidayAt = EncodeDate(2025, 4, 1);
    ASSERT_GT(Data.SaveEmployee(e), 0);
    // A paid holiday before the grant date does not reduce the grant: only the three April days
    // count, 10 - 3 = 7 left.
    AddDayOff(e.ID, EncodeDate(2025, 3, 31), bkPaidHoliday); // before the grant: not counted
    for (int day : {7, 8, 9})
        AddDayOff(e.ID, EncodeDate(2025, 4, day), bkPaidHoliday);
    auto list = MakeList<TFormEmployeeList>();
    list->Grid()->SetRow(1);
    QString at, info, pickedDate, pickedCount;
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   at = Child<QLabel>(dlg, "LabelMaxPaidHolidayAt")->text();
                   info = Child<QLabel>(dlg, "LabelPaidHolidayInfo")->text();
                   // Runs inside the paid leave dialog opened by the button below. It reads the
                   // grant date and count that dialog was opened with and accepts them unchanged.
                   TModalSteps paid({[&](QWidget* editor) {
                       pickedDate = Child<QDateEdit>(editor, "DBoxDate")->date().toString("yyyy-MM-dd");
                       pickedCount = Child<QLineEdit>(editor, "EBoxCount")->text();
                       ClickOK(editor);
                   }});
                   Child<QPushButton>(dlg, "ButtonPaidHoliday")->click();
                   // The label is read again after the dialog closes; it must still show the same
                   // 3 days and 7 days.
                   info += " / " + Child<QLabel>(dlg, "LabelPaidHolidayInfo")->text();
                   ClickOK(dlg);
               });
    EXPECT_EQ(at, "2025年4月1日時点");
    EXPECT_EQ(pickedDate, "2025-04-01");
    EXPECT_EQ(pickedCount, "10");
    EXPECT_EQ(info, "3日消化済み ( 残り7日 ) / 3日消化済み ( 残り7日 )");
    const auto saved = Data.LoadEmployee(e.ID);
    EXPECT_EQ(saved->MaxPaidHolidayAt, EncodeDate(2025, 4, 1));
    EXPECT_EQ(saved->MaxPaidHoliday, 10);
}

// Changes the name, the base salary and an item tick, then leaves with Escape. The stored employee
// must match, field for field, the snapshot taken before the editor opened.
TEST_F(MasterTest, EditAndCancelLeavesTheEmployeeAsItWas) {
    AddItem("通勤手当", sikSupply, 5000);
    TEmployee e;
    e.Name = "山田太郎";
    e.BaseSalary = 250000;
    e.SalaryItems.push_back(Data.LoadSalaryItem(1));
    e.SalaryItems[0]->Price = 8000;
    ASSERT_GT(Data.SaveEmployee(e), 0);
    // Information() gives the whole stored employee as one string, so any changed field makes the
    // comparison below fail.
    const std::string before = Data.LoadEmployee(e.ID)->Information();
    auto list = MakeList<TFormEmployeeList>();
    list->Grid()->SetRow(1);
    QString shownAmount;
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   auto* g = Child<TExGrid>(dlg, "FSalaryItemGrid");
                   // Row 1 is the commute allowance, whose master amount is 5000 while this
                   // employee's own amount is 8000.
                   shownAmount = g->Cells(3, 1);
                   Type(dlg, "EBoxName", "変更");
                   Type(dlg, "EBoxPrice", "1");
                   static_cast<TEmployeeEditor*>(dlg)->ToggleSalaryItem(1);
                   QTest::keyClick(dlg, Qt::Key_Escape);
               });
    EXPECT_EQ(shownAmount, "8000") << "the employee's own amount, not the master's";
    EXPECT_EQ(Data.LoadEmployee(e.ID)->Information(), before);
    EXPECT_EQ(list->Grid()->Cells(2, 1), "山田太郎");
}

TEST_F(MasterTest, EmployeeListColumnsAndRetirement) {
    AddEmployee("山田太郎");
    auto list = MakeList<TFormEmployeeList>();
    TExGrid* g = list->Grid();
    // Seven columns without the service account; the link column is added only once an account is
    // set.
    EXPECT_EQ(g->ColCount(), 7) << "no link column while the service account is empty";
    EXPECT_LE(g->ColWidths(1), 0) << "no code column while nobody has a code";

    // Setting the account and saving a linked employee with a code brings both the link column and
    // the code column.
    Local->Write(LocalKeys::Taldor::Account, "orvane");
    TEmployee linked;
    linked.Name = "佐藤花子";
    linked.Code = "002";
    linked.DriverID = 12;
    linked.DriverName = "SATO";
    ASSERT_GT(Data.SaveEmployee(linked), 0);
    list->RefreshData();
    EXPECT_EQ(g->ColCount(), 8);
    EXPECT_GT(g->ColWidths(1), 0);
    const int row = list->RowOfRecord(linked.ID);
    // The driver's ID is padded to four places inside the brackets, followed by the driver's name.
    EXPECT_EQ(g->Cells(7, row), "[  12] SATO");

    // Retirement marks the employee deleted: still listed, in silver. It wants a leave date, and a leave date
    // that has passed makes the state 退職 by itself.
    g->SetRow(list->RowOfRecord(1));
    bool linkPage = false;
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   // The link page (index 2) is shown because the service account is now set.
                   linkPage = Child<QTabWidget>(dlg, "PageMain")->isTabVisible(2);
                   // The first OK is refused: 退職 without a leave date.
                   Choose(dlg, "ComboState", "退職");
                   ClickOK(dlg); // refused: no leave date
                   // The state is put back to 在籍中, yet the saved employee is still retired,
                   // because the past leave date sets the state by itself.
                   Choose(dlg, "ComboState", "在籍中");
                   Type(dlg, "EBoxLeaveDate", "2025/03/31");
                   ClickOK(dlg);
               });
    EXPECT_TRUE(linkPage);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), "退職した従業員の退職日を入力してください");
    EXPECT_TRUE(Data.LoadEmployee(1)->Deleted);
    EXPECT_EQ(Data.LoadEmployee(1)->LeaveDate, EncodeDate(2025, 3, 31));
    const int retired = list->RowOfRecord(1);
    // The retired employee stays in the list, in column 4 as 退職.
    EXPECT_EQ(g->Cells(4, retired), "退職");
    g->SetRow(list->RowOfRecord(linked.ID));
    EXPECT_EQ(g->CellParam(2, retired).TextColor, QColor(0xC0, 0xC0, 0xC0));
}

// A leave date typed before days that have cards says how many and which days stay paid; いいえ keeps the editor
// open with nothing saved, はい saves. A leave date after the last card asks nothing.
TEST_F(MasterTest, ALeaveDateBeforeCardsAsksFirst) {
    const int id = AddEmployee("山田花子");
    // Cards on March 9, 10 and 11.
    for (int d = 9; d <= 11; ++d)
        AddCard(id, EncodeDate(2025, 3, d), 0, 900, 0, 1800);
    auto list = MakeList<TFormEmployeeList>();
    struct Case {
        const char* leave;
        bool answer;
        bool asked;
        bool saved;
    } cases[] = {{"2025/03/09", false, true, false}, {"2025/03/09", true, true, true}, {"2025/03/11", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        Questions.clear();
        Answer = c.answer;
        list->Grid()->SetRow(list->RowOfRecord(id));
        bool stayedOpen = false;
        WithEditor([&] { list->ActionEditEmployeeExecute(); },
                   [&](QWidget* dlg) {
                       Type(dlg, "EBoxLeaveDate", c.leave);
                       ClickOK(dlg);
                       stayedOpen = dlg->isVisible();
                       // After いいえ the editor is still open. The leave date is cleared, the state
                       // put back to 在籍中 and はい set, so that this second OK closes the editor
                       // while saving no leave date and asking nothing more.
                       if (stayedOpen) {
                           Answer = true;
                           Type(dlg, "EBoxLeaveDate", "");
                           Choose(dlg, "ComboState", "在籍中");
                           ClickOK(dlg);
                       }
                   });
        if (c.asked) {
            // One question only: the second OK in the いいえ case must not ask again.
            ASSERT_EQ(Questions.size(), 1u);
            EXPECT_TRUE(Questions[0].startsWith("退職日（" + QString(c.leave) + "）より後の日付に勤怠が2件あります（"
                                                "2025/03/10〜2025/03/11）。"))
                << Questions[0].toStdString();
        } else {
            EXPECT_TRUE(Questions.empty());
        }
        EXPECT_EQ(stayedOpen, !c.saved);
        // A day number above 1 stands for a stored leave date; in the いいえ case the editor closed
        // with the date cleared.
        EXPECT_EQ(Data.LoadEmployee(id)->LeaveDate.DayNumber() > 1, c.saved);
        // Neither answer deletes cards; the card on the 11th remains in every case.
        EXPECT_EQ(Data.LoadTimeCard(id, EncodeDate(2025, 3, 11)) != nullptr, true) << "the cards stay";
    }
}

TEST_F(MasterTest, EmployeeOrderPersists) {
    for (const char* name : {"一郎", "二郎", "三郎"})
        AddEmployee(name);
    auto list = MakeList<TFormEmployeeList>();
    list->Grid()->SetRow(1);
    // An argument of -1 moves the current row up, which the first row cannot do, and 1 moves it
    // down, as the stored order below shows.
    list->ActionUpExecute(-1);
    EXPECT_EQ(list->Grid()->Cells(2, 1), "一郎") << "the first row does not move up";
    list->ActionUpExecute(1);
    TEmployeeList stored;
    Data.LoadEmployees(stored);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0]->Name, "二郎");
    EXPECT_EQ(stored[1]->Name, "一郎");
    // SortIndex counts from 0, so the third employee is at 2; the check shows positions are
    // written for employees that did not move as well.
    EXPECT_EQ(stored[2]->SortIndex, 2) << "every employee's position is written";
}

// ---------------------------------------------------------------------------------------------
// Hourly rate

TEST(HourlyRate, MonthlyAmountsAndRates) {
    // 2025/12/21 to 2026/12/20 is 365 days. The expected 173.8 standard hours equals 365 × 40 ÷ 7
    // ÷ 12 ≈ 173.81.
    const TDateTime start = EncodeDate(2025, 12, 21), end = EncodeDate(2026, 12, 20);
    struct {
        const char* name;
        TBaseSalaryType type;
        long long amount, additions;
        int typedMinutes;
        int monthlyMinutes;
        long long monthlyAmount;
        std::optional<long long> unitRate;
        long long standardRate;
    } cases[] = {
        // 240 days of 480 minutes: 9,600 minutes (160 hours) a month.
        {"monthly", bstBase, 200000, 0, 0, 9600, 200000, 1250, 1151},
        {"monthly with additions", bstBase, 200000, 40000, 480, 9600, 200000, 1500, 1381},
        {"daily", bstDaily, 10000, 0, 0, 9600, 200000, 1250, 1151},
        {"hourly", bstPart, 1100, 0, 0, 9600, 176000, 1100, 1013},
        // 7.5 hours a day instead of the rule set's 8.
        {"own scheduled time", bstPart, 1100, 0, 450, 9000, 165000, 1100, 949},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THourlyRateInput in;
        in.Start = start;
        in.End = end;
        in.WorkDays = 240;
        // 240 days of the rule set's 480 minutes. A typed daily time replaces the 480 per day, as
        // the last case shows.
        in.ScheduledMinutes = 240 * 480;
        in.TypedDailyMinutes = c.typedMinutes;
        in.SettingDailyMinutes = 480;
        in.SalaryType = c.type;
        in.Amount = c.amount;
        in.Additions = c.additions;
        const THourlyRate r = CalcHourlyRate(in);
        EXPECT_EQ(r.Days, 365);
        EXPECT_DOUBLE_EQ(r.StandardHours, 173.8);
        EXPECT_EQ(r.MonthlyMinutes, c.monthlyMinutes);
        EXPECT_EQ(r.MonthlyAmount, c.monthlyAmount);
        EXPECT_EQ(r.UnitRate, c.unitRate);
        EXPECT_EQ(r.StandardRate, c.standardRate);
    }
    // Only the period and an amount are set: no work days and no scheduled minutes.
    THourlyRateInput none;
    none.Start = start;
    none.End = end;
    none.Amount = 200000;
    EXPECT_FALSE(CalcHourlyRate(none).UnitRate) << "no scheduled time: no unit rate";
}

TEST_F(MasterTest, EditorShowsTheHourlyRateOfTheChosenYear) {
    TEmployee e;
    e.Name = "山田太郎";
    e.BaseSalary = 200000;
    ASSERT_GT(Data.SaveEmployee(e), 0);
    AddItem("職能手当", sikSupply, 20000, true);
    auto list = MakeList<TFormEmployeeList>();
    list->Grid()->SetRow(1);
    QString before, after, hours, start;
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   auto* years = Child<QComboBox>(dlg, "ComboYear");
                   // The year is chosen by its item data, not its text.
                   years->setCurrentIndex(years->findData(2026));
                   start = CalcValue(dlg, "開始日");
                   // 200,000 ÷ 173.8 ≈ 1,150.7, shown as 1,151, the same as the monthly hourly
                   // rate case.
                   before = CalcValue(dlg, "法定標準単価(※)");
                   auto* editor = static_cast<TEmployeeEditor*>(dlg);
                   editor->ToggleSalaryItem(ItemRow(editor->FSalaryItemGrid, "職能手当"));
                   // Ticking the 20,000 allowance adds it to the amount the rate is taken from:
                   // 220,000 ÷ 173.8 ≈ 1,265.8, shown as 1,266.
                   after = CalcValue(dlg, "追加支給額(+)") + " " + CalcValue(dlg, "法定標準単価(※)");
                   hours = CalcValue(dlg, "月平均所定労働時間");
                   // The monthly hours follow the typed scheduled time while the editor is still
                   // open, with no save.
                   Type(dlg, "EBoxRegularMinutes", "7.5");
                   hours += " " + CalcValue(dlg, "月平均所定労働時間");
                   ClickCancel(dlg);
               });
    EXPECT_EQ(start, "2025/12/21") << "the pay period closing on the 20th";
    EXPECT_EQ(before, "1,151");
    EXPECT_EQ(after, "20,000 1,266");
    // 312 work days (every day but the 53 Sundays) of 8 hours, then of 7.5 hours.
    EXPECT_EQ(hours, "208:00 195:00");
}

// Records the focus before each Enter and the focus after each Shift+Enter. Enter must follow the
// page's reading order and Shift+Enter must go back, starting from the memo box, so the memo
// itself is not recorded in that list.
TEST_F(MasterTest, EnterMovesThroughTheEditorInReadingOrder) {
    auto list = MakeList<TFormEmployeeList>();
    QStringList order, back, pay;
    WithEditor([&] { list->ActionAddEmployeeExecute(); },
               [&](QWidget* dlg) {
                   dlg->activateWindow();
                   EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
                   Child<QLineEdit>(dlg, "EBoxCode")->setFocus();
                   // Eleven Enters from the code box, each recorded before it is pressed.
                   for (int i = 0; i < 11; ++i) {
                       order << QApplication::focusWidget()->objectName();
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                   }
                   order << QApplication::focusWidget()->objectName(); // a button: Enter would press it
                   Child<QLineEdit>(dlg, "EBoxMemo")->setFocus();
                   for (int i = 0; i < 3; ++i) {
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
                       back << QApplication::focusWidget()->objectName();
                   }
                   // The pay page.
                   Child<QTabWidget>(dlg, "PageMain")->setCurrentIndex(1);
                   Child<QComboBox>(dlg, "ComboBaseSalaryType")->setFocus();
                   // Eight Enters on the pay page. The ninth entry is the grid, where Enter is not
                   // pressed.
                   for (int i = 0; i < 8; ++i) {
                       pay << QApplication::focusWidget()->objectName();
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                   }
                   pay << QApplication::focusWidget()->objectName();
                   // Ctrl+Tab from the combo box goes on to the next shown page (the link page is hidden while
                   // the program is not linked, so the labour page) and its first input.
                   QTest::keyClick(Child<QComboBox>(dlg, "ComboBaseSalaryType"), Qt::Key_Tab, Qt::ControlModifier);
                   QApplication::processEvents();
                   // The page index and the focused input after Ctrl+Tab: page 3 and its first
                   // check box.
                   pay << QString::number(Child<QTabWidget>(dlg, "PageMain")->currentIndex())
                       << QApplication::focusWidget()->objectName();
                   ClickCancel(dlg);
               });
    EXPECT_EQ(order.join(" ").toStdString(), "EBoxCode EBoxName RadioMale ComboDepartment ComboState "
                                             "EBoxEnterDate EBoxLeaveDate EBoxRegularMinutes EBoxScheduledStart "
                                             "EBoxScheduledEnd EBoxMemo ButtonPaidHoliday");
    EXPECT_EQ(back.join(" ").toStdString(), "EBoxScheduledEnd EBoxScheduledStart EBoxRegularMinutes");
    EXPECT_EQ(pay.join(" ").toStdString(), "ComboBaseSalaryType EBoxPrice EBoxOverMinimum EBoxResidentTax "
                                           "EBoxResidentTaxForAdjust EBoxDependents CBoxHasSpouse "
                                           "CBoxEnabledEmploymentInsurance FSalaryItemGrid 3 CBoxIsDriver");
    // Only Cancel was used, so nothing is saved.
    EXPECT_EQ(Data.GetEmployeeCount(), 0);
}

// A box that takes no typing looks so, and what is typed after a click into it reaches no other input: the code
// stays as it was, and キャンセル asks nothing when nothing was changed.
TEST_F(MasterTest, KeysTypedIntoTheLeaveDaysBoxReachNoOtherInput) {
    TEmployee e;
    e.Name = "山田太郎";
    e.Code = "7";
    e.MaxPaidHoliday = 10;
    e.MaxPaidHolidayAt = EncodeDate(2025, 4, 1);
    e.BaseSalary = 250000;
    ASSERT_GT(Data.SaveEmployee(e), 0);
    auto list = MakeList<TFormEmployeeList>();
    list->Grid()->SetRow(1);
    // The first pass only opens the editor and leaves, giving the values to compare with. The
    // second clicks into the leave days box and types "10" there.
    for (bool typing : {false, true}) {
        QString code, days;
        bool looksReadOnly = false;
        Questions.clear();
        WithEditor([&] { list->ActionEditEmployeeExecute(); },
                   [&](QWidget* dlg) {
                       dlg->activateWindow();
                       EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
                       // Waits briefly, running events, after the window becomes active and before
                       // the box is read.
                       QTest::qWait(20);
                       auto* box = Child<QLineEdit>(dlg, "EBoxMaxPaidHoliday");
                       // The box counts as looking read-only when its base colour equals the
                       // window colour.
                       looksReadOnly = box->palette().color(QPalette::Base) == box->palette().color(QPalette::Window);
                       if (typing) {
                           QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
                           // Keys go to whatever has focus after the click, so typing that reached
                           // another input would show up in the code or the days read below.
                           QTest::keyClicks(QApplication::focusWidget(), "10");
                       }
                       code = Child<QLineEdit>(dlg, "EBoxCode")->text();
                       days = box->text();
                       ClickCancel(dlg);
                   });
        EXPECT_TRUE(looksReadOnly);
        EXPECT_EQ(code, "7") << typing;
        EXPECT_EQ(days, "10") << typing;
        // Any question Cancel asked is printed with the failure.
        EXPECT_TRUE(Questions.empty()) << typing << ": " << (Questions.empty() ? "" : Questions[0].toStdString());
    }
    EXPECT_EQ(Data.LoadEmployee(e.ID)->Code, "7");
}

// Looking at every page of an employee and leaving with キャンセル asks nothing: showing a page changes no input.
TEST_F(MasterTest, LookingAtEveryPageAndCancellingAsksNothing) {
    AddItem("通勤手当", sikSupply, 5000);
    TEmployee e;
    e.Code = "A01";
    e.Name = "山田太郎";
    e.BaseSalary = 300000;
    e.EnterDate = EncodeDate(2020, 4, 1);
    e.SalaryItems.push_back(Data.LoadSalaryItem(1));
    e.SalaryItems[0]->Price = 10000;
    ASSERT_GT(Data.SaveEmployee(e), 0);
    auto list = MakeList<TFormEmployeeList>();
    list->Grid()->SetRow(1);
    Questions.clear();
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   auto* pages = Child<QTabWidget>(dlg, "PageMain");
                   // Each tab is clicked on the tab bar itself, as a clerk does, and events are
                   // run after it. A page shown this way then gets the chance to change an input.
                   for (int i = 0; i < pages->count(); ++i) {
                       QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                                         pages->tabBar()->tabRect(i).center());
                       QApplication::processEvents();
                   }
                   ClickCancel(dlg);
                   // A second Cancel only runs if the first left the editor open, so WithEditor
                   // returns either way.
                   if (dlg->isVisible()) ClickCancel(dlg);
               });
    EXPECT_TRUE(Questions.empty()) << (Questions.empty() ? "" : Questions.front().toStdString());

    // An amount typed into the item grid is a change: leaving asks, and いいえ keeps the stored amount.
    list->Grid()->SetRow(1);
    WithEditor([&] { list->ActionEditEmployeeExecute(); },
               [&](QWidget* dlg) {
                   Child<QTabWidget>(dlg, "PageMain")->setCurrentIndex(1);
                   auto* g = Child<TExGrid>(dlg, "FSalaryItemGrid");
                   // 12000 replaces the employee's stored 10000 in the grid only.
                   TypeInCell(g, 3, ItemRow(g, "通勤手当"), "12000", true, TCellEnd::Enter);
                   ClickCancel(dlg);
                   if (dlg->isVisible()) ClickCancel(dlg);
               });
    // Exactly one question. Once it is answered, the second Cancel either does not run or asks
    // nothing.
    EXPECT_EQ(Questions, std::vector<QString>{"変更を保存しますか？"});
    EXPECT_EQ(Data.LoadEmployee(e.ID)->SalaryItems.at(0)->Price, 10000);
}
