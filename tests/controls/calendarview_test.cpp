// The calendar view: the period it shows for each closing day and week start, the texts and colours of its
// cells, the selection of days, and the caption of TVTCalendar.
#include "controls/calendarview.h"
#include "controls/imagebutton.h"
#include "controls/imagelist.h"
#include "qtapp.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

class CalendarViewTest : public ::testing::Test {
protected:
    // Declared before View, so the application guard is built first and destroyed last.
    TAppGuard Guard;
    TVTCalendarView View;

    // The texts of the day cells of one row.
    QStringList RowTexts(int row) const {
        QStringList texts;
        for (int c = 0; c < 7; ++c)
            texts << View.CellParam(c, row).Text;
        return texts;
    }
};

TEST_F(CalendarViewTest, PeriodsForEachClosingDayAndWeekStart) {
    // Closing day 0 means the month's end; startOfWeek 1 begins the week on Sunday and 2 on
    // Monday. For example, with closing day 20, April 2025 runs from 21 March to 20 April and is
    // shown from Sunday 16 March to Saturday 26 April.
    struct {
        int closingDay, startOfWeek, year, month;
        TDateTime start, end, firstShown, lastShown;
        const char* firstInPeriod; // the text of the period's first day
    } cases[] = {
        {0, 1, 2025, 5, D(2025, 5, 1), D(2025, 5, 31), D(2025, 4, 27), D(2025, 5, 31), "5/1"},
        {0, 2, 2025, 5, D(2025, 5, 1), D(2025, 5, 31), D(2025, 4, 28), D(2025, 6, 1), "5/1"},
        {0, 1, 2026, 2, D(2026, 2, 1), D(2026, 2, 28), D(2026, 2, 1), D(2026, 2, 28), "2/1"},
        {15, 1, 2025, 5, D(2025, 4, 16), D(2025, 5, 15), D(2025, 4, 13), D(2025, 5, 17), "4/16"},
        {20, 1, 2025, 4, D(2025, 3, 21), D(2025, 4, 20), D(2025, 3, 16), D(2025, 4, 26), "3/21"},
        {20, 2, 2025, 4, D(2025, 3, 21), D(2025, 4, 20), D(2025, 3, 17), D(2025, 4, 20), "3/21"},
        {28, 1, 2025, 2, D(2025, 1, 29), D(2025, 2, 28), D(2025, 1, 26), D(2025, 3, 1), "1/29"},
        {28, 2, 2025, 3, D(2025, 3, 1), D(2025, 3, 28), D(2025, 2, 24), D(2025, 3, 30), "3/1"},
        // The periods tile the calendar: after a short February the next period starts on 1 March.
        {30, 1, 2025, 2, D(2025, 1, 31), D(2025, 2, 28), D(2025, 1, 26), D(2025, 3, 1), "1/31"},
        {31, 1, 2025, 2, D(2025, 2, 1), D(2025, 2, 28), D(2025, 1, 26), D(2025, 3, 1), "2/1"},
        {31, 2, 2025, 2, D(2025, 2, 1), D(2025, 2, 28), D(2025, 1, 27), D(2025, 3, 2), "2/1"},
    };
    // At the end of each case, the column widths and row heights, each with its grid line, must
    // add up to exactly this size.
    View.resize(357, 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.closingDay << " " << c.startOfWeek << " " << c.year << "/" << c.month);
        View.SetClosingDay(c.closingDay);
        View.SetStartOfWeek(c.startOfWeek);
        View.SetYearMonth(c.year, c.month);
        // Closing day 31 is reported as 0, the month's end.
        EXPECT_EQ(View.ClosingDay(), c.closingDay == 31 ? 0 : c.closingDay);
        EXPECT_EQ(DateToStr(View.StartDate()), DateToStr(c.start));
        EXPECT_EQ(DateToStr(View.EndDate()), DateToStr(c.end));
        EXPECT_EQ(DateToStr(View.FirstShownDate()), DateToStr(c.firstShown));
        EXPECT_EQ(DateToStr(View.LastShownDate()), DateToStr(c.lastShown));
        // The shown span is whole weeks. Taking the closing-day-20 case, 16 March to 26 April is
        // 42 days, or 6 weeks, which makes 7 rows with the day names.
        const int weeks = (c.lastShown.DayNumber() - c.firstShown.DayNumber() + 1) / 7;
        ASSERT_EQ(View.RowCount(), weeks + 1);
        int col = 0, row = 0;
        ASSERT_TRUE(View.CellOf(c.start, col, row));
        EXPECT_EQ(View.CellParam(col, row).Text, c.firstInPeriod);
        // The header's first cell is named for the week's first day.
        EXPECT_EQ(View.Cells(0, 0), QString::fromStdString(ShortDayName(c.startOfWeek)));
        // Whatever date the view selects must lie inside the period.
        EXPECT_TRUE(View.InPeriod(View.Date())) << DateToStr(View.Date());
        // The cells fill the view: every column and row with its grid line.
        int width = 0, height = 0;
        for (int x = 0; x < 7; ++x)
            width += View.ColWidths(x) + View.GridLineWidth();
        for (int y = 0; y < View.RowCount(); ++y)
            height += View.RowHeights(y) + View.GridLineWidth();
        EXPECT_EQ(width, 357);
        EXPECT_EQ(height, 400);
    }
}

