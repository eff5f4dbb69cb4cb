// The business calendar screen and its day editors on a real data file: how days look, the context menu, the
// editors' checks and ranges, the bulk input, the national holidays, printing, and the time cards that follow
// a change of the calendar.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "app/modalsteps.h"
#include "app/screenregistry.h"
#include "controls/calendarview.h"
#include "screens/calendar/calendareditactions.h"
#include "screens/calendar/calendaritemeditor.h"
#include "screens/calendar/formcalendar.h"
#include "screens/calendar/holidayfilldialog.h"
#include "screens/listfixture.h"
#include "screens/timecards/timecardlistbyemployee.h"

namespace {

// Fixture that puts a TFormCalendar on the base fixture's data file and answers every question box
// itself. An input box goes to Questions and replies with NameAnswer, or with Cancel when
// NameConfirmed is false. An OK-only box goes to Messages. Any other box goes to Questions and
// replies Yes or Cancel according to the base fixture's Answer.
class CalendarTest : public ListTest {
protected:
    // Owned here and reset in TearDown, so the screen is destroyed before the base fixture tears
    // down the data it uses.
    std::unique_ptr<TFormCalendar> Form;
    QString NameAnswer;        // the name typed into the holiday name box
    bool NameConfirmed = true; // whether that box is confirmed

    void SetUp() override {
        ListTest::SetUp();
        SetQuestionHandler([this](const TQuestion& q) {
            // The input kind is tested before the buttons, so the holiday name box always lands in
            // Questions, whatever buttons it carries.
            if (q.Kind == TQuestionKind::Input) {
                Questions.push_back(q.Text);
                return TReply{NameConfirmed ? TAnswer::OK : TAnswer::Cancel, NameAnswer};
            }
            if (q.Buttons == TButtons::OK) {
                Messages.push_back(q.Text);
                return TReply{TAnswer::OK, {}};
            }
            Questions.push_back(q.Text);
            return TReply{Answer ? TAnswer::Yes : TAnswer::Cancel, {}};
        });
        Form.reset(CreateForm<TFormCalendar>());
        Form->resize(1100, 800);
    }
    void TearDown() override {
        // The form goes first: ListTest::TearDown runs only after the screen is gone.
        Form.reset();
        ListTest::TearDown();
    }

