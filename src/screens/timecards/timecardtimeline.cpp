/*
 * Turns a time card's span of work into coloured minute segments and paints them as a bar.
 * TimelineSegments labels every minute in passes: breaks, then statutory holiday minutes, then the
 * remaining minutes in the order the card's figures fill the categories. It then merges runs of
 * the same label and late-night flag. SetCard stores those segments with the legend's figures and
 * asks for a repaint. Paint draws the bar, the hour axis and, through PaintLegend, the legend;
 * both the widget and printing call it.
 */
#include "screens/timecards/timecardtimeline.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

#include "app/qtext.h"

namespace {

// The limit of a week also bounds the per-minute vector that TimelineSegments allocates.
constexpr int MaxSpanMinutes = 7 * 24 * 60;
// Marks a minute that no pass has labelled yet.
constexpr int None = -1;

QColor KindColor(TTimelineKind kind) {
    switch (kind) {
    case tlNormal:
        return QColor(91, 155, 213);
    case tlInLegal:
        return QColor(112, 173, 71);
    case tlOverDay:
        return QColor(237, 125, 49);
    case tlOverWeek:
        return QColor(196, 48, 48);
    case tlLegalHoliday:
        return QColor(128, 64, 160);
    case tlBreak:
        return QColor(Qt::white);
    default:
        // tlOther and any value outside the enum are grey.
        return QColor(180, 180, 180);
    }
}

const QColor LateNightColor(24, 32, 88);

// Minutes of the time of day (0 to 1439).
int TimeOfDayMinutes(TDateTime t) {
    // Milliseconds are truncated to whole minutes.
    return int(t.TimeOfDayMs() / TDateTime::MsPerMinute);
}

// The hour mark's text, counted from the card's day: "前22", "9", "翌2", or the day of the month before the hour.
QString HourText(TDateTime t, TDateTime date) {
    const int offset = t.DayNumber() - date.DayNumber();
    const QString hour = QString::number(TimeOfDayMinutes(t) / 60);
    if (offset == 0) return hour;
    if (offset == -1) return "前" + hour;
    if (offset == 1) return "翌" + hour;
    // A day two or more away from the card's date shows the day of the month in front of the hour.
    return QString("%1日%2").arg(DayOf(t)).arg(hour);
}

// Diagonal lines over a rectangle: the late-night mark, drawn as lines so that it prints at any resolution.
void Hatch(QPainter& painter, const QRect& rect, int spacing, int width) {
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(QPen(LateNightColor, width));
    // The lines start one rectangle height left of the rectangle and end one height past its right
    // edge, so each corner is covered. Each line rises at 45 degrees from the bottom edge to the
    // top, and the clip cuts off the overhang.
    for (int x = rect.left() - rect.height(); x < rect.right() + rect.height(); x += spacing)
        painter.drawLine(x, rect.bottom(), x + rect.height(), rect.top());
    painter.restore();
}

} // namespace

QString TimelineKindText(TTimelineKind kind) {
    switch (kind) {
    case tlNormal:
        return "所定";
    case tlInLegal:
        return "法内残業";
    case tlOverDay:
        return "時間外(日)";
    case tlOverWeek:
        return "時間外(週)";
    case tlLegalHoliday:
        return "法定休日";
    case tlBreak:
        return "休憩";
    default:
        return "区分なし";
    }
}

