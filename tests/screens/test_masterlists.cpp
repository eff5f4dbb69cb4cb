// The department and salary item lists with their editors, driven as a user would: add, edit, cancel, delete
// (the flag), reorder, a failed save, and the salary item editor's kind, commission and amount rules.
#include <QAction>
#include <QRadioButton>

#include "masterfixture.h"
#include "screens/master/departmentlist.h"
#include "screens/master/salaryitemlist.h"

namespace {

// The editor's name (and memo) typed, then OK.
std::function<void(QWidget*)> TypeName(const QString& name, const QString& memo = {}) {
    return [=](QWidget* dlg) {
        MasterTest::Type(dlg, "EBoxName", name);
        if (!memo.isEmpty()) MasterTest::Type(dlg, "EBoxMemo", memo);
        MasterTest::ClickOK(dlg);
    };
}

// Collects column 2 (the 名称 column, as the header row checked below shows) from row 1 to the last
// row, skipping header row 0; an empty list yields one empty string for its placeholder row.
QStringList Names(const TExGrid* g) {
    QStringList names;
    for (int r = 1; r < g->RowCount(); ++r)
        names << g->Cells(2, r);
    return names;
}

// The text colour that rows flagged as deleted must show; the delete step below compares cell
// colours against it.
const QColor Silver(0xC0, 0xC0, 0xC0);

} // namespace

TEST_F(MasterTest, DepartmentsAreAddedEditedDeletedByFlagAndReordered) {
    auto list = MakeList<TFormDepartmentList>();
    TExGrid* g = list->Grid();
    // Two rows are the header plus the placeholder row; RecordOfRow then gives nullptr for that
    // placeholder.
    ASSERT_EQ(g->RowCount(), 2) << "an empty list keeps one empty row";
    EXPECT_EQ(list->RecordOfRow(1), nullptr);
    EXPECT_EQ(Row(g, 0, 1, 4), (QStringList{"ID", "名称", "状態", "備考"}));

    QString title;
    WithEditor([&] { list->ActionAddExecute(); },
               [&](QWidget* dlg) {
                   title = dlg->windowTitle();
                   TypeName("配送部", "大型車両")(dlg);
               });
    EXPECT_EQ(title, "新規部署追加");
    WithEditor([&] { list->ActionAddExecute(); }, TypeName("総務部"));
    // Row(g, 1, 1, 4) reads columns 1 to 4 of row 1, the same span as the header row checked
    // above.
    EXPECT_EQ(Row(g, 1, 1, 4), (QStringList{"1", "配送部", "有効", "大型車両"})) << "the first department gets ID 1";
    EXPECT_EQ(Names(g), (QStringList{"配送部", "総務部"}));

    // Moving the last row down changes nothing; moving it up writes the order of the whole list.
    g->SetRow(2);
    // An argument of 1 moves the selected row down and -1 moves it up; row 2 is the last of two
    // rows, so the move down is a no-op.
    list->ActionUpExecute(1);
    EXPECT_EQ(Names(g), (QStringList{"配送部", "総務部"}));
    list->ActionUpExecute(-1);
    EXPECT_EQ(Names(g), (QStringList{"総務部", "配送部"}));
    // The selection follows the moved row from row 2 up to row 1.
    EXPECT_EQ(g->Row(), 1) << "the selection moves with the row";
    // An edit right after the move keeps the order the move wrote.
    g->SetRow(2);
    WithEditor([&] { list->ActionEditExecute(); },
               [&](QWidget* dlg) {
                   title = dlg->windowTitle();
                   TypeName("第一配送部")(dlg);
               });
    EXPECT_EQ(title, "配送部の編集");
    // Reloading from the store shows the edit saved the order the move wrote, not just the grid's
    // view of it.
    list->RefreshData();
    EXPECT_EQ(Names(g), (QStringList{"総務部", "第一配送部"}));
    // A new department (sort index -1) comes first until the list is reordered.
    WithEditor([&] { list->ActionAddExecute(); }, TypeName("経理部"));
    // 経理部 lands on row 1, so row 2 is 総務部 for the cancel and delete steps that follow.
    EXPECT_EQ(Names(g), (QStringList{"経理部", "総務部", "第一配送部"}));

    // Edit and cancel asks first; いいえ changes nothing.
    g->SetRow(2);
    WithEditor([&] { list->ActionEditExecute(); },
               [](QWidget* dlg) {
                   Type(dlg, "EBoxName", "変更");
                   ClickCancel(dlg);
               });
    EXPECT_EQ(g->Cells(2, 2), "総務部");
    EXPECT_EQ(Data.LoadDepartment(2)->Name, "総務部");
    // Exactly one question: cancelling after typing asks whether to save before closing.
    EXPECT_EQ(Questions, std::vector<QString>{"変更を保存しますか？"});
    Questions.clear();

    // Deleting asks first; Cancel keeps the department, Yes only flags it and the row stays, in silver.
    Answer = false;
    list->ActionDelExecute();
    EXPECT_FALSE(Data.LoadDepartment(2)->Deleted);
    Answer = true;
    list->ActionDelExecute();
    // Questions was cleared after the cancel check, so the two entries are the two delete
    // questions.
    ASSERT_EQ(Questions.size(), 2u);
    EXPECT_EQ(Questions.back(), "「総務部」を削除します。\r\nよろしいですか？");
    EXPECT_TRUE(Data.LoadDepartment(2)->Deleted);
    EXPECT_EQ(Row(g, 2, 2, 3), (QStringList{"総務部", "削除済"}));
    // Moving the selection to row 1 lets the colour of row 2 be read as an unselected row.
    g->SetRow(1);
    EXPECT_EQ(g->CellParam(2, 2).TextColor, Silver);
    // Row 1 is not silver, so the colour belongs to the flagged row alone.
    EXPECT_NE(g->CellParam(2, 1).TextColor, Silver);

    // Checking 有効 again restores it.
    g->SetRow(2);
    WithEditor([&] { list->ActionEditExecute(); },
               [](QWidget* dlg) {
                   // A flagged department opens with 有効 unchecked, and checking it clears the flag
                   // on save.
                   EXPECT_FALSE(Child<QCheckBox>(dlg, "CBoxEnabled")->isChecked());
                   Child<QCheckBox>(dlg, "CBoxEnabled")->setChecked(true);
                   ClickOK(dlg);
               });
    EXPECT_FALSE(Data.LoadDepartment(2)->Deleted);
    EXPECT_EQ(g->Cells(3, 2), "有効");
}

