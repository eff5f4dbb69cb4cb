// A company set up from nothing through the main window: registration, two departments, a salary item and
// three employees with their pay through the master menu's screens; the employee sub-menu shows each employee as
// he is added, and his time cards are then entered.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/formmainfixture.h"
#include "app/modalsteps.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "screens/connectscreens.h"
#include "screens/master/departmentlist.h"
#include "screens/master/employeeeditor.h"
#include "screens/master/employeelist.h"
#include "screens/master/salaryitemlist.h"
#include "screens/timecards/timecardlistbyemployee.h"

namespace {

// EXPECT_NE rather than ASSERT_NE, as gtest allows fatal assertions only in functions returning
// void; a missing box is reported and null returned.
QLineEdit* Box(QWidget* dlg, const char* name) {
    auto* box = dlg->findChild<QLineEdit*>(name);
    EXPECT_NE(box, nullptr) << name;
    return box;
}

void OK(QWidget* dlg) {
    dlg->findChild<QPushButton*>("ButtonOK")->click();
}

// Runs the tool action of the current screen, with one step for the editor it opens.
void RunWithEditor(QAction* action, const std::function<void(QWidget*)>& step) {
    // The steps object exists before the trigger so the editor the action opens is handled; Done()
    // then tells how many steps ran, and 1 shows the editor really opened.
    TModalSteps steps({step});
    action->trigger();
    EXPECT_EQ(steps.Done(), 1) << action->objectName().toStdString();
}

class MasterFlowTest : public FormMainFixture {
protected:
    std::vector<QString> Messages;
    void SetUp() override {
        // Every question is recorded and answered Yes, so the flow never stops on a dialog and the
        // test can check afterwards that none was asked.
        SetQuestionHandler([this](const TQuestion& q) {
            Messages.push_back(q.Text);
            return TReply{TAnswer::Yes, {}};
        });
    }
    void TearDown() override {
        // The main window is released while the handler is still set, so anything it asks as it
        // closes is still answered.
        Form.reset();
        SetQuestionHandler(nullptr);
    }
    // The action is found by object name on the screen's toolbar; a missing one is recorded as a
    // failure and null is returned.
    QAction* Tool(TFormCustomChild* screen, const char* name) {
        for (QAction* a : screen->ActionListToolBar())
            if (a->objectName() == name) return a;
        ADD_FAILURE() << name;
        return nullptr;
    }
    std::vector<QString> SubMenuCaptions() const {
        std::vector<QString> captions;
        for (TVTImageButton* b : Form->SubMenuButtons())
            captions.push_back(b->Caption());
        return captions;
    }
};

} // namespace