    // Shows the month of the day in the month view with that day chosen.
    void ChooseDay(TDateTime day) {
        // Month mode is set before the date, so SetDate acts on the view that CellOf and the menu
        // read.
        Form->SetViewMode(vmMonth);
        Form->MonthCalendar()->SetDate(day);
    }
    // The month view's cell of a day as drawn.
    TCellParam CellOf(TDateTime day) {
        int col = 0, row = 0;
        // A day outside the drawn month fails the test here but does not stop it; col and row then
        // stay 0, and the cell at 0,0 is returned.
        EXPECT_TRUE(Form->MonthCalendar()->CellOf(day, col, row));
        return Form->MonthCalendar()->CellParam(col, row);
    }
    // Reads straight from the data file, not from the form's own calendar. False means no row is
    // stored for that day.
    bool Stored(TDateTime day, TCalendarItem& item) { return Data.LoadCalendarItem(day, item); }
    // Only the signal is emitted and no menu is shown; the handler still sets the check marks as
    // it would before a real popup.
    void OpenMenu() { emit Form->PopupCalendar()->aboutToShow(); }
    void FailWritesTo(const std::string& table) {
        // A SQLite trigger that aborts every INSERT into the table with 'test failure'. It stays
        // for the rest of the test, so every later save to that table fails.
        Sql(Data).ExecSQL("CREATE TRIGGER fail_" + table + " BEFORE INSERT ON " + table +
                          " BEGIN SELECT RAISE(ABORT, 'test failure'); END");
    }
    // With ORVANE_SHOT_DIR set, saves a picture of the widget there for a person to look at.
    static void Shot(QWidget* widget, const QString& name) {
        // When the variable is unset or empty, nothing is written.
        const QString dir = qEnvironmentVariable("ORVANE_SHOT_DIR");
        if (!dir.isEmpty()) widget->grab().save(dir + "/" + name + ".png");
    }
};

// Neither day has a stored entry: 6 April 2025 is a Sunday and gets the statutory holiday
// background, while Monday 7 April does not. With details on, the cell adds the kind and the hours
// after CRLF breaks.
TEST_F(CalendarTest, DaysWithoutEntriesFollowTheRuleSetWithAndWithoutDetails) {
    const TDateTime sunday = D(2025, 4, 6), monday = D(2025, 4, 7);
    ChooseDay(monday);
    const QColor legal = ToQColor(KestDriverStyle()->FCalendarLegalHolidayBackColor);
    struct {
        bool details;
        TDateTime day;
        const char* text;
        bool legalBack;
    } cases[] = {
        {false, sunday, "6", true},
        {false, monday, "7", false},
        {true, sunday, "6\r\n法定休日\r\n8H", true},
        {true, monday, "7\r\n通常営業\r\n8H", false},
    };
    for (const auto& c : cases) {
        // The check box changes between cases, so each cell is read after the form has redrawn
        // with that setting.
        Form->CBoxDetail->setChecked(c.details);
        const TCellParam p = CellOf(c.day);
        EXPECT_EQ(p.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(p.BackColor == legal, c.legalBack) << c.text;
    }
    // The year view's small calendars use the short texts.
    Form->SetViewMode(vmYear);
    Form->SetYear(2025);
    Form->CBoxDetail->setChecked(true);
    int found = 0;
    for (TVTCalendar* calendar : Form->YearCalendars()) {
        int col = 0, row = 0;
        // Sunday can appear in more than one small calendar as a spill-over cell. InPeriod keeps
        // only the calendar whose period holds it, so exactly one is counted.
        if (!calendar->View()->CellOf(sunday, col, row) || !calendar->View()->InPeriod(sunday)) continue;
        EXPECT_EQ(calendar->View()->CellParam(col, row).Text, QString::fromUtf8("6\r\n法定\r\n8H"));
        ++found;
    }
    EXPECT_EQ(found, 1);
}

TEST_F(CalendarTest, ContextMenuChangesACopyAndSavesOnlyRealChanges) {
    const TDateTime sunday = D(2025, 4, 6);
    ChooseDay(sunday);
    TCalendarItem item;
    OpenMenu();
    // With nothing stored, the menu marks the kind that the rule set gives the day and leaves the
    // holiday entry unchecked.
    EXPECT_TRUE(Form->popBusinessKinds[bkLegalHoliday]->isChecked());
    EXPECT_FALSE(Form->popHolidayEnabled->isChecked());
    Form->popBusinessKinds[bkLegalHoliday]->trigger();
    // Choosing the kind the day already has writes no row.
    EXPECT_FALSE(Stored(sunday, item)) << "already a statutory holiday: nothing saved";

    // A different kind creates the row, with 480 regular minutes as the expectations below show,
    // and recolours the cell at once.
    Form->popBusinessKinds[bkScheduledHoliday]->trigger();
    ASSERT_TRUE(Stored(sunday, item));
    EXPECT_EQ(item.BusinessKind, bkScheduledHoliday);
    EXPECT_EQ(item.RegularMinutes, 480);
    EXPECT_EQ(CellOf(sunday).BackColor, ToQColor(KestDriverStyle()->FCalendarScheduledHolidayBackColor));

    // The holiday name box: cancelled, nothing changes, on screen or in the file.
    NameConfirmed = false;
    OpenMenu();
    Form->popHolidayEnabled->trigger();
    // The only question so far is the name box, recorded by the input branch of the handler.
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], QString::fromUtf8("祝日の名称を入力してください\r\n例)こどもの日"));
    ASSERT_TRUE(Stored(sunday, item));
    // After Cancel, both the file row and the form's copy keep dkNormal, and the cell without
    // details shows only the day number.
    EXPECT_EQ(item.DayKind, dkNormal);
    ASSERT_NE(Form->Calendar().FindItem(sunday), nullptr);
    EXPECT_EQ(Form->Calendar().FindItem(sunday)->DayKind, dkNormal);
    EXPECT_EQ(CellOf(sunday).Text, "6");

