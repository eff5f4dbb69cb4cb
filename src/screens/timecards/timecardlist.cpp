/*
 * Sets up the grid shared by the time card lists and keeps it in step with the cards: the
 * constructor hooks the cell look and CSV callbacks, the tool actions, the context menu and the
 * key filter, and BuildColumns writes the three header rows from the active calculation setting.
 * ShowTimeCardRow fills a row from the card that RowTimeCard finds for it. The row objects of
 * column 1 and of the kind column hold the employee ID and the kind that the painting and export
 * hooks read. Edit, delete, copy and paste go through the shared card workflows, then either
 * redraw one row or reload the list. FStoredTimeCard points into FTimeCards and is cleared on
 * every refresh.
 */
#include "screens/timecards/timecardlist.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "app/appglobals.h"
#include "app/localsetting.h"
#include "app/navigation.h"
#include "app/qtext.h"
#include "app/resourcemodule.h"
#include "app/styles.h"
#include "controls/exgrid.h"
#include "domain/numfmt.h"
#include "screens/compliance/compliancelook.h"
#include "screens/timecards/timecardeditactions.h"
#include "screens/timecards/timetext.h"

namespace {

// Thrown by TakeOrCreateCard when the row has no card and no valid employee or date to create one
// for.
const char* const InvalidRowMessage = "選択された従業員、または日付が不正です";

// Every action reaches the store through here, so with no data file open each one fails with this
// message instead of using a null pointer.
TAppData& Data() {
    if (!AppData()) throw std::runtime_error("データファイルが開かれていません");
    return *AppData();
}

// Hands the grid's key presses to the list first.
class TListKeyFilter : public QObject {
public:
    // The callback decides whether a key press was handled.
    TListKeyFilter(QObject* parent, std::function<bool(const QKeyEvent&)> onKey)
        : QObject(parent), FOnKey(std::move(onKey)) {}

protected:
    // A key press is swallowed only when the list handled it; all other events and keys go on to
    // the grid, so Enter and the arrow keys keep working there.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && FOnKey(*static_cast<QKeyEvent*>(event))) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QKeyEvent&)> FOnKey;
};

} // namespace

// Uses the WCAG relative luminance, with each sRGB channel linearised first; black on white gives
// (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString PeriodText(const TPeriod& period) {
    return Q(FormatDateTime("yyyy年M月d日", period.Start) + "～" + FormatDateTime("yyyy年M月d日", period.End));
}

// Each darker(130) step divides the HSV value by 1.3, so 12 steps divide it by about 23 and take
// 255 down to about 11.
QColor ReadableTextColor(const QColor& text, const QColor& back) {
    QColor c = text;
    // Darkened step by step until it reads on the background (a contrast of 4.5 to 1), keeping its hue.
    for (int i = 0; i < 12 && Contrast(c, back) < 4.5; ++i)
        c = c.darker(130);
    // When darkening cannot reach the ratio, as on a dark background, plain black is used.
    return Contrast(c, back) < 4.5 ? QColor(Qt::black) : c;
}

namespace {} // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TFormTimeCardList::TFormTimeCardList(QWidget* parent) : TFormGridList(parent) {
    // Creating the list wires the grid to this form: the cell look, the CSV fields, the tool
    // actions, the menu and the keys.
    setWindowTitle("勤怠一覧");
    FGrid->OnGetCellParam = [this](TExGrid*, int c, int r, TCellParam& p) { GetCellParam(c, r, p); };
    FGrid->OnSaveToCSV = [this](TExGrid*, int c, int r, QString& s) { SaveCSVField(c, r, s); };

    FActionEdit = AddListAction("ActionEdit", "データ編集", "選択した日付の勤怠データを入力します", iiEdit,
                                [this] { ActionEditExecute(); });
    FActionDel =
        AddListAction("ActionDel", "削除", "選択した勤怠情報を削除します", iiDelete, [this] { ActionDelExecute(); });
    FActionShowList = AddListAction("ActionShowList", "勤怠一覧", "選択した従業員の勤怠表を表示します", iiList,
                                    [this] { ActionShowListExecute(); });
    BuildPopupTool();
    // The filter is parented to the grid, which therefore owns it; it sees Delete, Ctrl+C and
    // Ctrl+V before the grid handles them.
    FGrid->installEventFilter(new TListKeyFilter(FGrid, [this](const QKeyEvent& key) { return KeyPressed(key); }));
    // The actions follow the selected row also when it moves by the keyboard.
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { PopupToolPopup(); });
}

