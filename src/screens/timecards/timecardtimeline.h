#pragma once
// The day's span of work as one bar: each minute coloured by the category it was paid in (scheduled work,
// overtime within the statutory day, overtime beyond it, beyond the week, statutory holiday work), late night
// marked over it, the breaks cut out and the hours marked. It shows a clerk at a glance why each minute was
// paid as it was; the card's calculation decides the minutes, the bar only places them in time.

#include <QString>
#include <QWidget>
#include <vector>

#include "domain/timecard.h"

class QPainter;

enum TTimelineKind {
    tlNormal,       // scheduled work
    tlInLegal,      // overtime within the statutory day
    tlOverDay,      // overtime beyond the statutory day
    tlOverWeek,     // beyond the statutory week
    tlLegalHoliday, // work on a statutory holiday
    tlOther,        // minutes the categories do not cover (breaks outside the work)
    tlBreak,
};

struct TTimelineSegment {
    TDateTime Start;
    TDateTime End;
    TTimelineKind Kind = tlNormal;
    bool LateNight = false;
    int Minutes() const { return MinutesBetween(Start, End); }
};

// The card's span of work cut into segments in time order. Within a day the categories run scheduled work,
// in-legal overtime, week overtime, day overtime (the order in which the calculation fills them); the part of
// the span on a neighbouring statutory holiday is holiday work at the start or the end. Late night is where
// the time of day lies from the late-night start to the late-night end of the rule set. The minutes of each
// category add up to the card's figure. Empty for a span of no length or of more than a week.
std::vector<TTimelineSegment> TimelineSegments(const TTimeCard& card);

// The caption of a category in the legend.
QString TimelineKindText(TTimelineKind kind);

class TTimeCardTimeline : public QWidget {
    Q_OBJECT
public:
    explicit TTimeCardTimeline(QWidget* parent = nullptr);

    // Shows the card (copied: the bar keeps what it needs).
    void SetCard(const TTimeCard& card);
    const std::vector<TTimelineSegment>& Segments() const { return FSegments; }

    // Draws the bar, its hour marks and the legend into the rectangle (also used for printing).
    void Paint(QPainter& painter, const QRect& area) const;
    QSize sizeHint() const override { return {420, minimumHeight()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TTimelineSegment> FSegments;
    TDateTime FDate;
    TDateTime FStart;
    TDateTime FEnd;
    // The legend's minutes: the card's own figures.
    std::vector<std::pair<TTimelineKind, int>> FTotals;
    int FLateNight = 0;
    int FBreakMinutes = 0;

    int PaintLegend(QPainter& painter, const QRect& area) const;
};
