/*
 * Drives the time card editor dialog through TModalSteps, whose step lambdas run while Execute
 * holds the dialog open. Each test checks what Execute returns and what it writes back into the
 * card given to SetTimeCard. A test sets the card, queues steps that find children by object name,
 * type or click into them, and record what is shown, then closes with OK or Cancel. Assertions run
 * only after Execute returns. The tests cover recalculation while typing, parsing of time boxes,
 * leave and holiday kinds, the checks run on OK, read-only confirmed cards, summary rows and Enter
 * navigation.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/modalsteps.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "controls/exgrid.h"
#include "controls/imagebutton.h"
#include "screenfixture.h"
#include "screens/timecards/timecardeditor.h"
#include "screens/timecards/timerangeedit.h"

namespace {

// Every card here is dated on this day, so Day plus minutes gives a time on the card's own day.
const TDateTime Day = EncodeDate(2025, 4, 9);

// A 9:00 to 18:00 card with no breaks, the base that each test edits.
TTimeCard DayShift(int employeeID) {
    TTimeCard card(employeeID, Day);
    card.WorkTime = TTimeRange(trkWork, Day.AddHours(9), Day.AddHours(18));
    return card;
}

} // namespace

// The fixture fetches the editor from the screen registry once per test. Tests that call Execute
// several times reuse it, handing it a fresh card each time.
class TimeCardEditorTest : public ScreenTest {
protected:
    TTimeCardEditor* Editor = nullptr;
    void SetUp() override {
        ScreenTest::SetUp();
        Editor = Screens().Get<TTimeCardEditor>();
    }
};

TEST_F(TimeCardEditorTest, TypingRecalculatesAndOKHandsBackTheCard) {
    TTimeCard card = DayShift(EmployeeID);
    Editor->SetTimeCard(&card);
    QString title, worked, activeBefore;
    // The values are recorded inside the step and asserted only after Execute returns, because the
    // step runs while the dialog is modal.
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        title = Child<QLabel>(dlg, "LabelTitle")->text();
        // "930" without a colon is read as 9:30. After Return the summary shows 9:00 worked, that
        // is 9:30 to 18:30 with no break yet.
        Type(Child<QLineEdit>(dlg, "EBoxStartTime"), "930");
        QTest::keyClick(Child<QLineEdit>(dlg, "EBoxStartTime"), Qt::Key_Tab);
        Type(Child<QLineEdit>(dlg, "EBoxEndTime"), "1830");
        QTest::keyClick(Child<QLineEdit>(dlg, "EBoxEndTime"), Qt::Key_Return);
        activeBefore = Summary(dlg, "労働時間");
        // Adding a break creates row RangeEdit_1. A 12:00 to 13:00 break cuts the 9 hours to 8:00,
        // which is 480 minutes, all of it normal work.
        Child<TVTImageButton>(dlg, "ButtonAddBreak")->Click();
        auto* row = Child<TTimeRangeEdit>(dlg, "RangeEdit_1");
        Type(row->EBoxStartTime, "1200");
        Type(row->EBoxEndTime, "1300");
        worked = Summary(dlg, "労働時間");
        // Late coming is a duration: "15" is saved as 15 minutes.
        Type(Child<QLineEdit>(dlg, "EBoxLateComing"), "15");
        Shot(dlg, "timecardeditor");
        Child<QPushButton>(dlg, "ButtonOK")->click();
    }});
    ASSERT_TRUE(Editor->Execute());
    EXPECT_EQ(title, "4月9日(水) の 山田 太郎");
    EXPECT_EQ(activeBefore, "9:00");
    EXPECT_EQ(worked, "8:00");
    EXPECT_EQ(card.WorkTime.StartTime, Day.AddMinutes(9 * 60 + 30));
    EXPECT_EQ(card.WorkTime.EndTime, Day.AddMinutes(18 * 60 + 30));
    ASSERT_EQ(card.Breaks.size(), 1u);
    EXPECT_EQ(card.Breaks[0].StartTime, Day.AddHours(12));
    EXPECT_EQ(card.Breaks[0].EndTime, Day.AddHours(13));
    EXPECT_EQ(card.ActiveMinutes(), 480);
    EXPECT_EQ(card.LateComingMinutes, 15);
    EXPECT_EQ(card.GetWorkDetail(wtkNormal), 480);
}

TEST_F(TimeCardEditorTest, BoxesAreRewrittenWhenLeftAndRefuseWhatIsNoTime) {
    TTimeCard card = DayShift(EmployeeID);
    Editor->SetTimeCard(&card);
    std::vector<QString> messages;
    // Every message box is answered OK and its text is collected, so the refusal's wording can be
    // checked afterwards.
    SetQuestionHandler([&](const TQuestion& q) {
        messages.push_back(q.Text);
        return TReply{TAnswer::OK, {}};
    });
    QString startShown, lettersKept, refusedShown;
    bool focusKept = false;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        auto* start = Child<QLineEdit>(dlg, "EBoxStartTime");
        // Letters, spaces and the full-width digit are not kept, so "8a ", then "０", then "5"
        // leave only "85".
        Type(start, "8a ");
        QKeyEvent fullWidth(QEvent::KeyPress, 0, Qt::NoModifier, "０");
        QApplication::sendEvent(start, &fullWidth);
        QTest::keyClicks(start, "5");
        lettersKept = start->text();
        Type(start, "975");
        QTest::keyClick(start, Qt::Key_Tab); // 9:75 is no time: refused, and the box keeps the focus
        QTest::qWait(50);
        refusedShown = start->text();
        focusKept = QApplication::focusWidget() == start;
        QTest::keyClicks(QApplication::focusWidget(), "1015"); // the whole text was selected again
        QTest::keyClick(start, Qt::Key_Tab);
        startShown = start->text();
        Child<QPushButton>(dlg, "ButtonOK")->click();
    }});
    ASSERT_TRUE(Editor->Execute());
    SetQuestionHandler(nullptr);
    EXPECT_EQ(lettersKept, "85");
    EXPECT_EQ(refusedShown, "975");
    EXPECT_TRUE(focusKept);
    // Only the 9:75 refusal produced a message. 10:15 was accepted without one.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "「975」は時刻として読めません。\r\n0:00～23:59の時刻を「930」または「9:30」のように入力してください");
    // When the box is left, its text is rewritten in clock form: "1015" shows as 10:15.
    EXPECT_EQ(startShown, "10:15");
    EXPECT_EQ(card.WorkTime.StartTime, Day.AddMinutes(10 * 60 + 15));
}

TEST_F(TimeCardEditorTest, HalfDayLeaveAndUnworkedHoliday) {
    TTimeCard card = DayShift(EmployeeID);
    Editor->SetTimeCard(&card);
    bool hiddenWhole = false, shownHalf = false;
    QString dash;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        auto* kind = Child<QComboBox>(dlg, "ComboBusinessKind");
        // The combo index is set from the business kind value itself, and the saved card is
        // checked to hold bkPaidHoliday.
        kind->setCurrentIndex(bkPaidHoliday);
        // A whole paid holiday hides the time boxes and shows "-" for worked time. Ticking half
        // day shows the boxes again.
        hiddenWhole = !Child<QLineEdit>(dlg, "EBoxStartTime")->isVisible();
        dash = Summary(dlg, "労働時間");
        Child<QCheckBox>(dlg, "CBoxHalfDay")->setChecked(true);
        shownHalf = Child<QLineEdit>(dlg, "EBoxStartTime")->isVisible();
        // With half day ticked, the end moves to 13:00. 9:00 to 13:00 is 240 minutes, saved with a
        // day rate of 0.5.
        Type(Child<QLineEdit>(dlg, "EBoxEndTime"), "1300");
        Shot(dlg, "timecardeditor-halfday");
        Child<QPushButton>(dlg, "ButtonOK")->click();
    }});
    ASSERT_TRUE(Editor->Execute());
    EXPECT_TRUE(hiddenWhole);
    EXPECT_EQ(dash, "-");
    EXPECT_TRUE(shownHalf);
    EXPECT_EQ(card.BusinessKind, bkPaidHoliday);
    EXPECT_EQ(card.DayRate, 0.5);
    EXPECT_EQ(card.ActiveMinutes(), 240);

    // A statutory holiday not ticked as worked is accepted as it is and keeps no work.
    TTimeCard holiday = DayShift(EmployeeID);
    holiday.Breaks.emplace_back(trkBreak, Day.AddHours(20), Day.AddHours(25)); // would fail every check
    holiday.RegularMinutes = 480;
    Editor->SetTimeCard(&holiday);
    TModalSteps steps2({[&](QWidget* dlg) {
        Activate(dlg);
        Child<QComboBox>(dlg, "ComboBusinessKind")->setCurrentIndex(bkLegalHoliday);
        Child<QCheckBox>(dlg, "CBoxWorkDay")->setChecked(false);
        Child<QPushButton>(dlg, "ButtonOK")->click();
    }});
    ASSERT_TRUE(Editor->Execute());
    EXPECT_EQ(holiday.BusinessKind, bkLegalHoliday);
    // The 20:00 to 25:00 break did not block OK. The saved card has no span, no breaks and no
    // regular minutes, and its day rate is 1.
    EXPECT_EQ(holiday.WorkTime.Minutes(), 0);
    EXPECT_TRUE(holiday.Breaks.empty());
    EXPECT_EQ(holiday.RegularMinutes, 0);
    EXPECT_EQ(holiday.DayRate, 1);
}

TEST_F(TimeCardEditorTest, ChecksKeepTheEditorOpenWithTheInput) {
    // Each case sets the end and the breaks, then presses OK. When a message is expected, two more
    // steps follow: one reads the message box, and one checks that the editor is still open
    // showing 9:00, then cancels.
    struct Case {
        std::vector<std::pair<int, int>> breaks; // minutes from 0:00 of the day
        int endMinutes;
        const char* message;
    } cases[] = {
        {{}, 9 * 60, "出勤/退勤時刻の入力を確認してください"},
        {{{13 * 60, 12 * 60}}, 18 * 60, "休憩時間の入力を確認してください"},
        {{{0, 0}}, 18 * 60, "休憩時間が範囲外です\n1番目の休憩 0:00～0:00 が勤務 9:00～18:00 の外にあります"},
        {{{12 * 60, 13 * 60}, {12 * 60 + 30, 12 * 60 + 45}}, 18 * 60, "休憩時間に重複があります"},
        {{{17 * 60, 18 * 60}}, 18 * 60, nullptr}, // a break ending with the work is accepted
    };
    // In order, the cases are: 9:00 to 9:00 is no span; a 13:00 to 12:00 break is reversed; a 0:00
    // to 0:00 break lies outside 9:00 to 18:00; 12:30 to 12:45 overlaps 12:00 to 13:00; a 17:00 to
    // 18:00 break passes.
    for (const auto& c : cases) {
        TTimeCard card = DayShift(EmployeeID);
        card.WorkTime.EndTime = Day.AddMinutes(c.endMinutes);
        for (auto [s, e] : c.breaks)
            card.Breaks.emplace_back(trkBreak, Day.AddMinutes(s), Day.AddMinutes(e));
        Editor->SetTimeCard(&card);
        QString message, stillOpenText;
        std::vector<TModalSteps::TStep> actions = {[&](QWidget* dlg) {
            Activate(dlg);
            Child<QPushButton>(dlg, "ButtonOK")->click();
        }};
        if (c.message) {
            actions.push_back([&](QWidget* box) { message = TakeMessage(box); });
            actions.push_back([&](QWidget* dlg) {
                Activate(dlg);
                stillOpenText = Child<QLineEdit>(dlg, "EBoxStartTime")->text();
                Child<QPushButton>(dlg, "ButtonCancel")->click();
            });
        }
        TModalSteps steps(actions);
        // Execute returns true only for the case with no message, the last one.
        EXPECT_EQ(Editor->Execute(), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(message, c.message);
            EXPECT_EQ(stillOpenText, "9:00");
        }
    }
}

TEST_F(TimeCardEditorTest, ConfirmedCardsOpenReadOnly) {
    TTimeCard card = DayShift(EmployeeID);
    card.Status = dsStored;
    Editor->SetTimeCard(&card);
    bool okEnabled = true, kindEnabled = true, labelShown = false;
    QString focused;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        // The wait lets the dialog settle its first focus before the focus is read.
        QTest::qWait(50);
        okEnabled = Child<QPushButton>(dlg, "ButtonOK")->isEnabled();
        kindEnabled = Child<QComboBox>(dlg, "ComboBusinessKind")->isEnabled();
        labelShown = Child<QLabel>(dlg, "LabelReadOnly")->isVisible();
        // The focus is read as an object name, or as an empty string when nothing has the focus,
        // so the check against ButtonCancel fails plainly instead of dereferencing null.
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    EXPECT_FALSE(Editor->Execute());
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(kindEnabled);
    EXPECT_TRUE(labelShown);
    EXPECT_EQ(focused, "ButtonCancel");
}

TEST_F(TimeCardEditorTest, SummaryRowsFollowTheMonthPremium) {
    for (bool monthOn : {false, true}) {
        // The month premium setting changes the summary grid from 9 rows to 11.
        Setting.EnabledLegalOverMinutesPerMonth = monthOn;
        TTimeCard card = DayShift(EmployeeID);
        // The card points at the fixture's Setting, so the editor sees the change made for each
        // pass.
        card.Setting = &Setting;
        // 2000 minutes shows as 33:20, that is 33 hours 20 minutes, with either setting.
        card.WeekMinutes = 2000;
        Editor->SetTimeCard(&card);
        int rows = 0;
        QString week;
        TModalSteps steps({[&](QWidget* dlg) {
            Activate(dlg);
            rows = dlg->findChild<TExGrid*>("FSummaryGrid")->RowCount();
            week = Summary(dlg, "週の労働時間");
            Child<QPushButton>(dlg, "ButtonCancel")->click();
        }});
        Editor->Execute();
        EXPECT_EQ(rows, monthOn ? 11 : 9);
        EXPECT_EQ(week, "33:20");
    }
}

TEST_F(TimeCardEditorTest, EnterWalksTheInputsAndTheBreakRows) {
    TTimeCard card = DayShift(EmployeeID);
    card.Breaks.emplace_back(trkBreak, Day.AddHours(12), Day.AddHours(13));
    card.Breaks.emplace_back(trkBreak, Day.AddHours(15), Day.AddMinutes(15 * 60 + 15));
    Editor->SetTimeCard(&card);
    QStringList path;
    TModalSteps steps({[&](QWidget* dlg) {
        Activate(dlg);
        // A break row's box is named as row.box, so the path shows which row had the focus.
        auto focused = [&] {
            QWidget* f = QApplication::focusWidget();
            QString name = f ? f->objectName() : "-";
            if (f && f->parentWidget() && f->parentWidget()->objectName().startsWith("RangeEdit_"))
                name = f->parentWidget()->objectName() + "." + name;
            return name;
        };
        // From leaving early, nine Returns walk the four boxes of each of the two break rows, then
        // reach OK.
        Child<QLineEdit>(dlg, "EBoxLeaveEarly")->setFocus();
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            path << focused();
        }
        auto* first = Child<TTimeRangeEdit>(dlg, "RangeEdit_1")->ComboStartDate;
        first->setFocus();
        // Shift+Return from the first row's start date goes back to EBoxLeaveEarly, the box before
        // the break rows.
        QTest::keyClick(first, Qt::Key_Return, Qt::ShiftModifier);
        path << focused();
        Child<QPushButton>(dlg, "ButtonCancel")->click();
    }});
    Editor->Execute();
    EXPECT_EQ(path, QStringList({"RangeEdit_1.ComboStartDate", "RangeEdit_1.EBoxStartTime", "RangeEdit_1.ComboEndDate",
                                 "RangeEdit_1.EBoxEndTime", "RangeEdit_2.ComboStartDate", "RangeEdit_2.EBoxStartTime",
                                 "RangeEdit_2.ComboEndDate", "RangeEdit_2.EBoxEndTime", "ButtonOK", "EBoxLeaveEarly"}))
        << path.join(",").toStdString();
}