    NameConfirmed = true;
    NameAnswer = "創立記念日";
    OpenMenu();
    // Still unchecked, because the cancelled run changed nothing.
    EXPECT_FALSE(Form->popHolidayEnabled->isChecked());
    Form->popHolidayEnabled->trigger();
    ASSERT_TRUE(Stored(sunday, item));
    // The confirmed name makes the day a public holiday and keeps the scheduled holiday kind
    // chosen earlier.
    EXPECT_EQ(item.DayKind, dkPublicHoliday);
    EXPECT_EQ(item.Name, "創立記念日");
    EXPECT_EQ(item.BusinessKind, bkScheduledHoliday);
    const TCellParam p = CellOf(sunday);
    // The name is shown even though details are off.
    EXPECT_EQ(p.Text, QString::fromUtf8("6\r\n創立記念日"));
    EXPECT_EQ(p.TextColor, ToQColor(KestDriverStyle()->FCalendarPublicHolidayTextColor));
    // No OK-only box came up through any of these steps.
    EXPECT_TRUE(Messages.empty());
}

// Hours are typed as decimal hours: 7.75 gives 7.75 × 60 = 465 minutes. The values 24 and 0, and
// an empty box, are refused with the same message. A scheduled holiday takes "-" and stores 0
// minutes. A checked holiday with no name is refused.
TEST_F(CalendarTest, DayEditorChecksItsInputAndCopiesBackOnOK) {
    struct {
        int kind;
        const char* hours;
        bool holiday;
        const char* name;
        const char* message; // "" when OK closes the editor
        int minutes;
    } cases[] = {
        {bkNormal, "7.75", false, "", "", 465},
        {bkNormal, "24", false, "", "所定労働時間の入力が不正です", 0},
        {bkNormal, "0", false, "", "所定労働時間の入力が不正です", 0},
        {bkNormal, "", false, "", "所定労働時間の入力が不正です", 0},
        {bkScheduledHoliday, "-", false, "", "", 0},
        {bkLegalHoliday, "8", true, "", "祝日の名称を入力してください", 0},
        {bkLegalHoliday, "8", true, "海の日", "", 480},
    };
    // One editor serves every case; owner deletes it at the end of the test.
    auto* editor = CreateForm<TCalendarItemEditor>();
    std::unique_ptr<TCalendarItemEditor> owner(editor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        // Each case starts from 450 minutes, which the editor shows as "7.5", and from a public
        // holiday named 振替休日.
        TCalendarItem item(D(2025, 7, 21));
        item.RegularMinutes = 450;
        item.DayKind = dkPublicHoliday;
        item.Name = "振替休日";
        Messages.clear();
        QString shownHours, shownTitle;
        bool nameShown = true;
        // The step runs while Execute has the editor open, and reads what the editor loaded before
        // changing anything.
        TModalSteps steps({[&](QWidget*) {
            shownHours = editor->EBoxRegularHour->text();
            shownTitle = editor->Title();
            // Unchecking first lets the test see that the name box hides with the check box; the
            // case's own value is set after that.
            editor->CBoxHoliday->setChecked(false);
            nameShown = editor->ComboName->isVisible();
            editor->CBoxHoliday->setChecked(c.holiday);
            editor->ComboName->setEditText(c.name);
            // The radio buttons are found by object name, with the business kind number appended.
            editor->findChild<QRadioButton*>(QString("RadioBusinessKind%1").arg(c.kind))->setChecked(true);
            editor->EBoxRegularHour->setText(c.hours);
            editor->ButtonOK()->click();
            // A refused OK leaves the editor open; reject closes it, so Execute returns false
            // instead of blocking.
            if (editor->isVisible()) editor->reject();
        }});
        editor->SetCalendarItem(&item);
        const bool ok = editor->Execute();
        EXPECT_EQ(shownHours, "7.5");
        EXPECT_EQ(shownTitle, QString::fromUtf8("2025年7月21日(月)"));
        EXPECT_FALSE(nameShown) << "the name box follows the check box";
        // A case is expected to close with OK exactly when its message is empty.
        EXPECT_EQ(ok, *c.message == 0);
        EXPECT_EQ(Messages.empty() ? QString() : Messages.front(), QString::fromUtf8(c.message));
        if (!ok) continue;
        EXPECT_EQ(item.RegularMinutes, c.minutes);
        EXPECT_EQ(item.BusinessKind, c.kind);
        EXPECT_EQ(item.DayKind, c.holiday ? dkPublicHoliday : dkNormal);
        // When the box is unchecked the name comes back empty, although the item started as 振替休日.
        EXPECT_EQ(item.Name, c.holiday ? c.name : "") << "unchecking clears the name";
    }
}