// Delete deletes the selected card (asking first), Ctrl+C and Ctrl+V copy and paste cards; Enter edits (the
// grid list's own key). The context menu shows the keys.
bool TFormTimeCardList::KeyPressed(const QKeyEvent& key) {
    // The enabled states are refreshed first, so the checks below see the row that is current now.
    PopupToolPopup();
    // Delete is consumed even when the delete action is hidden or disabled, so the grid never
    // handles it itself.
    if (key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier) {
        if (FActionDel->isVisible() && FActionDel->isEnabled()) FActionDel->trigger();
        return true;
    }
    // With no card on the row, Ctrl+C is not consumed and goes on to the grid.
    if (key.matches(QKeySequence::Copy) && popCopyTimeCard->isEnabled()) {
        popCopyTimeCard->trigger();
        return true;
    }
    // Paste is always consumed, whether or not there is a card to paste.
    if (key.matches(QKeySequence::Paste)) {
        if (popPasteTimeCard->isEnabled()) popPasteTimeCard->trigger();
        return true;
    }
    return false;
}

TFormTimeCardList::~TFormTimeCardList() = default;

void TFormTimeCardList::BuildPopupTool() {
    // The tab puts the shortcut text in the menu's shortcut column.
    popCopyTimeCard = AddMenuItem("popCopyTimeCard", "タイムカードをコピー\tCtrl+C", [this] { CopyTimeCard(); });
    popPasteTimeCard = AddMenuItem("popPasteTimeCard", "タイムカードを貼り付け", [this] { PasteTimeCard(); });
    // Each clipboard entry carries as its data the same header flag it passes, 1 with the header
    // and 0 without.
    AddMenuItem("popCopyToClipboard", "表全体をクリップボードにコピー", [this] {
        CopyTableToClipboard(true);
    })->setData(1);
    AddMenuItem("popCopyToClipboardNoHeader", "表全体をクリップボードにコピー(ヘッダなし)", [this] {
        CopyTableToClipboard(false);
    })->setData(0);
    FPopupTool->addSeparator();
    // The menu's entries of the tool actions are shown with them (the by-month view hides both).
    popDel = AddMenuItem(FActionDel);
    // The menu entry is the tool action itself, so enabling or hiding the action also changes the
    // entry.
    popDel->setText(FActionDel->text() + "\tDelete");
    FPopupTool->addSeparator();
    popEdit = AddMenuItem(FActionEdit);
    popEdit->setText(FActionEdit->text() + "\tEnter");
}

// The show-list action is hidden here, so only a view that makes it visible offers it.
void TFormTimeCardList::InitChild() {
    FEnabledPrint = true;
    FEnabledExport = true;
    // The lists stay in view while the data-entry editor runs.
    FHideOnEdit = false;
    FActionShowList->setVisible(false);
}

// The flag is set before the base class updates the main buttons, so the buttons use the new
// value.
void TFormTimeCardList::UpdateMainButtons() {
    // The import needs the linked service; it is offered only while the link is set up.
    FEnabledImport = LocalSetting() && !LocalSetting()->Read(LocalKeys::Taldor::Account).empty();
    TFormCustomChild::UpdateMainButtons();
}

// ---------------------------------------------------------------------------------------------
// Columns, header and cell looks

