/*
 * Tests for TTimeRangeEdit, a row of two date combos and two time boxes that edits one TTimeRange
 * through a pointer. Text typed into a box is written into the range as soon as it reads as a time
 * of the day, and OnTimeChange is called for each change that lands. Enter and Shift+Enter move
 * the focus along the row, and at either end of the row OnSelectOther is called instead, with the
 * direction.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "screens/timecards/timerangeedit.h"

namespace {
const TDateTime Day = EncodeDate(2025, 3, 10);
}

TEST(TimeRangeEdit, TypedTimesWriteIntoTheBreakAtOnce) {
    TTimeRange range(trkBreak, Day.AddHours(12), Day.AddHours(13));
    TTimeRangeEdit row;
    // BuildDateList(Day, 5) runs from the day before Day to five days after it, so the end combo
    // can also pick the next day.
    row.SetDateList(BuildDateList(Day, 5));
    row.SetTimeRange(&range);
    int changes = 0;
    row.OnTimeChange = [&](TTimeRangeEdit*) { ++changes; };
    EXPECT_EQ(row.EBoxStartTime->text(), "12:00");
    EXPECT_EQ(row.ComboStartDate->currentData().toInt(), Day.DayNumber());

    // Clearing the box is not a time, so the range keeps its 12:00 start.
    row.EBoxStartTime->clear();
    EXPECT_EQ(range.StartTime, Day.AddHours(12)); // an empty box changes nothing
    std::vector<TDateTime> seen;
    for (const char* key : {"9", "3", "0"}) {
        QTest::keyClicks(row.EBoxStartTime, key);
        seen.push_back(range.StartTime);
    }
    // "93" is no time (0:93): the range keeps 0:09 until "930" reads as 9:30.
    EXPECT_EQ(seen, (std::vector<TDateTime>{Day.AddMinutes(9), Day.AddMinutes(9), Day.AddMinutes(570)}));
    // Only two changes land: "9" makes 0:09 and "930" makes 9:30, while "93" leaves the range as
    // it was.
    EXPECT_EQ(changes, 2);

    // Each of these texts is refused as a time of the day, so the range keeps its 13:00 end
    // whatever the box shows.
    for (const char* refused : {"2400", "2530", "975", "-5", "9.5", "12345", "9:3:0"}) {
        row.EBoxEndTime->setText(refused);
        EXPECT_EQ(range.EndTime, Day.AddHours(13)) << refused;
    }
    row.EBoxEndTime->setText("1330");
    // The time and the date combo write into the range independently: 13:30 in the box and the
    // next day in the combo give 13:30 on 11 March.
    row.ComboEndDate->setCurrentIndex(row.ComboEndDate->findData(Day.DayNumber() + 1));
    EXPECT_EQ(range.EndTime, Day.AddDays(1).AddMinutes(13 * 60 + 30));

    TTimeRange outside(trkBreak, Day.AddDays(20).AddHours(1), Day.AddDays(20).AddHours(2));
    row.SetTimeRange(&outside);
    // A day that is not in the list leaves the combo with no selection, while the box still shows
    // the time.
    EXPECT_EQ(row.ComboStartDate->currentIndex(), -1);
    EXPECT_EQ(row.EBoxStartTime->text(), "1:00");
}

TEST(TimeRangeEdit, EnterMovesWithinTheRowAndAsksToLeaveAtItsEnds) {
    TTimeRange range(trkBreak, Day.AddHours(12), Day.AddHours(13));
    TTimeRangeEdit row;
    row.SetDateList(BuildDateList(Day, 5));
    row.SetTimeRange(&range);
    row.show();
    row.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&row));
    std::vector<bool> leaves;
    // forward is true when the focus leaves past the row's end and false when it leaves before its
    // start.
    row.OnSelectOther = [&](TTimeRangeEdit*, bool forward) { leaves.push_back(forward); };
    row.EBoxStartTime->setFocus();
    // Focus order is start date, start time, end date, end time, so Enter in the start time box
    // goes to the end date combo.
    QTest::keyClick(row.EBoxStartTime, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), row.ComboEndDate);
    QTest::keyClick(row.ComboEndDate, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), row.EBoxStartTime);
    // Enter on the last box and Shift+Enter on the first leave the row, so exactly two leaves are
    // recorded, forward first.
    QTest::keyClick(row.EBoxEndTime, Qt::Key_Return);
    QTest::keyClick(row.ComboStartDate, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(leaves, (std::vector<bool>{true, false}));
}