TEST_F(MasterTest, AnEmptyNameIsRefusedAndTheTypedMemoKept) {
    auto list = MakeList<TFormDepartmentList>();
    QString memo;
    WithEditor([&] { list->ActionAddExecute(); },
               [&](QWidget* dlg) {
                   Type(dlg, "EBoxMemo", "メモ");
                   ClickOK(dlg);
                   // The memo is read after the refused OK and before Cancel, so it shows the
                   // typed text survived the refusal.
                   memo = Child<QLineEdit>(dlg, "EBoxMemo")->text();
                   EXPECT_TRUE(dlg->isVisible()) << "the editor stays open";
                   ClickCancel(dlg);
               });
    EXPECT_EQ(Messages, std::vector<QString>{"名称を入力してください"});
    EXPECT_EQ(memo, "メモ");
    TDepartmentList stored;
    // LoadDepartments returns the count loaded; 0 proves neither the refused OK nor the Cancel
    // stored anything.
    EXPECT_EQ(Data.LoadDepartments(stored), 0);
}

TEST_F(MasterTest, AFailedSaveIsReportedAndTheListShowsTheFile) {
    AddDepartment("配送部");
    auto list = MakeList<TFormDepartmentList>();
    // Writes fail only from here on, so the list above loaded the department normally.
    FailWritesTo("departments");
    list->Grid()->SetRow(1);
    // This goes through the QAction rather than calling ActionEditExecute directly, so the
    // action's wiring is exercised too.
    WithEditor([&] { list->ActionEdit()->trigger(); }, TypeName("倉庫部"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].startsWith("「倉庫部」を保存できませんでした。")) << Messages[0].toStdString();
    // The grid still shows the stored name, not the name typed into the failed edit.
    EXPECT_EQ(list->Grid()->Cells(2, 1), "配送部");
    list->Grid()->SetRow(1);
    list->ActionDel()->trigger();
    // The second message comes from the failed delete.
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_EQ(list->Grid()->Cells(3, 1), "有効") << "a failed delete leaves the row as the file has it";
}

// ---------------------------------------------------------------------------------------------
// Salary items