TEST_F(CalendarTest, BulkInputRangesFollowThePayPeriods) {
    // 20日 up to 2026/11/20, then the month's end: December is the transition period from 11/21.
    const std::vector<TClosingDayChange> changed{{D(2026, 11, 21), 20}};
    // Worked cases: closing day 20 in April 2025 gives 21 March to 20 April; 0 and 31 both mean
    // the month's end. With closing day 30, February 2023 ends on the 28th and runs from 31
    // January, and March then runs from 1 to 30 March. A year view with a beginning of 4 and
    // closing day 20 spans 21 March 2024 to 20 March 2025. With the change list, November 2026
    // still closes on the 20th, December runs from 21 November to 31 December, and the year 2026
    // runs from 21 December 2025.
    struct {
        TCalendarViewMode mode;
        int year, month, closingDay, beginning;
        std::vector<TClosingDayChange> earlier;
        TDateTime start, end;
    } cases[] = {
        {vmMonth, 2024, 6, 0, 1, {}, D(2024, 6, 1), D(2024, 6, 30)},
        {vmMonth, 2024, 6, 31, 1, {}, D(2024, 6, 1), D(2024, 6, 30)},
        {vmMonth, 2025, 4, 20, 1, {}, D(2025, 3, 21), D(2025, 4, 20)},
        {vmMonth, 2023, 2, 30, 1, {}, D(2023, 1, 31), D(2023, 2, 28)},
        {vmMonth, 2023, 3, 30, 1, {}, D(2023, 3, 1), D(2023, 3, 30)},
        {vmYear, 2024, 0, 20, 4, {}, D(2024, 3, 21), D(2025, 3, 20)},
        {vmYear, 2024, 0, 0, 4, {}, D(2024, 4, 1), D(2025, 3, 31)},
        {vmMonth, 2026, 11, 0, 1, changed, D(2026, 10, 21), D(2026, 11, 20)},
        {vmMonth, 2026, 12, 0, 1, changed, D(2026, 11, 21), D(2026, 12, 31)},
        {vmYear, 2026, 0, 0, 1, changed, D(2025, 12, 21), D(2026, 12, 31)},
    };
    for (const auto& c : cases) {
        TCalcSetting rule;
        rule.ClosingDay = c.closingDay;
        rule.BeginningOfPeriod = c.beginning;
        rule.EarlierClosingDays = c.earlier;
        const TPeriod p = RepeatRange(c.mode, c.year, c.month, rule);
        EXPECT_EQ(DateToStr(p.Start), DateToStr(c.start)) << c.year << "/" << c.month << " " << c.closingDay;
        EXPECT_EQ(DateToStr(p.End), DateToStr(c.end)) << c.year << "/" << c.month << " " << c.closingDay;
    }
}