TEST_F(MasterFlowTest, ACompanyIsSetUpFromNothingThroughTheScreens) {
    TFormMain& form = Started();
    ConnectScreens(form, form.PanelMain());
    form.UpdateActions();
    // The data action runs first; the department action is checked to be enabled only after it.
    form.Action("ActionData")->trigger();
    ASSERT_TRUE(form.Action("ActionMasterDepartment")->isEnabled());

    form.Action("ActionMasterDepartment")->trigger();
    auto* departments = Screens().Find<TFormDepartmentList>();
    ASSERT_NE(departments, nullptr);
    EXPECT_EQ(form.ActiveChildForm(), departments);
    for (const char* name : {"配送部", "総務部"})
        RunWithEditor(Tool(departments, "ActionAdd"), [name](QWidget* dlg) {
            Box(dlg, "EBoxName")->setText(name);
            OK(dlg);
        });
    // Two departments under the header row make three rows.
    EXPECT_EQ(departments->Grid()->RowCount(), 3);

    form.Action("ActionMasterSalaryItem")->trigger();
    auto* items = Screens().Find<TFormSalaryItemList>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Grid()->RowCount(), 1 + 7) << "the seven items of a new company";
    RunWithEditor(Tool(items, "ActionAdd"), [](QWidget* dlg) {
        Box(dlg, "EBoxName")->setText("無事故手当");
        Box(dlg, "EBoxPrice")->setText("10000");
        OK(dlg);
    });

    // The employee sub-menu stays in view while employees are added, and shows each one at once.
    form.ShowEmployeeList("EMPLOYEELIST");
    // The sub-menu is empty before any employee exists.
    EXPECT_TRUE(SubMenuCaptions().empty());
    form.Action("ActionMasterEmployee")->trigger();
    auto* employees = Screens().Find<TFormEmployeeList>();
    ASSERT_NE(employees, nullptr);
    struct {
        const char *code, *name, *department, *amount;
    } people[] = {{"001", "山田 太郎", "配送部", "250000"},
                  {"002", "佐藤 花子", "総務部", "230000"},
                  {"003", "鈴木 一郎", "配送部", "240000"}};
    for (const auto& p : people)
        RunWithEditor(Tool(employees, "ActionAddEmployee"), [&p](QWidget* dlg) {
            auto* editor = static_cast<TEmployeeEditor*>(dlg);
            Box(dlg, "EBoxCode")->setText(p.code);
            Box(dlg, "EBoxName")->setText(p.name);
            // The department combo is set by its shown text, then the pay page is shown for the
            // amount and the item.
            editor->ComboDepartment->setCurrentIndex(editor->ComboDepartment->findText(p.department));
            editor->PageMain->setCurrentIndex(1);
            Box(dlg, "EBoxPrice")->setText(p.amount);
            // Column 1 of the item grid holds the item name; toggling the matching row gives the
            // employee the new allowance.
            for (int r = 1; r < editor->FSalaryItemGrid->RowCount(); ++r)
                if (editor->FSalaryItemGrid->Cells(1, r) == "無事故手当") editor->ToggleSalaryItem(r);
            OK(dlg);
        });
    EXPECT_TRUE(Messages.empty()) << Messages.front().toStdString();
    EXPECT_EQ(SubMenuCaptions(), (std::vector<QString>{"山田 太郎 [001]", "佐藤 花子 [002]", "鈴木 一郎 [003]"}));
    // Employees are numbered in the order they were added, so ID 2 is the second person, whose
    // base pay is 230,000.
    const auto stored = AppData()->LoadEmployee(2);
    EXPECT_EQ(stored->BaseSalary, 230000);
    ASSERT_EQ(stored->SalaryItems.size(), 1u);
    EXPECT_EQ(stored->SalaryItems[0]->Name, "無事故手当");
    EXPECT_EQ(stored->SalaryItems[0]->Price, 10000);

    // Choosing an employee opens his time cards; a day's card is entered there.
    form.SubMenuButtons()[1]->Click();
    auto* cards = Screens().Find<TFormTimeCardListByEmployee>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(form.ActiveChildForm(), cards);
    // The first weekday of the month shown (no calendar yet: every weekday is a working day).
    int row = TFormTimeCardList::HeaderRows;
    TDateTime day;
    // The date of each row is read from the object of the date column as a day count; DayOfWeek
    // values 2 to 6 are taken as the weekdays.
    for (; row < cards->Grid()->RowCount(); ++row) {
        day = TDateTime::FromDays(cards->Grid()->Objects(TFormTimeCardList::FDateCol, row).toInt());
        if (DayOfWeek(day) >= 2 && DayOfWeek(day) <= 6) break;
    }
    cards->Grid()->SetRow(row);
    TModalSteps steps({[](QWidget* dlg) {
        // Times are typed here with a colon.
        Box(dlg, "EBoxStartTime")->setText("8:30");
        Box(dlg, "EBoxEndTime")->setText("17:30");
        OK(dlg);
    }});
    cards->ActionEditExecute();
    const auto card = AppData()->LoadTimeCard(2, day);
    ASSERT_TRUE(card);
    // Stored times are the day plus minutes: 8 × 60 + 30 = 510 for 8:30, and 17 × 60 + 30 = 1050
    // for 17:30.
    EXPECT_EQ(card->WorkTime.StartTime, day.AddMinutes(8 * 60 + 30));
    EXPECT_EQ(card->WorkTime.EndTime, day.AddMinutes(17 * 60 + 30));
}
