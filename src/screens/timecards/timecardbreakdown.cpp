/*
 * Shows a calculated card as a timeline bar over its read-only calculation memo, and prints the
 * same content as a sheet over pages. TSheetWriter owns the page layout: it keeps a running y
 * position and, when a block does not fit, starts a new page and redraws the heading, so callers
 * reserve room with Need before drawing and add what they drew to Y. PrintTimeCardSheet drives it
 * through captions, the input and summary pairs, the bar painted at print size and the memo in two
 * columns.
 */
#include "screens/timecards/timecardbreakdown.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/printjob.h"
#include "app/qtext.h"
#include "controls/gridprinter.h"
#include "screens/timecards/timecardtimeline.h"

TTimeCardBreakdown::TTimeCardBreakdown(QWidget* parent) : QWidget(parent) {
    setObjectName("Breakdown");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Timeline = new TTimeCardTimeline(this);
    MemoCalc = new QPlainTextEdit(this);
    MemoCalc->setObjectName("MemoCalc");
    MemoCalc->setReadOnly(true);
    // Without wrapping each memo line is one text line, which ScrollToSplit relies on when it uses
    // a line index as the scroll value.
    MemoCalc->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Click focus only: the memo can be selected and copied from, but Tab passes it by.
    MemoCalc->setFocusPolicy(Qt::ClickFocus);
    QFont small = MemoCalc->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    MemoCalc->setFont(small);
    layout->addWidget(Timeline);
    layout->addWidget(MemoCalc, 1);
}

void TTimeCardBreakdown::ShowCard(const TTimeCard& card) {
    Timeline->SetCard(card);
    QStringList lines;
    for (const std::string& line : card.CalcMemo())
        lines << Q(line);
    // Only a changed text is set again, so that the reader's place in the memo stays while typing.
    const QString text = lines.join('\n');
    if (MemoCalc->toPlainText() != text) {
        // setPlainText moves the view back to the top, so the old position is put back after it.
        const int scroll = MemoCalc->verticalScrollBar()->value();
        MemoCalc->setPlainText(text);
        MemoCalc->verticalScrollBar()->setValue(scroll);
    }
}

void TTimeCardBreakdown::ScrollToSplit() {
    const QStringList lines = MemoCalc->toPlainText().split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith("総労働時間")) {
            // A plain text edit's vertical scroll value counts lines, so this puts line i at the
            // top.
            MemoCalc->verticalScrollBar()->setValue(i);
            return;
        }
}

// ---------------------------------------------------------------------------------------------
// The printed sheet

namespace {

QFont SheetFont(double points, bool bold = false) {
    // Every sheet font starts from the print form of the application font, so uses differ only in
    // size and weight.
    QFont font = PrintFont(QApplication::font());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The sheet on pages: a y position going down, a new page (with the heading again) when the room is used up.
class TSheetWriter {
public:
    TSheetWriter(TPrintJob& job, const TTimeCardSheet& sheet) : FJob(job), FSheet(sheet) {
        FPage = job.PageRect();
        Heading();
    }

    QPainter& Painter() { return FJob.Painter(); }
    int Width() const { return FPage.width(); }
    int Height() const { return FPage.height(); }
    // Y is measured from the top of the page rectangle, so room is judged against its height
    // alone.
    bool Fits(int height) const { return Y + height <= FPage.height(); }
    int Y = 0;

    // Makes room for a block of the height; a new page when it does not fit.
    void Need(int height) {
        if (Fits(height)) return;
        FJob.NewPage();
        Heading();
    }

    // Caption and value pairs in columns, with a line under each row.
    void Pairs(const std::vector<std::pair<QString, QString>>& pairs, int columns) {
        QPainter& p = Painter();
        p.setFont(SheetFont(9.5));
        // Rows are 1.3 line heights tall: a font height of 20 gives 26.
        const int lh = p.fontMetrics().height() * 13 / 10;
        // Each cell is the column width less 4 mm, so a right-aligned value never touches the next
        // column's caption.
        const int columnWidth = Width() / columns, gap = FJob.MmX(4);
        for (size_t i = 0; i < pairs.size(); i += size_t(columns)) {
            Need(lh);
            // The last row may be short: 5 pairs in 2 columns give rows of 2, 2 and 1.
            for (int c = 0; c < columns && i + size_t(c) < pairs.size(); ++c) {
                const auto& [caption, value] = pairs[i + size_t(c)];
                const QRect cell(c * columnWidth, Y, columnWidth - gap, lh);
                p.setPen(Qt::black);
                p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, caption);
                p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, value);
                p.setPen(QPen(QColor(170, 170, 170), 0));
                p.drawLine(cell.bottomLeft(), cell.bottomRight());
            }
            Y += lh;
        }
        // Half a row of space separates the block from what follows.
        Y += lh / 2;
    }