std::vector<TTimelineSegment> TimelineSegments(const TTimeCard& card) {
    std::vector<TTimelineSegment> segments;
    const TDateTime start = card.WorkTime.StartTime, end = card.WorkTime.EndTime;
    // A missing or reversed span gives no segments. The same happens at 353 for a span under a
    // minute or over a week.
    if (!(end > start)) return segments;
    const int span = MinutesBetween(start, end);
    if (span < 1 || span > MaxSpanMinutes) return segments;

    // Each minute of the span: a break, or the category it is paid in.
    std::vector<int> kinds(size_t(span), None);
    for (const TTimeRange& b : card.Breaks) {
        TTimeRange part = b;
        // Invalid breaks are skipped, and each valid break is clipped to the work time before its
        // minutes are marked. The loop bound keeps the marks inside the span.
        if (!part.IsValid(false)) continue;
        part.Overlap(card.WorkTime);
        const int from = MinutesBetween(start, part.StartTime);
        for (int m = from; m < std::min(span, from + part.Minutes()); ++m)
            kinds[size_t(m)] = tlBreak;
    }
    // Holiday work is every minute on a statutory holiday's calendar day; the other minutes fill the day's
    // categories in the order of the day.
    const TDateTime day = card.Date.DateOnly();
    const auto onHoliday = [&](TDateTime t) {
        const TDateTime d = t.DateOnly();
        // The card's own day uses the card's kind. Any other calendar day is looked up by day
        // number in the month's kinds, and a day not found is not a holiday.
        if (d.DayNumber() == day.DayNumber()) return card.BusinessKind == bkLegalHoliday;
        const auto kind = card.MonthBusinessKinds.find(d.DayNumber());
        return kind != card.MonthBusinessKinds.end() && kind->second == bkLegalHoliday;
    };
    for (int m = 0; m < span; ++m)
        if (kinds[size_t(m)] != tlBreak && onHoliday(start.AddMinutes(m))) kinds[size_t(m)] = tlLegalHoliday;
    // The order is scheduled work, in-legal overtime, week overtime, day overtime, which differs
    // from the enum's order. Example: 480, 30, 0 and 60 minutes give the first 480 unlabelled
    // minutes scheduled work and the next 30 in-legal overtime. Week overtime is skipped, the next
    // 60 are day overtime and any further minutes are tlOther.
    const std::vector<std::pair<TTimelineKind, int>> order = {{tlNormal, card.GetWorkDetail(wtkNormal)},
                                                              {tlInLegal, card.GetWorkDetail(wtkOverInLegal)},
                                                              {tlOverWeek, card.GetWorkDetail(wtkOverWeek)},
                                                              {tlOverDay, card.GetWorkDetail(wtkOverDay)}};
    size_t next = 0;
    int left = 0;
    for (int& k : kinds) {
        if (k == tlBreak || k == tlLegalHoliday) continue;
        // A category whose figure is zero or negative is passed over at once.
        while (left <= 0 && next < order.size())
            left = order[next++].second;
        // Once every category is used up, left stays at zero or below, and all further minutes
        // become tlOther.
        k = left > 0 ? order[next - 1].first : tlOther;
        --left;
    }

    const TCalcSetting& s = SettingOr(card.Setting);
    // Only the hours of the late-night start and end are used. With 22 and 5, the minutes from
    // 22:00 to 4:59 are late night.
    const int lateFrom = s.MidnightStart.Hour * 60, lateUntil = s.MidnightEnd.Hour * 60;
    for (int m = 0; m < span; ++m) {
        const TDateTime t = start.AddMinutes(m);
        const int tod = TimeOfDayMinutes(t);
        // Break minutes are never late night.
        const bool late = kinds[size_t(m)] != tlBreak && (tod >= lateFrom || tod < lateUntil);
        const auto kind = TTimelineKind(kinds[size_t(m)]);
        // A minute extends the last segment only if it has the same kind and late-night flag and
        // follows it directly.
        if (!segments.empty() && segments.back().Kind == kind && segments.back().LateNight == late &&
            segments.back().End == t)
            segments.back().End = t.AddMinutes(1);
        else
            segments.push_back({t, t.AddMinutes(1), kind, late});
    }
    // Span is at least one minute here, so there is always a last segment.
    segments.back().End = end; // the seconds of the end, if any
    return segments;
}

TTimeCardTimeline::TTimeCardTimeline(QWidget* parent) : QWidget(parent) {
    setObjectName("Timeline");
    // The hour marks, the bar and two lines of the legend.
    setMinimumHeight(fontMetrics().height() * 6);
}

