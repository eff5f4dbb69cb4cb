// The main window's navigation: the main menu, the day, month and employee lists, the master menu, the print,
// export and import buttons and the first screen.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "app/appglobals.h"
#include "app/formblank.h"
#include "controls/imagebutton.h"
#include "domain/calcsetting.h"
#include "formmainfixture.h"

namespace {

// Buttons are filtered with isHidden rather than isVisible, so filtered lists can be compared
// before the window has been shown.
std::vector<QString> Captions(const std::vector<TVTImageButton*>& buttons, bool visibleOnly = false) {
    std::vector<QString> captions;
    for (TVTImageButton* b : buttons)
        if (!visibleOnly || !b->isHidden()) captions.push_back(b->Caption());
    return captions;
}

// findChild gives null for a name that does not exist, so a wrong label name fails the test there.
QString LabelText(TFormMain& form, const char* name) {
    return form.findChild<QLabel*>(name)->text();
}

class NavigationTest : public FormMainFixture {
protected:
    void TearDown() override { Form.reset(); }

    // Started and shown at a size with room for the whole menu.
    TFormMain& StartedAndShown() {
        TFormMain& form = Started();
        form.resize(1000, 760);
        form.show();
        return form;
    }
    // Looks the button up in the window by object name; the result is null when no such button
    // exists.
    TVTImageButton* Button(const char* name) const { return Form->findChild<TVTImageButton*>(name); }