TEST_F(CalendarViewTest, CellTextsColoursAndDaysOutsideThePeriod) {
    // May 2025 with Sunday first: 1 May is a Thursday, in column 4 of row 1, and the period's
    // first day also shows its month.
    View.SetYearMonth(2025, 5);
    EXPECT_EQ(RowTexts(1), (QStringList{"", "", "", "", "5/1", "2", "3"})) << "April's days are blank";
    const TCellParam outside = View.CellParam(0, 1);
    // Days outside the period are grey and cannot be selected.
    EXPECT_EQ(outside.BackColor, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_FALSE(outside.CanSelect);
    EXPECT_FALSE(View.SetCell(0, 1));
    EXPECT_EQ(View.CellParam(0, 2).TextColor, QColor(Qt::red)) << "Sunday the 4th";
    EXPECT_EQ(View.CellParam(6, 2).TextColor, QColor(Qt::blue)) << "Saturday the 10th";
    // The day-name row is bold.
    EXPECT_TRUE(View.CellParam(0, 0).TextStyle & fsBold);

    // Showing nearby days fills in April's dates and makes them selectable.
    View.SetShowNear(true);
    EXPECT_EQ(RowTexts(1), (QStringList{"27", "28", "29", "30", "5/1", "2", "3"}));
    EXPECT_TRUE(View.SetCell(0, 1));
    EXPECT_EQ(DateToStr(View.Date()), "2025/04/27");

    // A week starting on Monday puts Sunday last, still red.
    View.SetStartOfWeek(2);
    EXPECT_EQ(View.Cells(6, 0), "日");
    EXPECT_EQ(View.CellParam(6, 0).TextColor, QColor(Qt::red));
    EXPECT_EQ(View.CellParam(6, 1).Text, "4");

    // The owner's event runs last, with the cell's date.
    TDateTime drawn;
    // The handler receives the cell's date and can change the text; the next CellParam call runs
    // it.
    View.OnDrawDate = [&](TVTCalendarView*, int, int, TCellParam& p, TDateTime date) {
        drawn = date;
        p.Text += "!";
    };
    EXPECT_EQ(View.CellParam(6, 1).Text, "4!");
    EXPECT_EQ(DateToStr(drawn), "2025/05/04");
}

TEST_F(CalendarViewTest, ADateIsShownInThePeriodThatContainsIt) {
    View.SetClosingDay(20);
    int changes = 0;
    View.OnMonthChanged = [&](TVTCalendarView*) { ++changes; };
    // With closing day 20, 25 March belongs to April's period, 21 March to 20 April, so the month
    // changes once.
    View.SetDate(D(2025, 3, 25));
    // Year * 100 + Month compares both at once: 2025 * 100 + 4 is 202504.
    EXPECT_EQ(View.Year() * 100 + View.Month(), 202504) << "21 March to 20 April";
    EXPECT_EQ(View.MonthCaption(), "2025年4月");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(DateToStr(View.Date()), "2025/03/25");
    int col = 0, row = 0;
    ASSERT_TRUE(View.CellOf(D(2025, 3, 25), col, row));
    EXPECT_EQ(View.Col(), col);
    EXPECT_EQ(View.Row(), row);

    View.SetDate(D(2025, 4, 2)); // in the shown period: no rebuild
    EXPECT_EQ(changes, 1);

    // Moving by months keeps the day of the month where the period has it.
    View.NextMonth();
    EXPECT_EQ(View.Month(), 5);
    EXPECT_EQ(DateToStr(View.Date()), "2025/05/02");
    View.SetDay(25);
    EXPECT_EQ(DateToStr(View.Date()), "2025/04/25") << "the 25th of this period lies in April";
    // Two steps back reach March's period, 21 February to 20 March, where the 25th is 25 February.
    View.PriorMonth();
    View.PriorMonth();
    EXPECT_EQ(View.Year() * 100 + View.Month(), 202503);
    EXPECT_EQ(DateToStr(View.Date()), "2025/02/25");
    // One change each for SetDate, NextMonth and the two PriorMonth calls.
    EXPECT_EQ(changes, 4);
}

TEST_F(CalendarViewTest, CalendarBarNamesTheMonthAndShowsArrowsUnlessReadOnly) {
    TVTCalendar calendar;
    // The bar's caption follows the view's month.
    calendar.View()->SetYearMonth(2026, 1);
    EXPECT_EQ(calendar.Bar()->Caption(), "2026年1月");
    QPixmap arrow(16, 16);
    arrow.fill(Qt::black);
    TImageList arrows(16, 16);
    arrows.Add(arrow);
    arrows.Add(arrow);
    // Images 0 and 1 of the list are given for the bar's arrows.
    calendar.SetImages(&arrows, 0, 1);
    // Toggling true, false, true shows that read-only hides both arrows as null pictures, and that
    // leaving read-only brings them back.
    for (bool readOnly : {true, false, true}) {
        calendar.SetReadOnly(readOnly);
        EXPECT_EQ(calendar.Bar()->Picture(isLeft).isNull(), readOnly);
        EXPECT_EQ(calendar.Bar()->Picture(isRight).isNull(), readOnly);
    }
    // Moving the view updates the bar's caption without any call on the bar.
    calendar.View()->NextMonth();
    EXPECT_EQ(calendar.Bar()->Caption(), "2026年2月");
}

} // namespace