void TTimeCardTimeline::SetCard(const TTimeCard& card) {
    FSegments = TimelineSegments(card);
    FDate = card.Date.DateOnly();
    FStart = card.WorkTime.StartTime;
    FEnd = card.WorkTime.EndTime;
    FTotals.clear();
    // The legend lists only the categories with a positive figure, in this order. Its minutes come
    // from the card's figures, not from counting the segments.
    const std::pair<TTimelineKind, int> kinds[] = {{tlNormal, wtkNormal},
                                                   {tlInLegal, wtkOverInLegal},
                                                   {tlOverDay, wtkOverDay},
                                                   {tlOverWeek, wtkOverWeek},
                                                   {tlLegalHoliday, wtkLegalHoliday}};
    for (auto [kind, category] : kinds)
        if (card.GetWorkDetail(category) > 0) FTotals.push_back({kind, card.GetWorkDetail(category)});
    // Late night in the legend sums the plain and the holiday late-night figures.
    FLateNight = card.GetWorkDetail(wtkMidnight) + card.GetWorkDetail(wtkHolidayMidnight);
    FBreakMinutes = 0;
    // Break minutes are counted from the segments, so only the part of the breaks inside the span
    // of work is shown.
    for (const TTimelineSegment& segment : FSegments)
        if (segment.Kind == tlBreak) FBreakMinutes += segment.Minutes();
    update();
}

void TTimeCardTimeline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    // The drawing starts 2 pixels below the widget's top.
    Paint(painter, rect().adjusted(0, 2, 0, 0));
}

