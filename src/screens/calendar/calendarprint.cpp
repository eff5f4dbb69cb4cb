// The printed business calendar: one portrait page with the title at its top left, then the month view's grid
// (square days with their names and, with details, kind, hours and remark) or the table of the business year's
// twelve periods under repeated weekday headings, with the year's counts of working days and holidays.

#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <fmt/format.h>

#include "app/appglobals.h"
#include "app/periodselector.h"
#include "app/qtext.h"
#include "controls/calendarview.h"
#include "screens/calendar/formcalendar.h"
#include "store/appdata.h"

namespace {

constexpr int PageGap = 16; // the page less this on the right and at the bottom

// Draws a black outline one pixel wide. The rectangle is shrunk by one on the right and bottom so
// the pen stays inside the box, and save/restore keeps the caller's pen and brush.
void DrawFrame(QPainter& canvas, const QRect& rect) {
    canvas.save();
    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    canvas.restore();
}

// One cell as the calendar describes it, drawn into the rectangle.
void DrawCell(QPainter& canvas, const TExGrid& grid, TCellParam p, const QRect& rect) {
    // All three rectangles are moved to the print position so the grid draws there and not at the
    // cell's screen place. The border is zeroed because DrawFrame draws the outline.
    p.Rect = p.CellRect = p.TextRect = rect;
    p.BorderWidth = 0;
    grid.DrawCellByParam(&canvas, p);
    DrawFrame(canvas, rect);
}

void PrintMonth(QPainter& canvas, const QRect& area, const TVTCalendarView& view, const QColor& headerColor) {
    // Row 0 of the view holds the weekday headings, so the rest are week rows.
    const int rows = view.RowCount() - 1;
    // The heading row is two font lines tall.
    const int header = canvas.fontMetrics().height() * 2;
    // Days are square: the side is the smaller of a seventh of the width and the height per week
    // row, and at least 10. For an area of 700×900 with a 40 heading and 6 rows, that is min(100,
    // 143) = 100. The max(1, rows) avoids a division by zero.
    const int side = std::max(10, std::min(area.width() / 7, (area.height() - header) / std::max(1, rows)));
    for (int c = 0; c < 7; ++c) {
        TCellParam p = view.PrintCellParam(c, 0);
        p.BackColor = headerColor;
        p.BackStyle = bsNormal;
        p.TextStyle |= fsBold;
        DrawCell(canvas, view, p, QRect(area.left() + c * side, area.top(), side, header));
    }
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c < 7; ++c)
            DrawCell(canvas, view, view.PrintCellParam(c, r),
                     QRect(area.left() + c * side, area.top() + header + (r - 1) * side, side, side));
}

// A font of the given height in pixels of the page picture.
QFont PixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(std::max(6, pixels));
    font.setBold(bold);
    return font;
}

// One box of the year table: background, frame and a centred text.
void PaintBox(QPainter& canvas, const QRect& rect, const QString& text, const QColor& back, const QColor& color,
              const QFont& font) {
    canvas.fillRect(rect, back.isValid() ? back : QColor(Qt::white));
    canvas.setFont(font);
    canvas.setPen(color.isValid() ? color : QColor(Qt::black));
    canvas.drawText(rect, Qt::AlignCenter, text);
    DrawFrame(canvas, rect);
}