TEST_F(CalendarTest, BulkInputSetsTheChosenWeekdayAndCountsTheDaysSaved) {
    // 22 March 2025 is a Saturday inside April's pay period: 21 March to 20 April, judging by the
    // days expected below.
    TCalendarItem kept(D(2025, 3, 22));
    kept.DayKind = dkPublicHoliday;
    kept.Name = "記念日";
    kept.Memo = "残す";
    ASSERT_EQ(Data.SaveCalendarItem(kept), 1);
    // The step works on the registry's editor, which is the one InputRepeatedDays opens.
    auto* editor = Screens().Get<TRepeatCalendarItemEditor>();
    QString title, label1;
    auto chooseSaturdays = [&](QWidget*) {
        title = editor->Title();
        label1 = editor->LabelRepeat1->text();
        // The weekday offered is that of the day passed in; 5 April 2025 and 7 June 2025 are both
        // Saturdays.
        EXPECT_EQ(editor->ComboDayOfWeek->currentText(), QString::fromUtf8("毎週 土曜日"));
        EXPECT_FALSE(editor->CBoxHoliday->isVisible());
        editor->ButtonOK()->click();
    };
    {
        TModalSteps steps({chooseSaturdays});
        // The five Saturdays of the period are 22 and 29 March and 5, 12 and 19 April; the return
        // value is the number of days saved.
        EXPECT_EQ(InputRepeatedDays(Data, vmMonth, 2025, 4, D(2025, 4, 5), nullptr), 5);
    }
    EXPECT_EQ(title, QString::fromUtf8("2025年4月 の一括入力"));
    EXPECT_EQ(label1, QString::fromUtf8("2025年4月の"));
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0],
              QString::fromUtf8("指定した5日分を一括で設定します。\r\n既に入力されている場合は上書きされます。"
                                "\r\nよろしいですか？"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], QString::fromUtf8("5件のデータを保存しました"));
    TCalendarItem item;
    for (int day : {22, 29}) {
        ASSERT_TRUE(Data.LoadCalendarItem(D(2025, 3, day), item));
        EXPECT_EQ(item.BusinessKind, bkScheduledHoliday);
    }
    for (int day : {5, 12, 19}) {
        ASSERT_TRUE(Data.LoadCalendarItem(D(2025, 4, day), item));
        EXPECT_EQ(item.BusinessKind, bkScheduledHoliday);
        EXPECT_EQ(item.RegularMinutes, 480);
    }
    // 26 April comes after the closing on the 20th.
    EXPECT_FALSE(Data.LoadCalendarItem(D(2025, 4, 26), item)) << "the 26th lies in May's period";
    ASSERT_TRUE(Data.LoadCalendarItem(D(2025, 3, 22), item));
    // The business kind of 22 March becomes a scheduled holiday, as the loop above checks, while
    // its name, kind of day and memo stay.
    EXPECT_EQ(item.Name, "記念日") << "a stored day keeps its name, kind of day and remark";
    EXPECT_EQ(item.Memo, "残す");

    // A save that fails is reported and counts nothing.
    Messages.clear();
    FailWritesTo("calendar_items");
    {
        TModalSteps steps({chooseSaturdays});
        // With the trigger in place, the whole bulk save returns -1 and reports one message
        // instead of counting.
        EXPECT_EQ(InputRepeatedDays(Data, vmMonth, 2025, 6, D(2025, 6, 7), nullptr), -1);
    }
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].startsWith(QString::fromUtf8("カレンダーを保存できませんでした。")))
        << Messages[0].toStdString();
}

TEST_F(CalendarTest, PublicHolidaysOfTheBusinessYearShowTheirChangesAndRunOnce) {
    // April starts the business year and closing day 31 closes at the month's end, so the year
    // runs from 1 April 2025 to 31 March 2026.
    Setting.BeginningOfPeriod = 4;
    Setting.ClosingDay = 31;
    TCalendarItem entered(D(2025, 11, 3)); // culture day, entered as a working day
    entered.RegularMinutes = 300;
    ASSERT_EQ(Data.SaveCalendarItem(entered), 1);
    auto* dialog = Screens().Get<THolidayFillDialog>();
    int listed = 0;
    QString firstRow, kindOfCultureDay;
    TModalSteps steps({[&](QWidget*) {
        // Row 0 is the header, so the number of rows minus one is the number of listed holidays.
        listed = dialog->FChangeGrid->RowCount() - 1;
        // The columns are 0 for the date, 1 for the name and 2 for the change.
        firstRow = dialog->FChangeGrid->Cells(0, 1) + " " + dialog->FChangeGrid->Cells(1, 1) + " " +
                   dialog->FChangeGrid->Cells(2, 1);
        for (int r = 1; r < dialog->FChangeGrid->RowCount(); ++r)
            if (dialog->FChangeGrid->Cells(1, r) == QString::fromUtf8("文化の日"))
                kindOfCultureDay = dialog->FChangeGrid->Cells(2, r);
        dialog->ButtonOK()->click();
    }});
    const TPeriod year{D(2025, 4, 1), D(2026, 3, 31)};
    // Every holiday of the year is counted and listed, including 3 November, which keeps its
    // stored kind and 300 minutes.
    const int saved = FillPublicHolidays(Data, year, "2025年度", nullptr);
    const int holidays = int(PublicHolidaysBetween(year.Start, year.End).size());
    EXPECT_EQ(saved, holidays);
    EXPECT_EQ(listed, holidays);
    EXPECT_EQ(firstRow, QString::fromUtf8("2025年4月29日(火) 昭和の日 通常営業 → 所定休日"));
    EXPECT_EQ(kindOfCultureDay, QString::fromUtf8("通常営業（変更なし）")) << "an entered day keeps its kind";
    EXPECT_EQ(Messages.back(), QString::fromUtf8("%1件のデータを保存しました").arg(holidays));
    TCalendarItem item;
    // The substitute holiday after Labour Thanksgiving is stored as a scheduled holiday named
    // 振替休日.
    ASSERT_TRUE(Data.LoadCalendarItem(D(2025, 11, 24), item));
    EXPECT_EQ(item.Name, "振替休日");
    EXPECT_EQ(item.BusinessKind, bkScheduledHoliday);
    ASSERT_TRUE(Data.LoadCalendarItem(D(2025, 11, 3), item));
    EXPECT_EQ(item.BusinessKind, bkNormal);
    EXPECT_EQ(item.RegularMinutes, 300);
    // 3 May 2026 falls after the year's end on 31 March 2026.
    EXPECT_FALSE(Data.LoadCalendarItem(D(2026, 5, 3), item)) << "outside the business year";

    // A second run finds nothing to change and refuses OK.
    Messages.clear();
    QString count;
    TModalSteps again({[&](QWidget*) {
        count = dialog->LabelCount->text();
        dialog->ButtonOK()->click();
        // OK is refused when there is nothing to change, so reject closes the dialog.
        if (dialog->isVisible()) dialog->reject();
    }});
    // Nothing is saved, and the only message is the same text the dialog showed.
    EXPECT_EQ(FillPublicHolidays(Data, year, "2025年度", nullptr), 0);
    EXPECT_TRUE(count.contains(QString::fromUtf8("変更する日はありません"))) << count.toStdString();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], QString::fromUtf8("変更する日はありません"));
}