void TTimeCardTimeline::Paint(QPainter& painter, const QRect& area) const {
    painter.save();
    const QFontMetrics fm = painter.fontMetrics();
    const int lh = fm.height(), pad = lh / 2;
    // The bar sits one text line plus a third below the area's top, where the hour texts go. It is
    // inset half a line on each side and is 9/5 of a line high.
    const QRect bar(area.left() + pad, area.top() + lh + lh / 3, area.width() - 2 * pad, lh * 9 / 5);
    // With no segments only a placeholder text is drawn in the bar's place: no axis and no legend.
    if (FSegments.empty()) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(bar, Qt::AlignCenter, "勤務時間がありません");
        painter.restore();
        return;
    }
    // The axis runs over whole hours around the span.
    const TDateTime axisStart(FStart.ms - FStart.ms % TDateTime::MsPerHour);
    // The start is rounded down and the end up to whole hours. An end at 17:20 gives 18:00, while
    // an end at 17:00 stays 17:00 because the outer modulo turns a full hour into zero.
    const TDateTime axisEnd(FEnd.ms + (TDateTime::MsPerHour - FEnd.ms % TDateTime::MsPerHour) % TDateTime::MsPerHour);
    // The axis is at least 1 ms long, so x() never divides by zero.
    const double total = double(std::max<int64_t>(1, axisEnd.ms - axisStart.ms));
    auto x = [&](TDateTime t) { return bar.left() + int(std::lround((t.ms - axisStart.ms) / total * bar.width())); };

    // The solid late-night strip at the bar's bottom is a sixth of the bar, but at least 2 pixels.
    const int strip = std::max(2, bar.height() / 6);
    for (const TTimelineSegment& segment : FSegments) {
        // Each segment is at least 1 pixel wide, so a one-minute segment on a narrow bar still
        // shows.
        const QRect r(x(segment.Start), bar.top(), std::max(1, x(segment.End) - x(segment.Start)), bar.height());
        if (segment.Kind == tlBreak) {
            painter.setPen(QPen(QColor(150, 150, 150), std::max(1, lh / 16), Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            // A break gets a dashed outline instead of a fill, with its mark only when the mark
            // fits inside.
            if (r.width() > fm.horizontalAdvance("休") + 2) {
                painter.setPen(QColor(110, 110, 110));
                painter.drawText(r, Qt::AlignCenter, "休");
            }
            continue;
        }
        painter.fillRect(r, KindColor(segment.Kind));
        if (segment.LateNight) {
            // Late-night minutes are hatched above the strip and then get the solid strip beneath.
            Hatch(painter, r.adjusted(0, 0, 0, -strip), std::max(4, bar.height() / 3), std::max(1, lh / 14));
            painter.fillRect(QRect(r.left(), r.bottom() - strip + 1, r.width(), strip), LateNightColor);
        }
    }
    painter.setPen(QPen(QColor(60, 60, 60), std::max(1, lh / 16)));
    painter.setBrush(Qt::NoBrush);
    // The outline runs from the real start to the real end, not over the rounded axis.
    painter.drawRect(QRect(x(FStart), bar.top(), x(FEnd) - x(FStart), bar.height()));

    // The hours: a tick for each, a text every few hours as the room allows, and a line through the bar at 0:00.
    const int hours = int((axisEnd.ms - axisStart.ms) / TDateTime::MsPerHour);
    const double perHour = double(bar.width()) / std::max(1, hours);
    const int labelWidth = fm.horizontalAdvance("翌00") + lh;
    int step = 12;
    for (int candidate : {6, 4, 3, 2, 1})
        if (candidate * perHour >= labelWidth) step = candidate;
    painter.setPen(palette().color(QPalette::WindowText));
    for (int h = 0; h <= hours; ++h) {
        const TDateTime t = axisStart.AddHours(h);
        const int tx = x(t);
        const bool midnight = TimeOfDayMinutes(t) == 0;
        painter.setPen(QPen(QColor(60, 60, 60), std::max(1, lh / (midnight ? 8 : 16))));
        // A midnight tick is twice as thick and runs down through the bar; other ticks stand only
        // above it.
        painter.drawLine(tx, bar.top() - lh / 4, tx, midnight ? bar.bottom() : bar.top());
        // Texts fall every step hours counted from the axis start, and always at midnight.
        if (h % step == 0 || midnight) {
            const QString text = HourText(t, FDate);
            const int w = fm.horizontalAdvance(text);
            // Each text is moved sideways to stay inside the area, even at the axis ends.
            const int left = std::clamp(tx - w / 2, area.left(), area.right() - w);
            painter.drawText(QRect(left, area.top(), w, lh), Qt::AlignCenter, text);
        }
    }
    // The legend gets up to three lines below the bar.
    PaintLegend(painter, QRect(area.left() + pad, bar.bottom() + lh / 2, area.width() - 2 * pad, lh * 3));
    painter.restore();
}

int TTimeCardTimeline::PaintLegend(QPainter& painter, const QRect& area) const {
    const QFontMetrics fm = painter.fontMetrics();
    const int lh = fm.height(), box = lh * 2 / 3;
    int px = area.left(), py = area.top();
    auto item = [&](const QString& text, const std::function<void(const QRect&)>& swatch) {
        // An item's width is its sample box, a quarter-line gap, its text and one line of space
        // after it.
        const int width = box + lh / 4 + fm.horizontalAdvance(text) + lh;
        // An item that does not fit moves to a new line, unless it is already first on its line.
        if (px > area.left() && px + width > area.right()) {
            px = area.left();
            py += lh + lh / 6;
        }
        const QRect sample(px, py + (lh - box) / 2, box, box);
        swatch(sample);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(sample.right() + lh / 4, py, width, lh), Qt::AlignLeft | Qt::AlignVCenter, text);
        px += width;
    };
    auto duration = [](int minutes) { return Q(MinutesToDurationText(minutes, true)); };
    for (auto [kind, minutes] : FTotals)
        item(TimelineKindText(kind) + " " + duration(minutes),
             [&painter, kind](const QRect& r) { painter.fillRect(r, KindColor(kind)); });
    if (FLateNight > 0)
        item("深夜早朝 " + duration(FLateNight), [&](const QRect& r) {
            painter.fillRect(r, QColor(230, 230, 230));
            // The late-night sample is a light square with the same hatching as the bar.
            Hatch(painter, r, std::max(3, r.height() / 3), std::max(1, lh / 14));
        });
    if (FBreakMinutes > 0)
        item("休憩 " + duration(FBreakMinutes), [&](const QRect& r) {
            painter.setPen(QPen(QColor(150, 150, 150), std::max(1, lh / 16), Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        });
    // Returns the height used, down to the bottom of the last legend line.
    return py + lh - area.top();
}
