// The day's span as a bar of categories: every category holds the card's own minutes, in the order the
// calculation fills them, with late night and breaks where they lie; the editor shows and prints it.
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <map>

#include "app/modalsteps.h"
#include "app/questions.h"
#include "app/screenregistry.h"
#include "screenfixture.h"
#include "screens/timecards/timecardeditor.h"
#include "screens/timecards/timecardtimeline.h"

namespace {

const TDateTime Day = EncodeDate(2025, 6, 4); // a Wednesday

// Minutes past 24 hours go into the next day and negative minutes into the day before: At(32 * H)
// is 8:00 the next day and At(-2 * H) is 22:00 the day before.
TDateTime At(int minutes) {
    return Day.AddMinutes(minutes);
}
constexpr int H = 60;

struct TCase {
    const char* what;
    TBusinessKind kind;
    int start, end; // minutes from 0:00 of the card's day
    std::vector<std::pair<int, int>> breaks;
    // Minutes already worked in the week before this card. In the cases, 2200 plus 200 of the day
    // reach 2400, after which the day's work is over the week.
    int weekMinutes;
    std::map<int, TBusinessKind> neighbours; // day offset → kind
    // The kinds of the bar from start to end, breaks included, as (kind, minutes); late night separately.
    std::vector<std::pair<TTimelineKind, int>> bar;
    int lateNight;
};

// Builds a card with 480 regular minutes, the case's span, breaks and neighbour kinds. Calc then
// fills the detail figures that the test compares with the bar.
TTimeCard CardOf(const TCase& c, const TCalcSetting* setting) {
    TTimeCard card(1, Day);
    card.Setting = setting;
    card.BusinessKind = c.kind;
    card.RegularMinutes = 480;
    card.WeekMinutes = c.weekMinutes;
    card.WorkTime = TTimeRange(trkWork, At(c.start), At(c.end));
    for (auto [s, e] : c.breaks)
        card.Breaks.emplace_back(trkBreak, At(s), At(e));
    for (auto [offset, kind] : c.neighbours)
        card.MonthBusinessKinds[Day.AddDays(offset).DayNumber()] = kind;
    card.Calc();
    return card;
}

// The bar's kinds in order with their minutes, neighbours of one kind joined (late night ignored).
std::vector<std::pair<TTimelineKind, int>> Runs(const std::vector<TTimelineSegment>& segments) {
    // Consecutive segments of one kind are merged: two tlNormal segments of 60 and 180 minutes
    // become (tlNormal, 240).
    std::vector<std::pair<TTimelineKind, int>> runs;
    for (const auto& s : segments) {
        if (!runs.empty() && runs.back().first == s.Kind)
            runs.back().second += s.Minutes();
        else
            runs.push_back({s.Kind, s.Minutes()});
    }
    return runs;
}

} // namespace

TEST(Timeline, EachMinuteStandsInItsCategoryWhereItLies) {
    // Night shift: 4h normal until 1:00, the break, 4h normal until 6:00, then 2h over the day.
    // Late night is 22:00–5:00 less the break, 6h. Week case: 200 minutes reach 2400, 280 more are
    // over the week until the 480 regular minutes are used up, then 120 are over the day. Holiday
    // after: 200+280+60 minutes fill 15:00–24:00, 0:00–3:00 counts as holiday, and late night
    // 22:00–3:00 is 5h.
    const TCase cases[] = {
        {"night shift 21:00-翌8:00, break 1:00-2:00",
         bkNormal,
         21 * H,
         32 * H,
         {{25 * H, 26 * H}},
         0,
         {},
         {{tlNormal, 4 * H}, {tlBreak, H}, {tlNormal, 4 * H}, {tlOverDay, 2 * H}},
         6 * H},
        {"statutory holiday 9:00-23:00, break 12:00-13:00",
         bkLegalHoliday,
         9 * H,
         23 * H,
         {{12 * H, 13 * H}},
         0,
         {},
         {{tlLegalHoliday, 3 * H}, {tlBreak, H}, {tlLegalHoliday, 10 * H}},
         H},
        {"scheduled holiday: all in-legal, then overtime",
         bkScheduledHoliday,
         8 * H,
         19 * H,
         {{12 * H, 13 * H}},
         0,
         {},
         {{tlInLegal, 4 * H}, {tlBreak, H}, {tlInLegal, 4 * H}, {tlOverDay, 2 * H}},
         0},
        {"the week's room used up after 3:20 of the day",
         bkNormal,
         9 * H,
         20 * H,
         {{12 * H, 13 * H}},
         2200,
         {},
         {{tlNormal, 3 * H}, {tlBreak, H}, {tlNormal, 20}, {tlOverWeek, 280}, {tlOverDay, 2 * H}},
         0},
        {"from 22:00 of a statutory holiday before",
         bkNormal,
         -2 * H,
         7 * H,
         {},
         0,
         {{-1, bkLegalHoliday}},
         // The holiday's hours are no part of the working day's statutory day: seven hours of scheduled work.
         {{tlLegalHoliday, 2 * H}, {tlNormal, 7 * H}},
         7 * H},
        {"into a statutory holiday after, week 2200",
         bkNormal,
         15 * H,
         27 * H,
         {},
         2200,
         {{1, bkLegalHoliday}},
         {{tlNormal, 200}, {tlOverWeek, 280}, {tlOverDay, 60}, {tlLegalHoliday, 3 * H}},
         5 * H},
    };
    for (const TCase& c : cases) {
        // No rule set is given to the card here.
        const TTimeCard card = CardOf(c, nullptr);
        const std::vector<TTimelineSegment> segments = TimelineSegments(card);
        ASSERT_FALSE(segments.empty()) << c.what;
        EXPECT_EQ(Runs(segments), c.bar) << c.what;
        // The bar must start and end with the work span, and the check below forbids gaps, so the
        // segments cover the span exactly, breaks included.
        EXPECT_EQ(segments.front().Start, card.WorkTime.StartTime) << c.what;
        EXPECT_EQ(segments.back().End, card.WorkTime.EndTime) << c.what;
        std::map<TTimelineKind, int> minutes;
        int late = 0;
        for (size_t i = 0; i < segments.size(); ++i) {
            if (i > 0) {
                EXPECT_EQ(segments[i].Start, segments[i - 1].End) << c.what << ": no gap";
            }
            // The minutes of each kind are added up and compared with the card's own detail
            // figures, so the bar and the calculation cannot disagree.
            minutes[segments[i].Kind] += segments[i].Minutes();
            if (segments[i].LateNight) late += segments[i].Minutes();
        }
        // The bar holds the card's own figures.
        EXPECT_EQ(minutes[tlNormal], card.GetWorkDetail(wtkNormal)) << c.what;
        EXPECT_EQ(minutes[tlInLegal], card.GetWorkDetail(wtkOverInLegal)) << c.what;
        EXPECT_EQ(minutes[tlOverDay], card.GetWorkDetail(wtkOverDay)) << c.what;
        EXPECT_EQ(minutes[tlOverWeek], card.GetWorkDetail(wtkOverWeek)) << c.what;
        EXPECT_EQ(minutes[tlLegalHoliday], card.GetWorkDetail(wtkLegalHoliday)) << c.what;
        EXPECT_EQ(late, c.lateNight) << c.what;
        // The late-night minutes must equal the midnight and holiday-midnight details together.
        EXPECT_EQ(late, card.GetWorkDetail(wtkMidnight) + card.GetWorkDetail(wtkHolidayMidnight)) << c.what;
    }
}