    int AddDepartment(const std::string& name) {
        TDepartment d;
        d.Name = name;
        // The id that SaveDepartment returns is what AddEmployee takes as the department.
        return AppData()->SaveDepartment(d);
    }
    int AddEmployee(const std::string& name, const std::string& code, int department,
                    TEmployeeState state = esEnrollment) {
        TEmployee e;
        e.Name = name;
        e.Code = code;
        e.DepartmentID = department;
        e.State = state;
        return AppData()->SaveEmployee(e);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Main menu

TEST_F(NavigationTest, EveryActionHasItsCaptionHintAndPicture) {
    TFormMain& form = Started();
    const std::vector<QString> names{"ActionMenu",
                                     "ActionHome",
                                     "ActionCalendar",
                                     "ActionTimecardCaption",
                                     "ActionInput",
                                     "ActionEmployeeList",
                                     "ActionDay",
                                     "ActionMonth",
                                     "ActionWorkCheck",
                                     "ActionSalaryCaption",
                                     "ActionSalaryList",
                                     "ActionData",
                                     "ActionPrint",
                                     "ActionSetting",
                                     "ActionMasterCompany",
                                     "ActionMasterDepartment",
                                     "ActionMasterEmployee",
                                     "ActionMasterSalaryItem",
                                     "ActionMasterCalendar",
                                     "ActionExit",
                                     "ActionExport",
                                     "ActionMonthSalaryList",
                                     "ActionImport",
                                     "ActionInsuranceGrades"};
    // ActionListMain holds exactly these 24 actions, in this order.
    ASSERT_EQ(form.ActionListMain().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(form.ActionListMain()[i]->objectName(), names[i]);
    EXPECT_EQ(form.Action("ActionDay")->text(), "日付別入力");
    EXPECT_EQ(form.Action("ActionDay")->toolTip(), "日付の一覧から入力します");
    EXPECT_EQ(form.Action("ActionImport")->toolTip(), "連携アプリケーションからデータをインポートします");
    EXPECT_EQ(form.Action("ActionTimecardCaption")->property("ShortCaption").toString(), "勤怠");
    EXPECT_EQ(form.Action("ActionWorkCheck")->text(), "労働時間のチェック");
    // Every button of the main menu but the two headings shows its picture.
    for (QAction* action : form.ActionListMain()) {
        auto* button = form.findChild<TVTImageButton*>(action->objectName() + "Button");
        // Master actions get no button in the main menu. Their buttons appear only once the master
        // sub-menu is opened through ActionData.
        if (action->property("Category").toInt() == acMaster) {
            EXPECT_EQ(button, nullptr);
            continue;
        }
        ASSERT_NE(button, nullptr) << action->objectName().toStdString();
        // Only the two heading actions, the ones whose names contain "Caption", have no left
        // picture.
        EXPECT_EQ(button->Picture(isLeft).isNull(), action->objectName().contains("Caption"))
            << action->objectName().toStdString();
    }
}

TEST_F(NavigationTest, ClosingTheMenuShowsPicturesAndShortHeadings) {
    TFormMain& form = StartedAndShown();
    auto* menu = form.findChild<QWidget*>("AppMenu");
    auto* timecards = Button("ActionTimecardCaptionButton");
    auto* salaries = Button("ActionSalaryCaptionButton");
    auto* day = Button("ActionDayButton");
    // The open menu is 200 pixels wide, and it is 44 when closed.
    EXPECT_EQ(menu->width(), 200);
    form.Action("ActionMenu")->trigger();
    EXPECT_FALSE(form.MenuOpen());
    EXPECT_EQ(menu->width(), 44);
    EXPECT_EQ(timecards->Caption(), "勤怠");
    EXPECT_EQ(salaries->Caption(), "給与");
    // Once closed, an ordinary button hides its caption label and fits inside the 44 pixels, while
    // the headings change to the ShortCaption property.
    EXPECT_FALSE(day->CaptionLabel()->isVisible());
    EXPECT_LE(day->geometry().right(), 44);
    // A change of the action (enabled by a hook) keeps the short caption while the menu is closed.
    form.OnShowHome = [] {};
    form.UpdateActions();
    EXPECT_EQ(timecards->Caption(), "勤怠");
    form.Action("ActionMenu")->trigger();
    EXPECT_EQ(menu->width(), 200);
    EXPECT_EQ(timecards->Caption(), "勤怠管理");
    EXPECT_EQ(salaries->Caption(), "給与管理");
    EXPECT_TRUE(day->CaptionLabel()->isVisible());
}

TEST_F(NavigationTest, ActionsOfMissingScreensStayDisabledUntilTheirHookIsSet) {
    TFormMain& form = Started();
    // Each of these actions opens a screen supplied by a hook, and with no hook set it stays
    // disabled.
    for (const char* name :
         {"ActionHome", "ActionCalendar", "ActionInput", "ActionEmployeeList", "ActionDay", "ActionMonth",
          "ActionSalaryList", "ActionMonthSalaryList", "ActionSetting", "ActionMasterCompany"})
        EXPECT_FALSE(form.Action(name)->isEnabled()) << name;
    for (const char* name : {"ActionMenu", "ActionData", "ActionExit"})
        EXPECT_TRUE(form.Action(name)->isEnabled()) << name;
    form.OnShowTimeCardsByDate = [](TDateTime) {};
    form.OnShowTimeCardsByEmployee = [](int, int, int) {};
    form.OnShowTimeCardsByMonth = [](TDateTime) {};
    form.OnDataEntry = [] {};
    form.UpdateActions();
    for (const char* name : {"ActionDay", "ActionEmployeeList", "ActionMonth", "ActionInput"})
        EXPECT_TRUE(form.Action(name)->isEnabled()) << name;
    // The four hooks set here do not include a salary hook, so the salary list stays disabled.
    EXPECT_FALSE(form.Action("ActionSalaryList")->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// Day list

TEST_F(NavigationTest, DayListTilesThePayPeriodOfTheClosingDay) {
    TFormMain& form = Started();
    // With closing day 20, the April period runs from 21 March to 20 April: 11 days of March and
    // 20 of April, 31 in all.
    ChangeRules([](TCalcSetting& s) { s.ClosingDay = 20; });
    ChangeRules([](TCalcSetting& s) { s.LegalHoliday = 1; });
    // 24 March is marked as a paid holiday. SaveCalendarItem returns 1 for that save.
    TCalendarItem paid(EncodeDate(2025, 3, 24));
    paid.BusinessKind = bkPaidHoliday;
    ASSERT_EQ(AppData()->SaveCalendarItem(paid), 1);
    form.ShowDayList(2025, 4);
    const auto buttons = form.SubMenuButtons();
    ASSERT_EQ(buttons.size(), 31u);
    // The month appears only on the first button and on the first of a month; elsewhere it is
    // blanks. The day takes two columns ("4月 1"), so the date and weekday part is 10 characters
    // wide.
    EXPECT_EQ(buttons.front()->Caption(), "   3月21(金)");
    EXPECT_EQ(buttons.front()->Caption().left(10).size(), 10);
    // A button's Tag holds the day number of its date, which is how a click knows its day.
    EXPECT_EQ(buttons.front()->property("Tag").toInt(), EncodeDate(2025, 3, 21).DayNumber());
    EXPECT_EQ(buttons[1]->Caption(), "     22(土)");
    // With LegalHoliday 1, a Sunday that has no calendar entry is labelled 法定, and the
    // paid-holiday entry on 24 March shows 有給.
    EXPECT_EQ(buttons[2]->Caption(), "     23(日) 法定"); // a Sunday without calendar entry
    EXPECT_EQ(buttons[3]->Caption(), "     24(月) 有給");
    EXPECT_EQ(buttons[11]->Caption(), "   4月 1(火)");
    EXPECT_EQ(buttons.back()->Caption(), "     20(日) 法定");
    EXPECT_EQ(LabelText(form, "LabelDayListTool"), "2025年 4月\n(20日締)");
    EXPECT_TRUE(form.findChild<QWidget*>("AppSubMenu")->isVisibleTo(&form));

    // The period of February with closing day 30 is 31 January to 28 February.
    ChangeRules([](TCalcSetting& s) { s.ClosingDay = 30; });
    form.ShowDayList(2025, 2);
    ASSERT_EQ(form.SubMenuButtons().size(), 29u);
    EXPECT_EQ(form.SubMenuButtons().front()->Caption(), "   1月31(金)");
    // 2025 is not a leap year. From 31 January through 28 February is 29 days.
    EXPECT_EQ(form.SubMenuButtons().back()->Caption(), "     28(金)");
    // The month after starts the day after: 1 March to 30 March.
    Button("ButtonNextMonth")->Click();
    ASSERT_EQ(form.SubMenuButtons().size(), 30u);
    EXPECT_EQ(form.SubMenuButtons().front()->Caption(), "   3月 1(土)");
}

TEST_F(NavigationTest, DayListOfTheCalendarMonthHasNoClosingLine) {
    TFormMain& form = Started();
    // Closing day 0 means the calendar month. 2024 is a leap year, so February has 29 days, and
    // the label carries no closing line.
    ChangeRules([](TCalcSetting& s) { s.ClosingDay = 0; });
    form.ShowDayList(2024, 2);
    EXPECT_EQ(form.SubMenuButtons().size(), 29u);
    EXPECT_EQ(LabelText(form, "LabelDayListTool"), "2024年 2月");
    Button("ButtonPriorMonth")->Click();
    EXPECT_EQ(form.SubMenuButtons().size(), 31u);
    EXPECT_EQ(LabelText(form, "LabelDayListTool"), "2024年 1月");
}

TEST_F(NavigationTest, ChoosingADayOpensTheTimeCardsOfThatDay) {
    TFormMain& form = Started();
    std::vector<TDateTime> shown;
    form.OnShowTimeCardsByDate = [&](TDateTime day) { shown.push_back(day); };
    form.UpdateActions();
    // With the fixture's default rules the list starts on 1 April, so index 4 is 5 April.
    form.ShowDayList(2025, 4);
    form.SubMenuButtons()[4]->Click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], EncodeDate(2025, 4, 5));
    // CloseDateList is off by default: the list stays.
    EXPECT_TRUE(form.findChild<QWidget*>("AppSubMenu")->isVisibleTo(&form));
    // The window reads CloseDateList from the settings file at click time. A write made through a
    // separate setting object therefore takes effect at once.
    Settings().WriteBool("General", "CloseDateList", true);
    form.SubMenuButtons()[5]->Click();
    EXPECT_FALSE(form.findChild<QWidget*>("AppSubMenu")->isVisibleTo(&form));
}

// ---------------------------------------------------------------------------------------------
// Month list

TEST_F(NavigationTest, MonthListRunsTwelveMonthsFromTheFirstMonthOfThePeriod) {
    TFormMain& form = Started();
    // With the period starting in April, a list for 2024 runs from April 2024 to March 2025, so
    // index 9 is January 2025.
    ChangeRules([](TCalcSetting& s) { s.BeginningOfPeriod = 4; });
    std::vector<TDateTime> salaryMonths;
    form.OnShowSalaryListByMonth = [&](TDateTime month) { salaryMonths.push_back(month); };
    // The key passed here decides which hook a button runs, and changing the year keeps it.
    form.ShowMonthList(2024, "SALARYLIST");
    const auto captions = Captions(form.SubMenuButtons());
    ASSERT_EQ(captions.size(), 12u);
    EXPECT_EQ(captions.front(), "2024年4月");
    EXPECT_EQ(captions[8], "2024年12月");
    EXPECT_EQ(captions.back(), "2025年3月");
    EXPECT_EQ(LabelText(form, "LabelMonthListTool"), "2024年");
    form.SubMenuButtons()[9]->Click();
    EXPECT_EQ(salaryMonths, std::vector<TDateTime>{EncodeDate(2025, 1, 1)});
    Button("ButtonNextYear")->Click();
    EXPECT_EQ(form.SubMenuButtons().front()->Caption(), "2025年4月");
    EXPECT_EQ(LabelText(form, "LabelMonthListTool"), "2025年");
    // The remembered key still leads to the salary ledgers.
    form.SubMenuButtons()[0]->Click();
    EXPECT_EQ(salaryMonths.back(), EncodeDate(2025, 4, 1));
    Button("ButtonPriorYear")->Click();
    // Two steps back from 2025 lead to the list starting April 2023.
    Button("ButtonPriorYear")->Click();
    EXPECT_EQ(form.SubMenuButtons().front()->Caption(), "2023年4月");
}

// ---------------------------------------------------------------------------------------------
// Employee list

TEST_F(NavigationTest, EmployeeListLeavesOutFormerEmployeesAndSearches) {
    TFormMain& form = Started();
    const int sales = AddDepartment("Sales");
    const int office = AddDepartment("総務");
    const int yamada = AddEmployee("山田 太郎", "001", sales);
    // This employee's name contains "Sales" but the employee is in the office department, so a
    // search for "Sales" finds the name as well as the department.
    AddEmployee("Salesforce 花子", "002", office);
    AddEmployee("佐藤 次郎", "003", office);
    AddEmployee("鈴木 退職", "004", sales, esRetirement);
    AddEmployee("高橋 休職", "005", sales, esSuspension);
    TEmployee removed;
    removed.Name = "削除 済";
    removed.Deleted = true;
    AppData()->SaveEmployee(removed);

    std::vector<int> opened;
    form.OnShowTimeCardsByEmployee = [&](int id, int, int) { opened.push_back(id); };
    form.ShowEmployeeList("EMPLOYEELIST");
    // Retired, suspended and deleted employees are left out. Each caption is the name followed by
    // the code in brackets, and the tooltip is the code and the name on two lines.
    EXPECT_EQ(Captions(form.SubMenuButtons()),
              (std::vector<QString>{"山田 太郎 [001]", "Salesforce 花子 [002]", "佐藤 次郎 [003]"}));
    EXPECT_EQ(LabelText(form, "LabelEmployeeListTool"), "従業員一覧 (3人)");
    EXPECT_EQ(form.SubMenuButtons()[0]->toolTip(), "001\n山田 太郎");

    auto* search = form.findChild<QLineEdit*>("EBoxEmployeeSearch");
    EXPECT_EQ(form.focusWidget(), search);
    struct TCase {
        const char* Text;
        std::vector<QString> Shown;
    };
    // The cases show the search matching the caption or the department name, with case counted
    // ("sales" finds nothing). Non-matching buttons are hidden rather than removed, and an empty
    // search shows everyone again.
    for (const TCase& c : {TCase{"Sales", {"山田 太郎 [001]", "Salesforce 花子 [002]"}},
                           TCase{"総務", {"Salesforce 花子 [002]", "佐藤 次郎 [003]"}}, TCase{"sales", {}},
                           TCase{"[003]", {"佐藤 次郎 [003]"}},
                           TCase{"", {"山田 太郎 [001]", "Salesforce 花子 [002]", "佐藤 次郎 [003]"}}}) {
        SCOPED_TRACE(c.Text);
        search->setText(c.Text);
        // Return in the search box applies the filter and updates the head-count in the label.
        QTest::keyClick(search, Qt::Key_Return);
        EXPECT_EQ(Captions(form.SubMenuButtons(), true), c.Shown);
        EXPECT_EQ(LabelText(form, "LabelEmployeeListTool"), QString("従業員一覧 (%1人)").arg(c.Shown.size()));
    }
    // The search box had the keyboard when the list opened; Enter there leaves it on the first employee found,
    // and Enter again opens the employee's time cards and, with CloseEmployeeList on by default, hides the list.
    EXPECT_EQ(form.focusWidget(), form.SubMenuButtons()[0]);
    QTest::keyClick(form.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<int>{yamada});
    EXPECT_FALSE(form.findChild<QWidget*>("AppSubMenu")->isVisibleTo(&form));
    // A new list starts with an empty search box.
    form.ShowEmployeeList("SALARYLIST");
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(form.SubMenuButtons().size(), 3u);
}

// ---------------------------------------------------------------------------------------------
// Master menu, data entry, print/export/import buttons, first screen

TEST_F(NavigationTest, MasterMenuListsTheMasterScreens) {
    TFormMain& form = Started();
    form.Action("ActionData")->trigger();
    const auto buttons = form.SubMenuButtons();
    EXPECT_EQ(Captions(buttons, true),
              (std::vector<QString>{"マスターデータ", "会社情報", "部署", "従業員", "給与項目"}));
    // The first entry is a centred heading, not a screen.
    EXPECT_EQ(buttons[0]->Alignment(), Qt::AlignHCenter);
    int opened = 0;
    form.OnShowCompany = [&] { ++opened; };
    // The company button is created by opening the master menu, and is enabled only after
    // OnShowCompany is set and UpdateActions has run.
    form.UpdateActions();
    auto* company = Button("ActionMasterCompanyButton");
    ASSERT_NE(company, nullptr);
    EXPECT_TRUE(company->isEnabled());
    company->Click();
    EXPECT_EQ(opened, 1);
}

TEST_F(NavigationTest, DataEntryNeedsEmployees) {
    TFormMain& form = Started();
    int runs = 0;
    form.OnDataEntry = [&] { ++runs; };
    form.UpdateActions();
    // Data entry checks for at least one employee before running its hook. The error goes to
    // ShowError, which the fixture records in Errors.
    form.Action("ActionInput")->trigger();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "従業員が登録されていません\r\nマスター管理から従業員を登録してください");
    // Department 0 is enough: the check counts employees only.
    AddEmployee("山田 太郎", "001", 0);
    form.Action("ActionInput")->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(NavigationTest, ImportButtonNeedsTheLinkAndSitsAboveExport) {
    TFormMain& form = StartedAndShown();
    auto* print = Button("ActionPrintButton");
    auto* data = Button("ActionDataButton");
    auto* exportButton = Button("ActionExportButton");
    auto* import = Button("ActionImportButton");
    auto* setting = Button("ActionSettingButton");
    const auto show = [&](bool p, bool e, bool i) {
        form.UpdatePrintButton(p);
        form.UpdateExportButton(e);
        form.UpdateImportButton(i);
    };
    show(true, true, true);
    EXPECT_TRUE(print->isVisible());
    // Print sits directly under the data button, and export ends 8 pixels above the setting
    // button.
    EXPECT_EQ(print->y(), data->geometry().bottom() + 1);
    EXPECT_TRUE(exportButton->isVisible());
    EXPECT_EQ(exportButton->geometry().bottom() + 1 + 8, setting->y());
    EXPECT_FALSE(import->isVisible()); // no link set up

    // The import button needs Taldor/Account in the settings file. It is read on the next
    // UpdateImportButton, so no restart is needed.
    Settings().WriteString("Taldor", "Account", "driver-account");
    show(false, true, true);
    EXPECT_FALSE(print->isVisible());
    ASSERT_TRUE(import->isVisible());
    // Import stacks 8 pixels above export. When export is hidden, import moves down to sit 8
    // pixels above the setting button.
    EXPECT_EQ(import->geometry().bottom() + 1 + 8, exportButton->y());
    show(false, false, true);
    EXPECT_FALSE(exportButton->isVisible());
    EXPECT_EQ(import->geometry().bottom() + 1 + 8, setting->y());

    // The buttons run the current screen's work, enabled as the screen says.
    int printed = 0;
    form.UpdatePrintButton(true);
    // Passing false disables the print button; the call after it replaces the work and enables the
    // button, so one click runs it once.
    form.SetMainButtonAction(mbPrint, false, [&] { ++printed; });
    EXPECT_FALSE(print->isEnabled());
    form.SetMainButtonAction(mbPrint, true, [&] { ++printed; });
    print->Click();
    EXPECT_EQ(printed, 1);
    // The blank screen can do none of the three.
    form.ShowBlank();
    EXPECT_FALSE(print->isVisible());
    EXPECT_FALSE(exportButton->isVisible());
    EXPECT_FALSE(import->isVisible());
}

TEST_F(NavigationTest, GoHomeOpensTheScreenOfHomeType) {
    TFormMain& form = Started();
    std::vector<TDateTime> days, months;
    form.OnShowTimeCardsByDate = [&](TDateTime d) { days.push_back(d); };
    form.OnShowTimeCardsByMonth = [&](TDateTime m) { months.push_back(m); };
    // Today is read once, so every case compares against the same date.
    const TDateTime today = Today();
    const TDateTime thisMonth = EncodeDate(YearOf(today), MonthOf(today), 1);
    struct TCase {
        int HomeType;
        std::vector<TDateTime> Days, Months;
    };
    // The cases show HomeType 1 opening today, 2 yesterday, 3 the current month and 4 the month
    // before, each through its hook.
    for (const TCase& c : {TCase{1, {today}, {}}, TCase{2, {today.AddDays(-1)}, {}}, TCase{3, {}, {thisMonth}},
                           TCase{4, {}, {IncMonth(thisMonth, -1)}}}) {
        SCOPED_TRACE(c.HomeType);
        days.clear();
        months.clear();
        Settings().WriteInteger("General", "HomeType", c.HomeType);
        form.GoHome();
        EXPECT_EQ(days, c.Days);
        EXPECT_EQ(months, c.Months);
    }
    days.clear();
    months.clear();
    // The home screen does not exist yet: the blank screen takes its place.
    for (int homeType : {0, 9}) {
        Settings().WriteInteger("General", "HomeType", homeType);
        form.GoHome();
        EXPECT_EQ(form.ActiveChildForm(), form.FormBlank());
    }
    EXPECT_TRUE(days.empty() && months.empty());
}

TEST_F(NavigationTest, SubMenuScrollsByAThirdOfTheWheel) {
    TFormMain& form = StartedAndShown();
    form.ShowDayList(2025, 4);
    QApplication::processEvents();
    auto* list = form.findChild<QScrollArea*>("SCBoxSubMenu");
    // The list has to be long enough to scroll, or the values below would be clamped.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 80);
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(50, 50), list->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &event);
    };
    // One notch of 120 scrolls 40 pixels, a third of the wheel delta. A negative delta moves down:
    // 40, then 40 + 80 = 120, then back 40 to 80.
    wheel(-120);
    EXPECT_EQ(list->verticalScrollBar()->value(), 40);
    wheel(-240);
    EXPECT_EQ(list->verticalScrollBar()->value(), 120);
    wheel(120);
    EXPECT_EQ(list->verticalScrollBar()->value(), 80);
}

TEST_F(NavigationTest, AWheelStepOverTheWindowScrollsTheFocusedControlOneLine) {
    TFormMain& form = StartedAndShown();
    // The editor is a child of the central widget, so it is deleted along with the window.
    auto* edit = new QPlainTextEdit(form.centralWidget());
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    edit->setPlainText(lines.join('\n'));
    edit->show();
    edit->setFocus();
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(5, 5), form.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&form, &event);
    };
    wheel(-120);
    // Before any screen is current, a wheel event on the window scrolls nothing.
    EXPECT_EQ(edit->verticalScrollBar()->value(), 0); // no screen is current yet
    form.ShowBlank();
    edit->setFocus();
    wheel(-120);
    // Once a screen is current, each wheel event moves the focused control one line, whatever its
    // delta: down 1, down and up again leaves 1.
    EXPECT_EQ(edit->verticalScrollBar()->value(), 1);
    wheel(-120);
    wheel(120);
    EXPECT_EQ(edit->verticalScrollBar()->value(), 1);
}

TEST_F(NavigationTest, BusyPanelCoversTheAreaRightOfTheMenu) {
    TFormMain& form = StartedAndShown();
    auto* panel = form.findChild<QWidget*>("PanelProgress");
    // BeginUpdate shows the busy panel at x = 200, the open menu's width, at the full height of
    // the central widget.
    form.BeginUpdate();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->x(), 200);
    EXPECT_EQ(panel->height(), form.centralWidget()->height());
    form.BeginUpdate();
    // The calls nest: the panel stays up until there have been as many EndUpdate calls as
    // BeginUpdate calls.
    form.EndUpdate();
    EXPECT_TRUE(panel->isVisible());
    form.EndUpdate();
    EXPECT_FALSE(panel->isVisible());
}