void TFormTimeCardList::BuildColumns() {
    // When the monthly limit is off, column 17 gets width 0, and the three-character caption of
    // row 0 moves one column right so that it stays over the columns that are shown.
    const TCalcSetting& s = ActiveCalcSetting();
    const bool month = s.EnabledLegalOverMinutesPerMonth;
    TExGrid* g = FGrid;
    g->SetColCount(ColumnCount);
    // Keeps at least one body row below the header.
    g->SetRowCount(std::max(g->RowCount(), HeaderRows + 1));
    // Columns 0 to 2 stay in view while the grid scrolls right.
    g->SetFixedCols(3);
    g->SetFixedRows(HeaderRows);
    g->SetDefaultColWidth(72);
    g->SetDefaultRowHeight(28);
    g->SetRowHeights(0, 22);
    g->SetRowHeights(1, 22);
    // The third header row is taller because the caption of column 10 runs over two lines.
    g->SetRowHeights(2, 36);
    g->SetColWidths(4, 88);
    g->SetColWidths(5, 88);
    g->SetColWidths(6, 64);
    g->SetColWidths(7, 64);
    g->SetColWidths(17, month ? 72 : 0);

    // The break captions print these hours from the setting, so the header has to be rebuilt
    // whenever the setting changes.
    const int m1 = s.MidnightEnd.Hour, m2 = s.MidnightStart.Hour, m3 = s.MidnightEndFromYesterday.Hour;
    auto limit = [](int minutes) { return Q(MinutesToDurationText(minutes, true)) + "超"; };
    const QString header[ColumnCount][3] = {
        {"", "", ""},
        {"", "", "日"},
        {"", "", "曜"},
        {"", "", "種別"},
        {"", "", "始業時刻"},
        {"", "", "終業時刻"},
        {"", "", "遅刻"},
        {"", "", "早退"},
        {"休", "通", QString("%1～%2時").arg(m1).arg(m2)},
        {"憩", "常", QString("%1時以降").arg(m3)},
        {"時", "深夜", QString("前%1～%2時\r\n%3～24時").arg(m2).arg(m3 - 24).arg(m2)},
        {"間", "早朝", QString("24～%1時").arg(m1 + 24)},
        {"", "", "労働時間"},
        {"法内労", "所定", "労働時間"},
        {"働時間", "法内", "残業時間"},
        {"時", "日", limit(s.LegalMinutesPerDay())},
        {"間", "週", limit(s.LegalMinutesPerWeek())},
        {month ? "外" : "", "1ヶ月", limit(s.LegalOverMinutesPerMonth())},
        {month ? "労" : "外", "法定", "休日"},
        {month ? "働" : "労", "深夜", "早朝"},
        {month ? " " : "働", "休日", "深夜早朝"},
    };
    // The table is indexed by column first and then by header row.
    for (int c = 0; c < ColumnCount; ++c)
        for (int r = 0; r < HeaderRows; ++r)
            g->SetCells(c, r, header[c][r]);
}

// BuildColumns writes other captions into these same row-2 cells, so this has to run after it or
// its captions are lost.
void TFormTimeCardList::BuildNameColumns() {
    // The code tells employees of the same name apart.
    FGrid->SetCells(1, 2, "コード");
    FGrid->SetCells(2, 2, "従業員名");
    FGrid->SetColWidths(0, 28);
    FGrid->SetColWidths(1, 56);
    FGrid->SetColWidths(2, 134);
}

// The employee ID lives in the row object of column 1; an unset object converts to 0 as well.
int TFormTimeCardList::SelectedRowEmployeeID() const {
    const int row = FGrid->Row();
    return row < HeaderRows ? 0 : FGrid->Objects(FEmployeeCol, row).toInt();
}

// The row count is set before the rows are cleared, so the clearing covers the new body; an empty
// filter still leaves one empty row.
TEmployeeList TFormTimeCardList::LoadEmployeeRows(const TEmployeeFilter& AFilter) {
    TEmployeeList enrolled;
    Data().LoadEmployees(enrolled, AFilter, false);
    FGrid->SetRowCount(HeaderRows + std::max<int>(int(enrolled.size()), 1));
    FGrid->Model()->ClearRows(HeaderRows);
    return enrolled;
}

void TFormTimeCardList::StartEmployeeRow(int ARow, const TEmployee& AEmployee, const QString& AIcon) {
    // Column 1 holds the employee ID as its object and the code as its text.
    FGrid->SetObjects(FEmployeeCol, ARow, AEmployee.ID);
    FGrid->SetCells(0, ARow, AIcon);
    FGrid->SetCells(1, ARow, Q(AEmployee.Code));
    FGrid->SetCells(2, ARow, Q(AEmployee.Name));
}

// An invalid colour, whether from a missing style or an unlisted kind, makes KindCellParam leave
// the cell as it is.
QColor TFormTimeCardList::KindBackColor(TBusinessKind AKind) {
    const TKestDriverStyle* st = KestDriverStyle();
    if (!st) return QColor();
    switch (AKind) {
    case bkLegalHoliday:
        return ToQColor(st->FCalendarLegalHolidayBackColor);
    case bkScheduledHoliday:
        return ToQColor(st->FCalendarScheduledHolidayBackColor);
    case bkPaidHoliday:
        return ToQColor(st->FPaidHolidayBackColor);
    case bkSpecialHoliday:
        return ToQColor(st->FSpecialHolidayBackColor);
    case bkSubstituteHoliday:
        return ToQColor(st->FSubstituteHolidayBackColor);
    case bkAbsence:
        return ToQColor(st->FAbsenceBackColor);
    default:
        return QColor();
    }
}