TEST(Timeline, NoBarForAnEmptyOrReversedSpan) {
    // A span that starts and ends at 9:00, and one that ends before it starts, must both give no
    // segments.
    for (auto [start, end] : {std::pair{9 * H, 9 * H}, std::pair{18 * H, 9 * H}}) {
        TTimeCard card(1, Day);
        card.WorkTime = TTimeRange(trkWork, At(start), At(end));
        card.Calc();
        EXPECT_TRUE(TimelineSegments(card).empty()) << start << "-" << end;
    }
}

// The editor with its breakdown on a night shift and on a statutory holiday shift; pictures and the printed
// sheet go to ORVANE_SHOT_DIR when it is set.
TEST_F(ScreenTest, TheEditorExplainsANightShiftAndAStatutoryHolidayShiftAndPrintsThem) {
    struct {
        const char* name;
        TBusinessKind kind;
        int start, end;
        std::pair<int, int> pause;
        const char* firstLegend;
    } cases[] = {
        {"editor-nightshift", bkNormal, 21 * H, 32 * H, {25 * H, 26 * H}, "所定 8:00"},
        {"editor-statutoryholiday", bkLegalHoliday, 9 * H, 23 * H, {12 * H, 13 * H}, "法定休日 13:00"},
    };
    // The editor comes from the screen registry and is used again for both cases.
    TTimeCardEditor* editor = Screens().Get<TTimeCardEditor>();
    for (const auto& c : cases) {
        TTimeCard card(EmployeeID, Day);
        card.BusinessKind = c.kind;
        card.RegularMinutes = 480;
        card.WorkTime = TTimeRange(trkWork, At(c.start), At(c.end));
        card.Breaks.emplace_back(trkBreak, At(c.pause.first), At(c.pause.second));
        editor->SetTimeCard(&card);
        // The PDF goes to ORVANE_SHOT_DIR, or else to the temporary folder, so the file check runs
        // either way.
        const QString dir = qEnvironmentVariable("ORVANE_SHOT_DIR");
        const QString pdf =
            (dir.isEmpty() ? QString::fromStdString(Folder.Path.string()) : dir) + "/" + c.name + ".pdf";
        // The step gets the dialog that Execute opens: it pictures and prints it, then clicks
        // ButtonCancel so that Execute returns.
        TModalSteps steps({[&](QWidget* dlg) {
            Activate(dlg);
            // The short wait lets the activated dialog paint before the picture is taken.
            QTest::qWait(50);
            Shot(dlg, c.name);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            editor->PrintTo(printer);
            dlg->findChild<QPushButton*>("ButtonCancel")->click();
        }});
        editor->Execute();
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        // A written PDF begins with the bytes %PDF.
        EXPECT_TRUE(file.read(5).startsWith("%PDF")) << c.name;
        // The card in the editor's preview must still give a bar that starts at the shift's start.
        EXPECT_EQ(TimelineSegments(editor->Preview()).front().Start, At(c.start)) << c.name;
    }
}