// The table of the year: per pay period a row with the year (when it changes), the month and its days under
// the repeated weekday headings, coloured as on screen; returns the bottom of the table.
int PrintYearTable(QPainter& canvas, const QRect& area, const TVTCalendarView& weekdays, const TCalendarLook& look,
                   int year) {
    const TCalcSetting& setting = SettingOr(look.Setting);
    // The business year starts on the 1st of the rule set's first month, clamped into 1..12.
    const TDateTime first = EncodeDate(year, std::clamp(setting.BeginningOfPeriod, 1, 12), 1);
    struct TRow {
        TPeriod period;
        int offset;
        TDateTime month;
    };
    std::vector<TRow> rows;
    int columns = 7;
    for (int i = 0; i < 12; ++i) {
        const TDateTime month = IncMonth(first, i);
        const TPeriod p = setting.PeriodOfMonth(YearOf(month), MonthOf(month));
        // These are empty leading columns that put a period's first day under its weekday heading.
        // With weeks starting Sunday (1), a period starting Wednesday (4) gets (4 - 1 + 7) % 7 =
        // 3.
        const int offset = (DayOfWeek(p.Start) - setting.StartOfWeek + 7) % 7;
        rows.push_back({p, offset, month});
        // The table is as wide as its widest row and never narrower than a week. A 31-day period
        // with offset 6 needs 37 columns.
        columns = std::max(columns, offset + p.End.DayNumber() - p.Start.DayNumber() + 1);
    }
    canvas.save();
    const QFont label = PixelFont(canvas.font(), 12);
    const QFont small = PixelFont(canvas.font(), 10);
    const QFontMetrics labelMetrics(label), smallMetrics(small);
    // The year and month boxes are as wide as their widest expected text plus 8 of padding. With a
    // closing day, the month box must hold a date span.
    const int yearWidth = labelMetrics.horizontalAdvance("0000年") + 8;
    const int monthWidth = (setting.HasClosingDay() ? smallMetrics.horizontalAdvance("12/21～1/20")
                                                    : labelMetrics.horizontalAdvance("12月")) +
                           8;
    // Day columns share what is left of the width, and each is at least 8 pixels.
    const int dayWidth = std::max(8, (area.width() - yearWidth - monthWidth) / columns);
    // Two digits fill about four fifths of a column.
    const QFont day = PixelFont(canvas.font(), std::min(13, dayWidth * 2 / 3));
    const int header = labelMetrics.height() + 8;
    // Twelve rows share the height below the heading, but each row stays between one and three
    // heading heights.
    const int rowHeight = std::max(header, std::min(3 * header, (area.height() - header) / 12));
    const int left = area.left() + yearWidth + monthWidth;

    PaintBox(canvas, QRect(area.left(), area.top(), yearWidth, header), "年", look.HeaderBackColor(), {}, label);
    PaintBox(canvas, QRect(area.left() + yearWidth, area.top(), monthWidth, header), "月", look.HeaderBackColor(), {},
             label);
    const QFont headerFont = PixelFont(day, day.pixelSize(), true);
    for (int c = 0; c < columns; ++c) {
        // The weekday cycles from the week's first day. With StartOfWeek 2, column 6 gives (2 - 1
        // + 6) % 7 + 1 = 1.
        const int weekday = (setting.StartOfWeek - 1 + c) % 7 + 1;
        PaintBox(canvas, QRect(left + c * dayWidth, area.top(), dayWidth, header), Q(ShortDayName(weekday)),
                 look.HeaderBackColor(), weekdays.WeekColor(weekday), headerFont);
    }
    int shownYear = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TRow& row = rows[i];
        const int top = area.top() + header + int(i) * rowHeight;
        const int y = YearOf(row.month);
        // The year is written only on the first row of each calendar year. shownYear starts at 0,
        // so the first row always shows its year.
        PaintBox(canvas, QRect(area.left(), top, yearWidth, rowHeight), y != shownYear ? QString("%1年").arg(y) : "",
                 {}, {}, label);
        shownYear = y;
        const QRect monthBox(area.left() + yearWidth, top, monthWidth, rowHeight);
        PaintBox(canvas, monthBox, "", {}, {}, label);
        const QString monthText = QString("%1月").arg(MonthOf(row.month));
        // With a closing day, the box is split: the month sits at the bottom of the upper half and
        // its date span at the top of the lower half.
        if (setting.HasClosingDay()) {
            const QString span =
                Q(FormatDateTime("M/d", row.period.Start) + "～" + FormatDateTime("M/d", row.period.End));
            canvas.setFont(label);
            canvas.drawText(monthBox.adjusted(0, 0, 0, -monthBox.height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
                            monthText);
            canvas.setFont(small);
            canvas.drawText(monthBox.adjusted(0, monthBox.height() / 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, span);
        } else {
            canvas.setFont(label);
            canvas.drawText(monthBox, Qt::AlignCenter, monthText);
        }
        for (int c = 0; c < columns; ++c) {
            const QRect rect(left + c * dayWidth, top, dayWidth, rowHeight);
            const TDateTime date = row.period.Start.AddDays(c - row.offset);
            // Columns before the period's first day or after its last are grey fillers.
            if (c < row.offset || date > row.period.End) {
                PaintBox(canvas, rect, "", QColor(0xEF, 0xEF, 0xEF), {}, day);
                continue;
            }
            // The day's colours as on screen; only the day's number fits the narrow column.
            TCellParam p;
            p.Text = Q(FormatDateTime("d", date));
            p.BackColor = Qt::white;
            p.TextColor = weekdays.WeekColor(DayOfWeek(date));
            // The short form keeps the look's colours; its added text lines are dropped below.
            look.DecorateDay(p, date, true);
            PaintBox(canvas, rect, Q(FormatDateTime("d", date)), p.BackColor, p.TextColor, day);
        }
    }
    canvas.restore();
    // The bottom is the full twelve-row height, whatever was drawn.
    return area.top() + header + 12 * rowHeight;
}

} // namespace