// Column 3 is always centred; normal days and kinds without a colour keep the cell's own
// background.
void TFormTimeCardList::KindCellParam(TCellParam& AParam, TBusinessKind AKind) {
    AParam.Alignment = Qt::AlignHCenter;
    if (AKind == bkNormal) return;
    const QColor back = KindBackColor(AKind);
    if (!back.isValid()) return;
    // The kind's colour sits 2 pixels inside the cell; the cell's own colour shows around it.
    AParam.BorderWidth = 2;
    // The border takes the cell's colour before the background is replaced, which gives the frame
    // around the kind's colour.
    AParam.BorderColor = AParam.BackColor;
    AParam.BackColor = back;
}

// Header cells are joined by expanding their rectangles, so a caption spread over several rows or
// columns reads as one.
void TFormTimeCardList::GetCellParam(int ACol, int ARow, TCellParam& p) {
    const TKestDriverStyle* st = KestDriverStyle();
    if (ARow < HeaderRows) {
        p.Alignment = Qt::AlignHCenter;
        if (st) p.TextColor = ToQColor(st->FGridFixedRowTextColor);
        // An empty caption in rows 0 or 1 joins the cell below it.
        if (ARow < 2 && p.Text.isEmpty()) p.ExpandRect({edBottom});
        if (ARow == 0 && (ACol == 8 || ACol == 9 || ACol == 10 || ACol == 13 || (ACol >= 15 && ACol <= 19)))
            p.ExpandRect({edRight});
        if (ARow == 1 && (ACol == 8 || ACol == 10)) p.ExpandRect({edRight});
        if (ARow == 2 && ACol >= 13) p.ExpandRect({edTop});
        // The row-0 captions of columns 13 and 14 are pushed toward each other with no margin, so
        // the two halves read as one caption across the column border.
        if (ARow == 0 && ACol == 13) p.Alignment = Qt::AlignRight;
        if (ARow == 0 && ACol == 14) p.Alignment = Qt::AlignLeft;
        if (ARow == 0 && (ACol == 13 || ACol == 14)) p.HMargin = 0;
        return;
    }
    // Column 0 draws its content as an image, the status icon.
    if (ACol == 0) {
        p.DrawStyle = cdsImage;
        return;
    }
    // Names are left-aligned, codes centred and all other values right-aligned.
    p.Alignment = ACol == 2 && FNameColumn ? Qt::AlignLeft : Qt::AlignRight;
    if (ACol == 1 && FNameColumn) p.Alignment = Qt::AlignHCenter; // the employee's code
    if (ACol >= 2) p.HMargin = 8;
    // The kind stays in view with the day while the list scrolls right; it keeps the look of a data cell.
    if (ACol == FBusinessKindCol && p.IsFixedCol && !SelectionPainted(p))
        p.BackColor = FGrid->palette().color(QPalette::Base);
    // The scheduled time of a day without a card is a hint on screen, not data on paper.
    if (FPrintingRows && ScheduledHint(ACol, ARow)) p.Text.clear();
    // The kind cell is coloured only when the row has a kind object and shows text.
    const QVariant kind = FGrid->Objects(FBusinessKindCol, ARow);
    const bool kindColoured = ACol == FBusinessKindCol && FKindColoured && kind.isValid() && !p.Text.isEmpty();
    if (kindColoured) {
        p.Alignment = Qt::AlignHCenter;
        if (!SelectionPainted(p)) KindCellParam(p, TBusinessKind(kind.toInt()));
    }
    // The selected row keeps the selection's text colour, so that it stays readable.
    if (!st || SelectionPainted(p)) return;
    // The late and early columns use their own colour; for columns 3 and up the card's state below
    // takes over.
    if (ACol == 6 || ACol == 7) p.TextColor = ToQColor(st->FLateEarlyTextColor);
    // A stored card and a row without a card each get a style colour; a card that is still being
    // edited keeps the default.
    if (ACol >= 3) {
        const TTimeCard* card = RowTimeCard(ARow);
        if (card && card->Status != dsEditing)
            p.TextColor = ToQColor(st->FStoredDataTextColor);
        else if (!card)
            p.TextColor = ToQColor(st->FDisabledTextColor);
    }
    // Grey or coloured text on a kind's colour is darkened until it reads.
    if (kindColoured && p.BackColor.isValid())
        p.TextColor = ReadableTextColor(p.TextColor.isValid() ? p.TextColor : FGrid->palette().color(QPalette::Text),
                                        p.BackColor);
}