TEST_F(CalendarTest, AScheduledSaturdayReachesTheTimeCardsAtOnce) {
    const int id = AddEmployee("山田太郎");
    // Monday 7 April to Wednesday 9 April and Saturday 12 April 2025, ten hours a day.
    for (int d : {7, 8, 9, 12})
        AddCard(id, D(2025, 4, d), 0, 800, 0, 1800);
    const TPeriod april = Setting.PeriodOfMonth(2025, 4);
    const TPeriodTotals before = Data.LoadPeriodTotals(id, april.Start, april.End);
    ChooseDay(D(2025, 4, 12));
    // Saving the day reworks that employee's stored card for the same date at once, without any
    // reload.
    Form->popBusinessKinds[bkScheduledHoliday]->trigger();

    TTimeCard card;
    ASSERT_TRUE(Data.LoadTimeCard(id, D(2025, 4, 12), card));
    EXPECT_EQ(card.BusinessKind, bkScheduledHoliday);
    // The scheduled hours of the Saturday become overtime within the statutory day.
    const TPeriodTotals after = Data.LoadPeriodTotals(id, april.Start, april.End);
    // The day's 480 scheduled minutes move from normal work to overtime within the statutory day;
    // the total stays the same.
    EXPECT_EQ(after.WorkMinutes[wtkNormal], before.WorkMinutes[wtkNormal] - 480);
    EXPECT_EQ(after.WorkMinutes[wtkOverInLegal], before.WorkMinutes[wtkOverInLegal] + 480);
    auto list = std::unique_ptr<TFormTimeCardListByEmployee>(CreateForm<TFormTimeCardListByEmployee>());
    list->SetEmployeeID(id);
    list->SetYearMonth(2025, 4);
    list->RefreshData();
    // A row above 0 means the day was found below the grid's header.
    const int row = RowOfDay(list->Grid(), D(2025, 4, 12));
    ASSERT_GT(row, 0);
    // Column 3 holds the short kind text of the card.
    EXPECT_EQ(list->Grid()->Cells(3, row), QString::fromUtf8("所定"));
}

TEST_F(CalendarTest, PrintsOnePortraitPageInBothViews) {
    Form->show();
    for (TCalendarViewMode mode : {vmMonth, vmYear}) {
        Form->SetViewMode(mode);
        Form->CBoxDetail->setChecked(true);
        QPrinter& printer = Form->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        const std::string file = Folder.File(mode == vmMonth ? "month.pdf" : "year.pdf");
        printer.setOutputFileName(QString::fromStdString(file));
        printer.setPageOrientation(QPageLayout::Portrait);
        Form->PrintTo(printer);
        QFile pdf(QString::fromStdString(file));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        // Each page object of the PDF has the text "/Type /Page" followed by a newline. The
        // page-tree object "/Type /Pages" does not match, so the count is the number of pages.
        EXPECT_EQ(pdf.readAll().count("/Type /Page\n"), 1);
        Shot(Form.get(), mode == vmMonth ? "calendar_month" : "calendar_year");
    }
}

} // namespace