bool TFormCalendar::SetupPrinter() {
    // Portrait is set before the base setup so that setup works on the portrait page.
    Printer().setPageOrientation(QPageLayout::Portrait);
    return TFormCustomChild::SetupPrinter();
}

void TFormCalendar::PreparePage(QPicture& picture) {
    // The picture's size is kept so PrintPage can size its areas to it.
    FMetaSize = picture.boundingRect().size();
}

int TFormCalendar::PrintTitle(QPainter& canvas) {
    const QString title =
        FViewMode == vmMonth
            ? GetTitle() + QString(" %1年%2月").arg(FMonthCalendar->Year()).arg(FMonthCalendar->Month())
            : QString("%1年度 ").arg(FYear) + GetTitle();
    canvas.save();
    QFont font = canvas.font();
    // The title is two points larger than the page font.
    font.setPointSizeF(font.pointSizeF() + 2);
    canvas.setFont(font);
    // The title is measured in a very large box so it does not wrap, and its height tells the
    // caller where the content starts.
    const QRect bounds = canvas.boundingRect(QRect(0, 0, 10000, 1000), Qt::AlignLeft | Qt::AlignTop, title);
    canvas.drawText(bounds, Qt::AlignLeft | Qt::AlignTop, title);
    canvas.restore();
    return bounds.height();
}

bool TFormCalendar::PrintPage(QPainter& canvas, int) {
    // A fixed fallback size is used when the picture gave no valid size.
    const QSize page = FMetaSize.isValid() ? FMetaSize : QSize(794, 1123);
    const int top = PrintTitle(canvas) + 12;
    const QRect area(0, top, page.width() - PageGap, page.height() - PageGap - top);
    const TCalendarLook look = Look();
    if (FViewMode == vmMonth) {
        PrintMonth(canvas, area, *FMonthCalendar, look.HeaderBackColor());
        return true;
    }
    const int lineHeight = QFontMetrics(PixelFont(canvas.font(), 13)).height() + 4;
    // Four lines are kept free below the table: one gap and the three count lines.
    const QRect table = area.adjusted(0, 0, 0, -4 * lineHeight);
    int bottom = PrintYearTable(canvas, table, *FMonthCalendar, look, FYear);
    int work = 0, legal = 0, scheduled = 0, minutes = 0;
    // Without app data the counts stay zero. With it, they cover the year selector's period.
    if (TAppData* data = AppData()) {
        const TPeriod span = FYearSelector->Period();
        data->GetBusinessDays(span.Start, span.End, work, legal, scheduled, minutes);
    }
    // One empty line separates the table from the counts.
    bottom += lineHeight;
    canvas.setFont(PixelFont(canvas.font(), 13));
    for (const std::string& line : {fmt::format("営業日数 {:4d}日", work), fmt::format("法定休日 {:4d}日", legal),
                                    fmt::format("所定休日 {:4d}日", scheduled)}) {
        canvas.drawText(QRect(area.left(), bottom, area.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                        Q(line));
        bottom += lineHeight;
    }
    return true;
}
