#pragma once
// The calculation of a time card made visible: the day's span as a bar coloured by category (the timeline)
// above the calculation's memo lines, and the printed sheet of a card with its inputs, its summary, the bar and
// the memo.

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

#include "domain/timecard.h"

class QPlainTextEdit;
class QPrinter;
class TTimeCardTimeline;

class TTimeCardBreakdown : public QWidget {
    Q_OBJECT
public:
    explicit TTimeCardBreakdown(QWidget* parent = nullptr);

    // Shows the calculated card: the bar and the memo lines.
    void ShowCard(const TTimeCard& card);
    // Scrolls the memo to where the minutes are split (past the list of the reference windows).
    void ScrollToSplit();

    TTimeCardTimeline* Timeline;
    QPlainTextEdit* MemoCalc;
};

// What the printed sheet of a card shows besides the bar and the memo.
struct TTimeCardSheet {
    QString Title; // the day and the employee
    QString Company;
    QString PrintDate;
    std::vector<std::pair<QString, QString>> Inputs;  // caption and value of the card's inputs
    std::vector<std::pair<QString, QString>> Summary; // caption and value of the summary's lines
};

// Prints the sheet of a calculated card: heading, inputs, summary, the bar and the memo lines, going on over
// further pages when the memo is long. Fails with a message when the printer refuses.
void PrintTimeCardSheet(QPrinter& printer, const TTimeCardSheet& sheet, const TTimeCard& card);