    void Caption(const QString& text) {
        QPainter& p = Painter();
        p.setFont(SheetFont(10.5, true));
        const int lh = p.fontMetrics().height();
        // Three lines are reserved, not one, so a caption is not left alone at a page's foot
        // without the first row under it.
        Need(lh * 3);
        p.setPen(Qt::black);
        p.drawText(QRect(0, Y, Width(), lh), Qt::AlignLeft | Qt::AlignVCenter, text);
        Y += lh + lh / 4;
    }

private:
    TPrintJob& FJob;
    const TTimeCardSheet& FSheet;
    QRect FPage;

    // The title and the company on one baseline, the card's day and employee and the print date below.
    void Heading() {
        QPainter& p = Painter();
        // Each heading starts at the page's top, and Y ends below its rule, where the body begins.
        Y = 0;
        const QFont title = SheetFont(15, true), text = SheetFont(10);
        const QFontMetrics titleMetrics(title, p.device()), textMetrics(text, p.device());
        const int baseline = titleMetrics.ascent();
        p.setPen(Qt::black);
        p.setFont(title);
        p.drawText(0, baseline, "勤怠計算の内訳");
        p.setFont(text);
        p.drawText(Width() - textMetrics.horizontalAdvance(FSheet.Company), baseline, FSheet.Company);
        // The second baseline lies below the title's full height, plus the text ascent and a third
        // of a text line as spacing.
        const int second = titleMetrics.height() + textMetrics.ascent() + textMetrics.height() / 3;
        p.setFont(SheetFont(12));
        p.drawText(0, second, FSheet.Title);
        p.setFont(text);
        p.drawText(Width() - textMetrics.horizontalAdvance(FSheet.PrintDate), second, FSheet.PrintDate);
        Y = second + textMetrics.descent() + textMetrics.height() / 2;
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(0, Y, Width(), Y);
        Y += textMetrics.height() / 2;
    }
};

} // namespace

void PrintTimeCardSheet(QPrinter& printer, const TTimeCardSheet& sheet, const TTimeCard& card) {
    TPrintJob job(printer, sheet.Title);
    TSheetWriter writer(job, sheet);
    QPainter& p = writer.Painter();

    writer.Caption("入力");
    writer.Pairs(sheet.Inputs, 2);
    writer.Caption("概要");
    writer.Pairs(sheet.Summary, 3);

    writer.Caption("時間帯ごとの区分");
    TTimeCardTimeline timeline;
    timeline.SetCard(card);
    p.setFont(SheetFont(9));
    // The bar is seven lines of the 9-point font high.
    const int timelineHeight = p.fontMetrics().height() * 7;
    writer.Need(timelineHeight);
    // A parentless timeline is painted straight onto the printer's painter at the sheet's width,
    // so the bar is drawn at print resolution.
    timeline.Paint(p, QRect(0, writer.Y, writer.Width(), timelineHeight));
    writer.Y += timelineHeight;

    // The memo runs down two columns, as a newspaper does, and on over further pages.
    writer.Caption("計算メモ");
    const QFont memoFont = SheetFont(8);
    p.setFont(memoFont);
    const int lh = p.fontMetrics().height(), gap = job.MmX(6);
    const int columnWidth = (writer.Width() - gap) / 2;
    // top is where the memo columns begin on the current page.
    int column = 0, top = writer.Y;
    for (const std::string& line : card.CalcMemo()) {
        // A line that does not fit moves to the right column at the same top; if already there,
        // Need with a full page height cannot fit and so starts a page, and the memo goes on in
        // the left column below the new heading.
        if (!writer.Fits(lh)) {
            if (column == 0) {
                column = 1;
                writer.Y = top;
            } else {
                writer.Need(writer.Height()); // a new page
                column = 0;
                top = writer.Y;
            }
        }
        // Font and pen are set again for each line because a new page's heading leaves its own
        // fonts on the painter.
        p.setFont(memoFont);
        p.setPen(Qt::black);
        // Lines wider than a column are cut with an ellipsis rather than wrapped, so each takes
        // exactly one line height.
        const QString text = p.fontMetrics().elidedText(Q(line), Qt::ElideRight, columnWidth);
        p.drawText(QRect(column * (columnWidth + gap), writer.Y, columnWidth, lh),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        writer.Y += lh;
    }
}