// Column 13 of a body row that has a kind but no card holds the schedule that views such as
// SetKindCell and ScheduledText put there, not a recorded value.
bool TFormTimeCardList::ScheduledHint(int ACol, int ARow) const {
    return ACol == 13 && ARow >= HeaderRows && !RowTimeCard(ARow) && FGrid->Objects(FBusinessKindCol, ARow).isValid();
}

// The flag holds only while the base class prints, and the guard's destructor clears it even when
// printing throws, so the screen shows the hints again.
bool TFormTimeCardList::PrintPage(QPainter& canvas, int pageIndex) {
    FPrintingRows = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FPrintingRows};
    return TFormGridList::PrintPage(canvas, pageIndex);
}

// Checks both colours against the grid's selection colours, so a cell whose colours were changed
// earlier does not count as painted with the selection.
bool TFormTimeCardList::SelectionPainted(const TCellParam& p) const {
    return p.IsSelected && p.TextColor == FGrid->SelectedTextColor() && p.BackColor == FGrid->SelectedColor();
}

// Without a style, the fixed rows and columns keep the colours they had.
void TFormTimeCardList::ApplyStyle() {
    TFormCustomChild::ApplyStyle();
    if (const TKestDriverStyle* st = KestDriverStyle()) {
        FGrid->SetFixedRowColor(ToQColor(st->FGridFixedRowBackColor));
        FGrid->SetFixedColColor(ToQColor(st->FGridFixedColBackColor));
    }
}

// ---------------------------------------------------------------------------------------------
// Rows

void TFormTimeCardList::SetKindCell(int ARow, TBusinessKind AKind) {
    // The kind's number goes into the row object that the painting and hint checks read.
    FGrid->SetCells(FBusinessKindCol, ARow, Q(BusinessKindText(AKind, true)));
    FGrid->SetObjects(FBusinessKindCol, ARow, int(AKind));
}

QString TFormTimeCardList::ScheduledText(int AMinutes) {
    return Q(MinutesToHourText(AMinutes, true));
}

QString TFormTimeCardList::DurationText(int AMinutes) const {
    return Q(MinutesToDurationText(AMinutes, FShowZero));
}

// With no card, or a deleted one, columns 4 to 12 and 14 to 20 are cleared; column 13 is kept
// because it may hold the scheduled hint.
void TFormTimeCardList::ShowTimeCardRow(int ARow) {
    TExGrid* g = FGrid;
    const TTimeCard* card = RowTimeCard(ARow);
    auto clear = [g, ARow](int from, int to) {
        for (int c = from; c <= to; ++c)
            g->SetCells(c, ARow, QString());
    };
    if (!card || card->Deleted) {
        clear(4, 12);
        clear(14, 20);
        return;
    }
    QString kind = Q(BusinessKindText(card->BusinessKind, true));
    // A day rate below 1 shows the kind's first character followed by a half-day sign.
    if (card->DayRate < 1) kind = kind.left(1) + "半";
    g->SetCells(3, ARow, kind);
    g->SetObjects(FBusinessKindCol, ARow, int(card->BusinessKind));
    // A full day with no work, such as a leave day, shows only its kind.
    if (card->WorkTime.Minutes() < 1 && card->DayRate >= 1) {
        clear(4, 20);
        return;
    }
    // The start and end are shown relative to the card's date, so an end on the next day reads as
    // such.
    g->SetCells(4, ARow, Q(RelativeDayText(card->WorkTime.StartTime, card->Date)));
    g->SetCells(5, ARow, Q(RelativeDayText(card->WorkTime.EndTime, card->Date)));
    g->SetCells(6, ARow, DurationText(card->LateComingMinutes));
    g->SetCells(7, ARow, DurationText(card->LeaveEarlyMinutes));
    // Break kind k goes to column 8 + k.
    for (int k = 0; k < BreakTimeKindCount; ++k)
        g->SetCells(8 + k, ARow, DurationText(card->GetBreakDetail(k)));
    g->SetCells(12, ARow, DurationText(card->ActiveMinutes()));

    // When the day spills into the weekly excess, the scheduled column shows the day's legal limit
    // minus that excess: with a limit of 480 minutes, Days() of 1 and an excess of 120, it shows
    // 360; it is blank on a scheduled holiday or when the excess reaches the limit.
    QString scheduled = DurationText(card->GetWorkDetail(wtkNormal));
    const int weekExcess = card->GetWorkDetail(wtkOverWeek);
    if (weekExcess > 0) {
        const int dayLimit = SettingOr(card->Setting).LegalMinutesPerDay() * card->Days();
        scheduled = card->BusinessKind != bkScheduledHoliday && weekExcess < dayLimit
                        ? DurationText(dayLimit - weekExcess)
                        : QString();
    }
    g->SetCells(13, ARow, scheduled);
    // The order of these seven kinds matches columns 14 to 20 of the header.
    const int kinds[] = {wtkOverInLegal,  wtkOverDay,  wtkOverWeek,       wtkOverMonth,
                         wtkLegalHoliday, wtkMidnight, wtkHolidayMidnight};
    for (int i = 0; i < 7; ++i)
        g->SetCells(14 + i, ARow, DurationText(card->GetWorkDetail(kinds[i])));
}

