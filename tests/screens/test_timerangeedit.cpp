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
    row.SetDateList(BuildDateList(Day, 5));
    row.SetTimeRange(&range);
    int changes = 0;
    row.OnTimeChange = [&](TTimeRangeEdit*) { ++changes; };
    EXPECT_EQ(row.EBoxStartTime->text(), "12:00");
    EXPECT_EQ(row.ComboStartDate->currentData().toInt(), Day.DayNumber());

    row.EBoxStartTime->clear();
    EXPECT_EQ(range.StartTime, Day.AddHours(12)); // an empty box changes nothing
    std::vector<TDateTime> seen;
    for (const char* key : {"9", "3", "0"}) {
        QTest::keyClicks(row.EBoxStartTime, key);
        seen.push_back(range.StartTime);
    }
    EXPECT_EQ(seen, (std::vector<TDateTime>{Day.AddMinutes(9), Day.AddMinutes(93), Day.AddMinutes(570)}));
    EXPECT_EQ(changes, 3);

    row.EBoxEndTime->setText("2400"); // the day stays: only its selector moves it
    EXPECT_EQ(range.EndTime, Day);
    row.ComboEndDate->setCurrentIndex(row.ComboEndDate->findData(Day.DayNumber() + 1));
    EXPECT_EQ(range.EndTime, Day.AddDays(1));

    row.EBoxEndTime->setText("1300");
    row.EBoxEndTime->setText("-5"); // can be typed, changes nothing
    EXPECT_EQ(range.EndTime, Day.AddDays(1).AddHours(13));
    row.show();
    row.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&row));
    row.EBoxEndTime->setFocus();
    row.EBoxStartTime->setFocus(); // leaving rewrites the box, which applies 0:00
    EXPECT_EQ(row.EBoxEndTime->text(), "0:00");
    EXPECT_EQ(range.EndTime, Day.AddDays(1)); // 0:00 of the day chosen

    TTimeRange outside(trkBreak, Day.AddDays(20).AddHours(1), Day.AddDays(20).AddHours(2));
    row.SetTimeRange(&outside);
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
    row.OnSelectOther = [&](TTimeRangeEdit*, bool forward) { leaves.push_back(forward); };
    row.EBoxStartTime->setFocus();
    QTest::keyClick(row.EBoxStartTime, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), row.ComboEndDate);
    QTest::keyClick(row.ComboEndDate, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), row.EBoxStartTime);
    QTest::keyClick(row.EBoxEndTime, Qt::Key_Return);
    QTest::keyClick(row.ComboStartDate, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(leaves, (std::vector<bool>{true, false}));
}
