/*
 * Builds a month calendar on the extended grid: a header row of weekday names, then one row per
 * shown week, where each day cell holds its text and its day number as the cell object. SetDate,
 * SetYearMonth, SetClosingDay and SetPeriodRule all follow the same order: settle FYear/FMonth,
 * let UpdateCalendar take the period from FPeriodRule and rebuild the cells, then let
 * SelectDateCell move the current cell to FDate. FYear or FMonth at 0 means no month is shown yet,
 * and most members do nothing or return empty in that state. TVTCalendar puts the view under an
 * image-button bar and passes the month changes on to the bar's caption and its own
 * OnMonthChanged.
 */
#include "controls/calendarview.h"

#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "controls/imagebutton.h"

namespace {

// The lowest height a week row gets from LayoutCells; the header row is shrunk instead when space
// runs short.
constexpr int MinRowHeight = 26;
// Background of the day cells outside the period while ShowNear is off.
const QColor OutsideBackColor(0xEF, 0xEF, 0xEF);

// Weekday (1 Sunday ... 7 Saturday) of a column; e.g. start 2 (Monday), column 6: (2 - 1 + 6) % 7
// + 1 = 1, Sunday.
int WeekdayOfColumn(int startOfWeek, int col) {
    return (startOfWeek - 1 + col) % 7 + 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TVTCalendarView

TVTCalendarView::TVTCalendarView(QWidget* parent) : TExGrid(parent) {
    setObjectName("CalendarView");
    // Index 0 is Sunday and 6 is Saturday; the invalid NoColor leaves the other weekdays in the
    // grid's text colour.
    FWeekColors.fill(NoColor());
    FWeekColors[0] = QColor(0xFF, 0, 0); // Sunday
    FWeekColors[6] = QColor(0, 0, 0xFF); // Saturday
    SetColCount(7);
    // Only an initial size: UpdateCalendar sets the row count to the number of weeks shown.
    SetRowCount(6);
    SetFixedRows(1);
    SetFixedCols(0);
    // No scroll bars, since LayoutCells sizes the columns and rows to fill the widget.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    resize(320, 320);
}

// Keeps the shown month when the date already lies in its period, so only the selection moves and
// OnMonthChanged is not raised.
void TVTCalendarView::SetDate(TDateTime ADate) {
    FDate = ADate.DateOnly();
    if (FYear <= 0 || FMonth <= 0 || !InPeriod(FDate)) {
        // The period the engine gives for the date is the one shown: it is named by the month it ends in.
        const TPeriod period = FPeriodRule.PeriodOf(FDate);
        // The month comes from the period's end, so a period that ends in the following month
        // shows that month.
        FYear = YearOf(period.End);
        FMonth = MonthOf(period.End);
        UpdateCalendar();
        if (OnMonthChanged) OnMonthChanged(this);
    }
    SelectDateCell();
}

// Month values outside 1-12 are carried into the year: (2025, 13) becomes IncMonth(1 Jan 2025, 12)
// = January 2026, and (2025, 0) becomes December 2024.
void TVTCalendarView::SetYearMonth(int AYear, int AMonth) {
    if (AMonth < 1 || AMonth > 12) {
        const TDateTime moved = IncMonth(EncodeDate(AYear, 1, 1), AMonth - 1);
        AYear = YearOf(moved);
        AMonth = MonthOf(moved);
    }
    // An unset date (ms 0) keeps day 1; the day is read before the period changes.
    const int day = FDate.ms == 0 ? 1 : DayOf(FDate);
    FYear = AYear;
    FMonth = AMonth;
    UpdateCalendar();
    // Set after UpdateCalendar, since DateInPeriod checks against the new FStartDate and FEndDate.
    FDate = DateInPeriod(day);
    SelectDateCell();
    if (OnMonthChanged) OnMonthChanged(this);
}

// Ignored while no month is shown; the day is moved into the period by DateInPeriod.
void TVTCalendarView::SetDay(int ADay) {
    if (FYear <= 0 || FMonth <= 0) return;
    FDate = DateInPeriod(ADay);
    SelectDateCell();
}

void TVTCalendarView::NextMonth() {
    // Month 13 or 0 is carried into the year by SetYearMonth.
    SetYearMonth(FYear, FMonth + 1);
}

void TVTCalendarView::PriorMonth() {
    SetYearMonth(FYear, FMonth - 1);
}

// The day is first clamped to the month's length (31 in February 2025 gives the 28th); e.g. with a
// period from 21 April to 20 May, day 25 is outside May and gives 25 April.
TDateTime TVTCalendarView::DateInPeriod(int ADay) const {
    auto dayOf = [ADay](int y, int m) { return EncodeDate(y, m, std::clamp(ADay, 1, DaysInMonth(y, m))); };
    const TDateTime inMonth = dayOf(FYear, FMonth);
    if (InPeriod(inMonth)) return inMonth;
    // A closing day puts the later days of the month into the next period: the previous month's day is here.
    const TDateTime previous = IncMonth(EncodeDate(FYear, FMonth, 1), -1);
    const TDateTime inPrevious = dayOf(YearOf(previous), MonthOf(previous));
    if (InPeriod(inPrevious)) return inPrevious;
    // When neither month has the day in the period, the nearer end of the period is taken.
    return inMonth > FEndDate ? FEndDate : FStartDate;
}

void TVTCalendarView::SetClosingDay(int AValue) {
    // Any value outside 1-30, 0 included, means the calendar month.
    FClosingDay = AValue >= 1 && AValue <= 30 ? AValue : 0;
    FPeriodRule.ClosingDay = FClosingDay;
    // A plain closing day drops the earlier closing days that SetPeriodRule may have set.
    FPeriodRule.EarlierClosingDays.clear();
    UpdateCalendar();
    // The shown month stays; only a date that fell out of the new period is moved, keeping its day
    // of the month where it can. OnMonthChanged is not raised.
    if (FYear > 0 && FMonth > 0 && !InPeriod(FDate)) FDate = DateInPeriod(DayOf(FDate));
    SelectDateCell();
}

void TVTCalendarView::SetPeriodRule(const TCalcSetting& ARule) {
    // A rule without a closing day shows calendar months.
    FClosingDay = ARule.HasClosingDay() ? ARule.ClosingDay : 0;
    FPeriodRule.ClosingDay = FClosingDay;
    FPeriodRule.EarlierClosingDays = ARule.EarlierClosingDays;
    UpdateCalendar();
    if (FYear > 0 && FMonth > 0 && !InPeriod(FDate)) FDate = DateInPeriod(DayOf(FDate));
    SelectDateCell();
}

void TVTCalendarView::SetStartOfWeek(int AValue) {
    // Values outside 1-7 are clamped, e.g. 0 becomes Sunday.
    FStartOfWeek = std::clamp(AValue, 1, 7);
    UpdateCalendar();
    SelectDateCell();
}

QColor TVTCalendarView::WeekColor(int AWeekday) const {
    // Out-of-range weekdays read as NoColor.
    return AWeekday >= 1 && AWeekday <= 7 ? FWeekColors[size_t(AWeekday - 1)] : NoColor();
}

void TVTCalendarView::SetWeekColor(int AWeekday, const QColor& AColor) {
    if (AWeekday < 1 || AWeekday > 7) return;
    FWeekColors[size_t(AWeekday - 1)] = AColor;
    Invalidate();
}

void TVTCalendarView::SetShowNear(bool AValue) {
    FShowNear = AValue;
    Invalidate();
}

void TVTCalendarView::SetHeaderHeight(int AValue) {
    // LayoutCells may still shrink the header below this when the rows need the space.
    FHeaderHeight = std::max(1, AValue);
    LayoutCells();
}

void TVTCalendarView::SetMonthFormat(const QString& AFormat) {
    FMonthFormat = AFormat;
    // Raised so that an owner showing MonthCaption takes the new format.
    if (OnMonthChanged && FYear > 0 && FMonth > 0) OnMonthChanged(this);
}

QString TVTCalendarView::MonthCaption() const {
    if (FYear <= 0 || FMonth <= 0) return {};
    // Formats the first day of the shown month with FMonthFormat.
    return QString::fromStdString(FormatDateTime(FMonthFormat.toStdString(), EncodeDate(FYear, FMonth, 1)));
}

bool TVTCalendarView::InPeriod(TDateTime ADate) const {
    // Always false while no month is shown; only the date parts are compared.
    return FYear > 0 && ADate.DateOnly() >= FStartDate && ADate.DateOnly() <= FEndDate;
}

bool TVTCalendarView::DateAt(int ACol, int ARow, TDateTime& ADate) const {
    // Header cells hold weekday numbers as objects, so the fixed rows are refused before the
    // object is read.
    if (ARow < FixedRows() || ARow >= RowCount() || ACol < 0 || ACol >= ColCount()) return false;
    const QVariant value = Objects(ACol, ARow);
    if (!value.isValid()) return false;
    ADate = TDateTime::FromDays(value.toInt());
    return true;
}

bool TVTCalendarView::CellOf(TDateTime ADate, int& ACol, int& ARow) const {
    // Cells are laid out day by day from FFirstShown: e.g. offset 9 gives column 2 in the second
    // week row (fixed rows + 1).
    const int offset = ADate.DayNumber() - FFirstShown.DayNumber();
    if (FYear <= 0 || offset < 0 || ADate.DateOnly() > FLastShown) return false;
    ACol = offset % 7;
    ARow = FixedRows() + offset / 7;
    return true;
}

void TVTCalendarView::UpdateCalendar() {
    if (FYear <= 0 || FMonth <= 0) return;
    for (int c = 0; c < 7; ++c) {
        const int weekday = WeekdayOfColumn(FStartOfWeek, c);
        // The weekday number stored as the header object is what GetCellParam colours the header
        // by.
        SetCells(c, 0, QString::fromStdString(ShortDayName(weekday)));
        SetObjects(c, 0, weekday);
    }
    const TPeriod period = FPeriodRule.PeriodOfMonth(FYear, FMonth);
    FStartDate = period.Start;
    FEndDate = period.End;
    // Steps back to the week's first weekday: a start on a Wednesday (4) with weeks from Sunday
    // (1) goes back (4 - 1 + 7) % 7 = 3 days.
    FFirstShown = FStartDate.AddDays(-((DayOfWeek(FStartDate) - FStartOfWeek + 7) % 7));
    const int lastWeekday = WeekdayOfColumn(FStartOfWeek, 6);
    // Steps forward to the weekday of the last column, so the shown days are whole weeks and their
    // count divides by 7.
    FLastShown = FEndDate.AddDays((lastWeekday - DayOfWeek(FEndDate) + 7) % 7);
    const int days = FLastShown.DayNumber() - FFirstShown.DayNumber() + 1;
    // One header row plus one row per week, so every day cell is rewritten by the loop below.
    const int rows = FixedRows() + days / 7;
    if (rows != RowCount()) SetRowCount(rows);
    for (int i = 0; i < days; ++i) {
        const TDateTime date = FFirstShown.AddDays(i);
        // The first day of a month and the period's first day show "M/d", so a period across two
        // months names both.
        const bool withMonth = DayOf(date) == 1 || date == FStartDate;
        const int col = i % 7, row = FixedRows() + i / 7;
        SetCells(col, row, QString::fromStdString(FormatDateTime(withMonth ? "M/d" : "d", date)));
        SetObjects(col, row, date.DayNumber());
    }
    LayoutCells();
}

// Nothing moves when FDate is outside the shown weeks or SetCell refuses the cell (a blanked day
// outside the period).
void TVTCalendarView::SelectDateCell() {
    int col = 0, row = 0;
    if (CellOf(FDate, col, row)) SetCell(col, row);
}

void TVTCalendarView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TExGrid::currentChanged(current, previous);
    TDateTime date;
    // A cell outside the period only becomes the date while near days are shown; the header row
    // has no date.
    if (current.isValid() && DateAt(current.column(), current.row(), date) && (FShowNear || InPeriod(date)))
        FDate = date;
}

void TVTCalendarView::resizeEvent(QResizeEvent* event) {
    TExGrid::resizeEvent(event);
    LayoutCells();
}

void TVTCalendarView::LayoutCells() {
    const int lw = GridLineWidth();
    const QSize area = contentsRect().size();
    const int width = area.width() - 7 * lw;
    const int colWidth = std::max(1, width / 7);
    for (int c = 0; c < 6; ++c)
        SetColWidths(c, colWidth);
    SetColWidths(6, std::max(1, width - 6 * colWidth));

    const int rows = RowCount();
    const int height = area.height() - rows * lw;
    int header = FHeaderHeight;
    int rowHeight = std::max(MinRowHeight, (height - header) / std::max(1, rows - 1));
    // When the week rows come out lower than the header, the header takes their height and the
    // rows are worked out again.
    if (rowHeight < header) {
        header = rowHeight;
        rowHeight = std::max(MinRowHeight, (height - header) / std::max(1, rows - 1));
    }
    SetRowHeights(0, header);
    for (int r = 1; r < rows - 1; ++r)
        SetRowHeights(r, rowHeight);
    // The last row takes the rounding remainder, and never less than the other week rows.
    SetRowHeights(rows - 1, std::max(rowHeight, height - header - (rows - 2) * rowHeight));
}

void TVTCalendarView::GetCellParam(int ACol, int ARow, int ABaseTop, int ABaseLeft, TCellParam& AParam) const {
    TExGrid::GetCellParam(ACol, ARow, ABaseTop, ABaseLeft, AParam);
    AParam.HMargin = 8;
    if (ARow < FixedRows()) {
        AParam.TextStyle |= fsBold;
        AParam.VerticalAlignment = Qt::AlignVCenter;
        // The header's object is its weekday number, set in UpdateCalendar.
        const QColor color = WeekColor(Objects(ACol, ARow).toInt());
        if (color.isValid()) AParam.TextColor = color;
        return;
    }
    TDateTime date;
    if (!DateAt(ACol, ARow, date)) return;
    AParam.VerticalAlignment = Qt::AlignTop;
    if (InPeriod(date)) {
        const QColor color = WeekColor(DayOfWeek(date));
        if (color.isValid()) AParam.TextColor = color;
    } else if (FShowNear) {
        AParam.TextColor = palette().color(QPalette::Disabled, QPalette::Text);
    } else {
        // With ShowNear off, days outside the period are blanked, greyed in the background and
        // made unselectable, which also keeps SelectDateCell and the cursor off them.
        AParam.Text.clear();
        AParam.BackColor = OutsideBackColor;
        AParam.CanSelect = false;
    }
    // The owner's hook runs last, so it can override every setting above; the hook takes a
    // non-const view.
    if (OnDrawDate) OnDrawDate(const_cast<TVTCalendarView*>(this), ACol, ARow, AParam, date);
}

// ---------------------------------------------------------------------------------------------
// TVTCalendar

TVTCalendar::TVTCalendar(QWidget* parent) : QWidget(parent) {
    setObjectName("Calendar");
    QPalette windowColour = palette();
    // The window takes the base colour so the bar and the grid share one background.
    windowColour.setColor(QPalette::Window, windowColour.color(QPalette::Base));
    setPalette(windowColour);
    setAutoFillBackground(true);

    FBar = new TVTImageButton(this);
    FBar->setObjectName("FBar");
    FBar->SetAlignment(Qt::AlignHCenter);
    FBar->SetColor(windowColour.color(QPalette::Window));
    QFont barFont = FBar->CaptionLabel()->font();
    // The caption is drawn 4 points larger than the label's font, and the bar's height follows it
    // with 12 pixels of room.
    barFont.setPointSizeF(barFont.pointSizeF() + 4);
    FBar->CaptionLabel()->setFont(barFont);
    FBar->setFixedHeight(QFontMetrics(barFont).height() + 12);

    FView = new TVTCalendarView(this);
    // Each rebuilt month renames the bar before the owner hears of it.
    FView->OnMonthChanged = [this](TVTCalendarView* view) {
        FBar->SetCaption(view->MonthCaption());
        if (OnMonthChanged) OnMonthChanged(this);
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FBar);
    layout->addWidget(FView, 1);
    // Starts read-only, so no arrow pictures are shown.
    SetReadOnly(true);
    resize(360, 360);
}

// Read-only or a negative index clears the arrow's picture; otherwise the picture is taken from
// the images by index.
void TVTCalendar::SetReadOnly(bool AValue) {
    FReadOnly = AValue;
    for (TVTImageSide side : {isLeft, isRight}) {
        const int index = side == isLeft ? FLeftIndex : FRightIndex;
        if (AValue || index < 0)
            FBar->SetPicture(side, QPixmap());
        else
            FBar->SetByIndex(side, index);
    }
}

// The indices are stored first, so that SetReadOnly shows or hides the new pictures.
void TVTCalendar::SetImages(const TImageList* AImages, int ALeftIndex, int ARightIndex) {
    FLeftIndex = ALeftIndex;
    FRightIndex = ARightIndex;
    FBar->SetImages(AImages);
    SetReadOnly(FReadOnly);
}