// The pattern "0.#" prints 1 as "1" and 0.5 as "0.5"; each letter comes before its count.
QString TFormTimeCardList::DayCountsText(std::initializer_list<std::pair<double, const char*>> ACounts) {
    QStringList parts;
    for (const auto& [days, letter] : ACounts)
        if (days > 0) parts << QString::fromUtf8(letter) + Q(FormatFloat("0.#", days));
    return parts.join(" ");
}

// The values are laid out from column 6 in this order: late, early, breaks, active, then work
// kinds, so the columns follow the sizes of the arrays; zeros are always written out.
void TFormTimeCardList::ShowTotalColumns(int ARow, const TPeriodTotals& ATotals) {
    std::vector<int> minutes{ATotals.LateComingMinutes, ATotals.LeaveEarlyMinutes};
    minutes.insert(minutes.end(), ATotals.BreakMinutes.begin(), ATotals.BreakMinutes.end());
    minutes.push_back(ATotals.ActiveMinutes);
    minutes.insert(minutes.end(), ATotals.WorkMinutes.begin(), ATotals.WorkMinutes.end());
    for (size_t i = 0; i < minutes.size(); ++i)
        FGrid->SetCells(6 + int(i), ARow, Q(MinutesToDurationText(minutes[i], false)));
}

// The day counts and minutes are summed field by field, and the break and work arrays element by
// element.
void TFormTimeCardList::AddTotals(TPeriodTotals& ASum, const TPeriodTotals& ATotals) {
    ASum.WorkDays += ATotals.WorkDays;
    ASum.PaidHolidays += ATotals.PaidHolidays;
    ASum.SpecialHolidays += ATotals.SpecialHolidays;
    ASum.SubstituteHolidays += ATotals.SubstituteHolidays;
    ASum.AbsenceDays += ATotals.AbsenceDays;
    ASum.LateComingMinutes += ATotals.LateComingMinutes;
    ASum.LeaveEarlyMinutes += ATotals.LeaveEarlyMinutes;
    ASum.ActiveMinutes += ATotals.ActiveMinutes;
    ASum.RegularMinutes += ATotals.RegularMinutes;
    for (size_t k = 0; k < ASum.BreakMinutes.size(); ++k)
        ASum.BreakMinutes[k] += ATotals.BreakMinutes[k];
    for (size_t k = 0; k < ASum.WorkMinutes.size(); ++k)
        ASum.WorkMinutes[k] += ATotals.WorkMinutes[k];
}

// ---------------------------------------------------------------------------------------------
// Refresh

void TFormTimeCardList::BeginRefresh() {
    // The copied card is forgotten, since it points into the cards of the list that is about to be
    // reloaded.
    TFormGridList::BeginRefresh();
    FStoredTimeCard = nullptr;
    FShowZero = LocalSetting() && LocalSetting()->Read(LocalKeys::TimeCardList::ShowZero);
}