TEST_F(MasterTest, SalaryItemListShowsKindsAmountsAndCommissionLines) {
    // Seven default items plus the commission item give eight listed rows, the commission item
    // getting ID 8.
    Data.AddDefaultSalaryItems();
    const int commission = AddItem("歩合給", sikSupply, 0, false, true);
    TSalaryItem item;
    Data.LoadSalaryItem(commission, item);
    item.CommissionOverName = "歩合残業";
    item.Memo = "売上の10%";
    Data.SaveSalaryItem(item);
    auto list = MakeList<TFormSalaryItemList>();
    const TExGrid* g = list->Grid();
    ASSERT_EQ(g->RowCount(), 1 + 8) << "the commission's overtime line is not listed";
    struct {
        int row;
        QStringList cells;
    } cases[] = {
        {1, {"1", "管理職手当", "有効", "支給", "", "含める", "課税", ""}},
        {3, {"3", "通勤手当", "有効", "支給", "", "", "", ""}},
        {5, {"5", "健康保険料", "有効", "控除", "", "", "社会保険", ""}},
        {8, {"8", "歩合給", "有効", "支給", "歩合計算", "", "課税", "残業項目名:歩合残業 売上の10%"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Row(g, c.row, 1, 8), c.cells) << "row " << c.row;
    // The 歩合計算 cell in column 5 of row 8 must be centred horizontally; the mask ignores the
    // vertical part of the alignment.
    EXPECT_EQ(g->CellParam(5, 8).Alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(MasterTest, SalaryItemEditorFollowsTheKindAndCommissionRules) {
    auto list = MakeList<TFormSalaryItemList>();
    QString companion;
    WithEditor([&] { list->ActionAddExecute(); },
               [&](QWidget* dlg) {
                   auto* supply = Child<QRadioButton>(dlg, "RadioKindSupply");
                   auto* deduction = Child<QRadioButton>(dlg, "RadioKindDeduction");
                   auto* taxation = Child<QCheckBox>(dlg, "CBoxIsTaxation");
                   auto* perHour = Child<QCheckBox>(dlg, "CBoxIncludePerHour");
                   auto* commissionBox = Child<QCheckBox>(dlg, "CBoxIsCommission");
                   EXPECT_TRUE(supply->isChecked());
                   EXPECT_TRUE(taxation->isChecked());
                   // Switching to a deduction unchecks taxation, relabels it 社会保険, and hides the
                   // hourly-rate and commission boxes; switching back restores each of them.
                   deduction->click();
                   EXPECT_FALSE(taxation->isChecked());
                   EXPECT_EQ(taxation->text(), "社会保険");
                   EXPECT_FALSE(perHour->isVisibleTo(dlg));
                   EXPECT_FALSE(commissionBox->isVisibleTo(dlg));
                   supply->click();
                   EXPECT_TRUE(taxation->isChecked());
                   EXPECT_EQ(taxation->text(), "課税項目");
                   EXPECT_TRUE(perHour->isVisibleTo(dlg));
                   // A commission item: no amount, no hourly rate, its overtime line named after it.
                   perHour->setChecked(true);
                   commissionBox->click();
                   EXPECT_FALSE(Child<QLineEdit>(dlg, "EBoxPrice")->isEnabled());
                   EXPECT_FALSE(perHour->isVisibleTo(dlg));
                   EXPECT_FALSE(perHour->isChecked());
                   // The price field is disabled at this point, and the item is still stored with
                   // price 0, as checked below.
                   Type(dlg, "EBoxPrice", "5000");
                   Type(dlg, "EBoxName", "歩合");
                   // The companion overtime name is derived from the typed name: 歩合 becomes
                   // 歩合残業手当. It is read before OK closes the dialog.
                   companion = Child<QLineEdit>(dlg, "EBoxCommissionOverName")->text();
                   ClickOK(dlg);
               });
    EXPECT_EQ(companion, "歩合残業手当");
    TSalaryItem saved;
    // ID 1, because the list started empty.
    ASSERT_TRUE(Data.LoadSalaryItem(1, saved));
    EXPECT_TRUE(saved.IsCommission);
    EXPECT_EQ(saved.Price, 0) << "a commission item's amount is worked out per salary";
    EXPECT_EQ(saved.CommissionOverName, "歩合残業手当");
    EXPECT_FALSE(saved.IncludePerHour);
    EXPECT_EQ(list->Grid()->Cells(5, 1), "歩合計算");
}

TEST_F(MasterTest, SalaryItemAmountMustBeAWholeNumberInRange) {
    const int id = AddItem("通勤手当", sikSupply, 3000);
    auto list = MakeList<TFormSalaryItemList>();
    struct {
        const char* typed;
        bool accepted;
        double stored;
    } cases[] = {{"", false, 0},           {"abc", false, 0},       {"-1", false, 0},
                 {"12.5", false, 0},       {"100000000", false, 0}, {"0", true, 0},
                 {"999999", true, 999999}, {"12,000", true, 12000}, {"99999999", true, 99999999}};
    // Refused inputs are the empty string, non-digits, a negative, a fraction, and the nine-digit
    // 100000000. Accepted inputs range from 0 up to the eight-digit 99999999, and a comma-grouped
    // 12,000 is stored as 12000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Messages.clear();
        // Row 1 is reselected on every pass, so each edit opens the same item.
        list->Grid()->SetRow(1);
        WithEditor([&] { list->ActionEditExecute(); },
                   [&](QWidget* dlg) {
                       Type(dlg, "EBoxPrice", c.typed);
                       ClickOK(dlg);
                       // A refused amount leaves the editor open, so Cancel closes it before the
                       // next case.
                       if (dlg->isVisible()) ClickCancel(dlg);
                   });
        TSalaryItem stored;
        Data.LoadSalaryItem(id, stored);
        // The stored price is compared only for accepted cases; refused ones are judged by the
        // message alone.
        if (c.accepted) {
            EXPECT_TRUE(Messages.empty());
            EXPECT_EQ(stored.Price, c.stored);
        } else {
            EXPECT_EQ(Messages, std::vector<QString>{"金額が不正です"});
        }
    }
}

TEST_F(MasterTest, ADeletedItemStaysListedAndLeavesTheEmployees) {
    const int item = AddItem("住宅手当", sikSupply, 10000);
    TEmployee e;
    e.Name = "山田太郎";
    // The employee is saved holding the item, so the deletion has something to remove.
    e.SalaryItems.push_back(Data.LoadSalaryItem(item));
    ASSERT_GT(Data.SaveEmployee(e), 0);
    auto list = MakeList<TFormSalaryItemList>();
    list->Grid()->SetRow(1);
    list->ActionDelExecute();
    EXPECT_EQ(Row(list->Grid(), 1, 2, 3), (QStringList{"住宅手当", "削除済"}));
    // Deleting the item only flags it in the list, but it is gone from the employee's own salary
    // items.
    EXPECT_TRUE(Data.LoadEmployee(e.ID)->SalaryItems.empty());
}

// Leaving a master editor after a change asks "変更を保存しますか？": はい saves as OK does, いいえ discards,
// キャンセル stays in the editor with the input; leaving without a change asks nothing.
TEST_F(MasterTest, LeavingAChangedEditorAsksBeforeDiscarding) {
    auto list = MakeList<TFormDepartmentList>();
    const int id = AddDepartment("総務部");
    // The department was added after the list was built, so the list must reload before row 1
    // holds it.
    list->RefreshData();
    TExGrid* g = list->Grid();
    struct TCase {
        const char* Name;
        bool Change;
        TAnswer Answer;
        const char* Stored;
        bool StaysOpen;
    };
    const TCase cases[] = {
        {"no change", false, TAnswer::Yes, "総務部", false},
        {"いいえ", true, TAnswer::No, "総務部", false},
        {"キャンセル", true, TAnswer::Cancel, "総務部", true},
        {"はい", true, TAnswer::Yes, "経理部", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Questions.clear();
        SaveAnswer = c.Answer;
        bool stillOpen = false;
        g->SetRow(1);
        WithEditor([&] { list->ActionEditExecute(); },
                   [&](QWidget* dlg) {
                       if (c.Change) Type(dlg, "EBoxName", "経理部");
                       // Escape is the way out of the editor that triggers the save question when
                       // the name has changed.
                       QTest::keyClick(dlg, Qt::Key_Escape);
                       stillOpen = dlg->isVisible();
                       if (stillOpen) {
                           // With キャンセル the editor stays open. Switching the answer to No lets the
                           // Cancel click discard and close it, which asks a second question.
                           SaveAnswer = TAnswer::No;
                           ClickCancel(dlg);
                       }
                   });
        EXPECT_EQ(stillOpen, c.StaysOpen);
        // No change asks nothing, a change that stays open asks twice, and any other change asks
        // once: 0, 1, 1 or 2 across the four cases.
        EXPECT_EQ(Questions.size(), c.Change ? (c.StaysOpen ? 2u : 1u) : 0u);
        if (!Questions.empty()) {
            EXPECT_EQ(Questions.front(), "変更を保存しますか？");
        }
        EXPECT_EQ(Data.LoadDepartment(id)->Name, c.Stored);
    }
}
