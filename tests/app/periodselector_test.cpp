// The period selector: arrows and menu choices move the shown month or business year, the caption follows and
// the period comes from the active rule set.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "app/appglobals.h"
#include "app/periodselector.h"
#include "store/appdata.h"

namespace {

// Shorthand for EncodeDate so the table of expected periods stays readable; the arguments are
// plain calendar year, month and day.
TDateTime D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

class PeriodSelectorTest : public ::testing::Test {
protected:
    TAppData Data; // not connected: only its rule set is used
    // Closing day 20 gives every expected date below: a salary month runs from the 21st of the
    // month before to the 20th, so January 2025 is 21 December 2024 to 20 January 2025. With
    // beginning 4, business year 2025 runs from April's period (21 March 2025) to 20 March 2026.
    void SetUp() override {
        TCalcSetting rules;
        rules.ClosingDay = 20;
        rules.BeginningOfPeriod = 4;
        Data.ReplaceCalcSetting(rules);
        // The selector reads its rules through this global, and TearDown resets it so no later
        // test keeps a pointer to this fixture's member.
        SetAppData(&Data);
    }
    void TearDown() override { SetAppData(nullptr); }
};

TEST_F(PeriodSelectorTest, ClicksMoveThePeriodAndTheCaptionFollows) {
    struct Step {
        const char* click; // "<", ">" or a menu entry's caption
        QString caption;
        TDateTime start, end;
    };
    // Each case starts at a year and month and runs its steps in order, and each step is checked
    // against the state the earlier steps left, so reordering steps changes the expected values.
    struct {
        TPeriodStep step;
        int year, month;
        std::vector<Step> steps;
    } cases[] = {
        {psMonth,
         2025,
         1,
         {{"<", "2024年12月", D(2024, 11, 21), D(2024, 12, 20)},
          {">", "2025年1月", D(2024, 12, 21), D(2025, 1, 20)},
          {">", "2025年2月", D(2025, 1, 21), D(2025, 2, 20)},
          {"2025年4月", "2025年4月", D(2025, 3, 21), D(2025, 4, 20)}}},
        {psYear,
         2025,
         7,
         {{"<", "2024年度", D(2024, 3, 21), D(2025, 3, 20)},
          {">", "2025年度", D(2025, 3, 21), D(2026, 3, 20)},
          {"2027年度", "2027年度", D(2027, 3, 21), D(2028, 3, 20)}}},
    };
    for (const auto& c : cases) {
        TPeriodSelector selector(c.step);
        // Range 2 lists two periods on either side of the shown one. From February 2025 that
        // reaches April, and from 2025年度 it reaches 2027年度, so both menu clicks find their entry.
        selector.SetMenuRange(2);
        selector.SetYearMonth(c.year, c.month);
        std::vector<QString> reported;
        // Each report is stored as its caption, so the checks confirm both that a click reported
        // and that the report matches what is shown.
        selector.OnChange = [&](int y, int m) { reported.push_back(selector.CaptionOf(y, m)); };
        for (const Step& s : c.steps) {
            const QString click = QString::fromUtf8(s.click);
            if (click == "<")
                selector.OnLeftClick();
            else if (click == ">")
                selector.OnRightClick();
            else
                for (QAction* a : selector.Menu()->actions())
                    if (a->text() == click) a->trigger();
            EXPECT_EQ(selector.Caption(), s.caption) << s.click;
            EXPECT_EQ(selector.Period().Start, s.start) << s.click;
            EXPECT_EQ(selector.Period().End, s.end) << s.click;
            ASSERT_FALSE(reported.empty());
            EXPECT_EQ(reported.back(), s.caption);
        }
        EXPECT_EQ(reported.size(), c.steps.size());
    }
}

TEST_F(PeriodSelectorTest, MenuListsThePeriodsAroundTheShownOneAndCaptionsCanBeGiven) {
    TPeriodSelector selector(psMonth);
    selector.SetCaptionFormat([](int y, int m) { return QString("%1/%2").arg(y).arg(m); });
    selector.SetMenuRange(1);
    selector.SetYearMonth(2025, 12);
    QStringList items;
    for (QAction* a : selector.Menu()->actions())
        items << (a->isSeparator() ? "-" : a->text());
    // Range 1 around December 2025 crosses the year end into January 2026, and separators set the
    // shown period apart.
    EXPECT_EQ(items, QStringList({"2025/11", "-", "2025/12", "-", "2026/1"}));
    EXPECT_EQ(selector.Caption(), "2025/12");
    // Setting the period reports no change.
    bool reported = false;
    selector.OnChange = [&](int, int) { reported = true; };
    selector.SetYearMonth(2026, 3);
    EXPECT_FALSE(reported);
}

TEST_F(PeriodSelectorTest, SalaryMonthAndBusinessYearOfADayFollowTheRules) {
    int year = 0, month = 0;
    SalaryMonthOf(D(2025, 3, 25), year, month);
    EXPECT_EQ(year * 100 + month, 202504) << "25 March lies in April's period with closing day 20";
    // BusinessYearOf follows the calendar date, not the salary month: 31 March 2025 is still year
    // 2024 although its salary month is April 2025, and 1 April starts 2025.
    EXPECT_EQ(BusinessYearOf(D(2025, 3, 31)), 2024);
    EXPECT_EQ(BusinessYearOf(D(2025, 4, 1)), 2025);
}

} // namespace