// ---------------------------------------------------------------------------------------------
// Creating, editing and deleting cards

TTimeCard* TFormTimeCardList::TakeOrCreateCard(std::unique_ptr<TTimeCard>& ANew) {
    // An existing card is returned as it is; only a row without one needs a valid employee and
    // date, and the new card is owned by ANew until the caller keeps it.
    if (TTimeCard* card = RowTimeCard(FGrid->Row())) return card;
    const int employeeID = GetSelectedEmployeeID();
    const TDateTime date = GetSelectedDate();
    if (employeeID <= 0 || date.DayNumber() <= 0) throw std::runtime_error(InvalidRowMessage);
    ANew = MakeTimeCard(Data(), employeeID, date);
    return ANew.get();
}

// When later cards changed too, the whole list is reloaded; otherwise only the row, the totals and
// the menu states are redrawn. The data change is announced either way.
void TFormTimeCardList::ShowSaved(int ARow, TTimeCard* ACard, bool ALaterChanged) {
    SetRowTimeCard(ARow, ACard);
    if (ALaterChanged) {
        RefreshData();
    } else {
        ShowTimeCardRow(ARow);
        ShowTotals();
        PopupToolPopup();
    }
    DoDataChange();
}

void TFormTimeCardList::ActionEditExecute() {
    // The row is taken before the editor runs, so the saved card is shown in the row it came from.
    const int row = FGrid->Row();
    std::unique_ptr<TTimeCard> created;
    TTimeCard* card = TakeOrCreateCard(created);
    const TCardChange change = EditTimeCard(Data(), *card);
    if (change == TCardChange::None) return; // a new card is dropped with `created`
    // Only a saved new card moves into FTimeCards, where it stays alive for the row pointer set in
    // ShowSaved.
    if (created) FTimeCards.push_back(std::move(created));
    ShowSaved(row, card, change == TCardChange::SavedWithLater);
}

void TFormTimeCardList::ActionDelExecute() {
    TTimeCard* card = RowTimeCard(FGrid->Row());
    if (!card || DeleteTimeCard(Data(), *card, this) == TCardChange::None) return;
    // After a deletion the list is reloaded instead of one row being redrawn.
    RefreshData();
    DoDataChange();
}

void TFormTimeCardList::ActionShowListExecute() {
    const int employeeID = GetSelectedEmployeeID();
    const auto& show = Navigation().OnShowTimeCardsByEmployee;
    // Does nothing when the row has no employee or nothing handles the navigation; otherwise opens
    // the year and month of the selected date.
    if (employeeID <= 0 || !show) return;
    const TDateTime date = GetSelectedDate();
    show(employeeID, YearOf(date), MonthOf(date));
}

// ---------------------------------------------------------------------------------------------
// Copy and paste of a card, clipboard

void TFormTimeCardList::PopupToolPopup() {
    // The copy and delete entries follow whether the current row has a card; the paste entry names
    // the date of the copied card.
    const bool hasCard = RowTimeCard(FGrid->Row()) != nullptr;
    popCopyTimeCard->setEnabled(hasCard);
    popPasteTimeCard->setEnabled(FStoredTimeCard != nullptr);
    popPasteTimeCard->setText(
        (FStoredTimeCard ? Q(FormatDateTime("M月d日(ddd)", FStoredTimeCard->Date)) + "のタイムカードから貼り付け"
                         : QString("タイムカードの貼り付け")) +
        "\tCtrl+V");
    FActionDel->setEnabled(hasCard);
    popDel->setEnabled(hasCard);
}

// The edit action is preferred when both are visible; either runs through Guarded.
void TFormTimeCardList::OpenSelectedRow() {
    if (FActionEdit->isVisible())
        Guarded([this] { ActionEditExecute(); });
    else if (FActionShowList->isVisible())
        Guarded([this] { ActionShowListExecute(); });
}

void TFormTimeCardList::CopyTimeCard() {
    // Keeps a pointer, not a copy; a row without a card stores null, which disables paste.
    FStoredTimeCard = RowTimeCard(FGrid->Row());
    PopupToolPopup();
}

void TFormTimeCardList::PasteTimeCard() {
    if (!FStoredTimeCard) return;
    const int row = FGrid->Row();
    // An invalid row returns quietly here, before TakeOrCreateCard could throw its message.
    if (!RowTimeCard(row) && (GetSelectedEmployeeID() <= 0 || GetSelectedDate().DayNumber() <= 0)) return;
    std::unique_ptr<TTimeCard> created;
    TTimeCard* card = TakeOrCreateCard(created);
    // The copy gives the paste workflow a source of its own, apart from the stored pointer.
    const TTimeCard source = *FStoredTimeCard;
    const TCardChange change = ::PasteTimeCard(Data(), source, *card, this);
    if (change == TCardChange::None) return;
    if (created) FTimeCards.push_back(std::move(created));
    ShowSaved(row, card, change == TCardChange::SavedWithLater);
    // After the reload the copied card is found again among the cards by employee and date, so the
    // pointer refers to a card in the current list.
    if (change == TCardChange::SavedWithLater) {
        // The reload shows the recalculated later days; the copied card stays copied for further pastes.
        for (const auto& shown : FTimeCards)
            if (shown->EmployeeID == source.EmployeeID && shown->Date == source.Date) FStoredTimeCard = shown.get();
        PopupToolPopup();
    }
}

void TFormTimeCardList::CopyTableToClipboard(bool AWithHeader) {
    FGrid->CopyToClipboard(AWithHeader);
}

void TFormTimeCardList::SaveCSVField(int ACol, int ARow, QString& S) const {
    // Line breaks are removed so each field stays on one CSV line, as in the two-line caption of
    // column 10.
    S.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (ScheduledHint(ACol, ARow)) S.clear();
    if (ARow >= HeaderRows) {
        // For a spreadsheet: the day or name without the sign of a driver's rules (the screen's), the start and
        // end of work as date and time (a night shift's end on the next day reads as one), and the totals row's
        // days at work as a number.
        for (const QString& sign : {LevelSign(rlBroken), LevelSign(rlNear)})
            if ((ACol == 1 || ACol == 2) && S.startsWith(sign + " ")) S = S.mid(sign.size() + 1);
        const TTimeCard* card = RowTimeCard(ARow);
        if ((ACol == 4 || ACol == 5) && card && !S.isEmpty())
            S = Q(FormatDateTime("yyyy/MM/dd H:nn", ACol == 4 ? card->WorkTime.StartTime : card->WorkTime.EndTime));
        if (ACol == 3 && ARow == FGrid->RowCount() - 1 && S.startsWith("出")) S = S.mid(1);
        return;
    }
    // Only header row 2 gets captions here; they are made complete in themselves because the upper
    // header rows are not exported.
    if (ARow != 2) return;
    const TCalcSetting& s = ActiveCalcSetting();
    auto limit = [](const char* pattern, int minutes) {
        return QString::fromUtf8(pattern).arg(Q(MinutesToDurationText(minutes, true)));
    };
    // Break captions get a prefix, and the limit columns spell out their limits from the active
    // setting.
    if (ACol >= 8 && ACol <= 11)
        S = "休憩" + S;
    else if (ACol == 13)
        S = "所定労働時間";
    else if (ACol == 14)
        S = "法内残業時間";
    else if (ACol == 15)
        S = limit("日%1超", s.LegalMinutesPerDay());
    else if (ACol == 16)
        S = limit("週%1超", s.LegalMinutesPerWeek());
    else if (ACol == 17)
        S = limit("月%1超", s.LegalOverMinutesPerMonth());
    else if (ACol == 18)
        S = "法定休日";
    else if (ACol == 19)
        S = "深夜早朝";
    else if (ACol == 20)
        S = "休日深夜早朝";
}

// The list is reloaded only when the import reports that something came in; failures go through
// Guarded.
void TFormTimeCardList::Import() {
    Guarded([this] {
        if (ImportTimeCards()) RefreshData();
    });
}

// VerticalFromRow makes a column's vertical line start at that header row; HeaderUnderlines draws
// lines under the listed column ranges of header rows 0 and 1.
TGridLineRules TFormTimeCardList::PrintLines() const {
    // The lines inside the joined captions of the upper header rows are left out.
    TGridLineRules rules;
    for (int c : {9, 11})
        rules.VerticalFromRow[c] = 2;
    for (int c : {10, 14, 16, 17, 18, 19, 20})
        rules.VerticalFromRow[c] = 1;
    rules.HeaderUnderlines[0] = {{8, 11}, {13, ColumnCount - 1}};
    rules.HeaderUnderlines[1] = {{8, 11}};
    return rules;
}
