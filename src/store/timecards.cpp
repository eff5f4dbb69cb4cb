// Time cards with their breaks, the running totals of the week and the pay period, and the updates that keep
// later cards in step with an earlier one.

#include <algorithm>

#include "store/appdata.h"
#include "store/appdatasql.h"

namespace {

// What the running totals need of one stored card.
struct THistoryRow {
    // Day number of the card's date, compared with the span bounds as whole days.
    int day = 0;
    bool countsForWeek = false; // some minutes worked off the statutory holidays
    int64_t active = 0;         // the minutes worked off the statutory holidays
    int days = 1; // statutory days of the card's span: 1 up to 24 hours, one more for every further started 24
    // Kept apart from the values because AsInt64 reads null as 0, and ComputeTotals must know
    // whether a column had any value at all.
    bool overDayNull = true, overWeekNull = true;
    int64_t overDay = 0, overWeek = 0;
};

// The first day of the week that contains the date.
TDateTime WeekStartOf(TDateTime date, const TCalcSetting& s) {
    // Walks back at most seven days to the configured first weekday; if none of the seven matches,
    // the date itself is taken as the week's start.
    TDateTime d = date.DateOnly();
    for (int i = 0; i < 7; ++i, d = d.AddDays(-1))
        if (DayOfWeek(d) == s.StartOfWeek) return d;
    return date.DateOnly();
}

// Each employee's stored cards of the days from fromDay up to (not including) beforeDay, of the employee's span.
struct THistorySpan {
    // A half-open range of day numbers: fromDay is included and beforeDay is excluded.
    int fromDay = 0, beforeDay = 0;
};
// Reads every employee's cards with one statement over the union of the spans (earliest fromDay to
// latest beforeDay), then drops each row outside its own employee's span. Example: spans [10,20)
// and [15,30) query days 10 up to 30, and the first employee's day-25 card is skipped by the check
// below. An empty map gives an empty result without a query.
std::map<int, std::vector<THistoryRow>> LoadHistory(TAppData& data, const std::map<int, THistorySpan>& spans) {
    std::map<int, std::vector<THistoryRow>> rows;
    if (spans.empty()) return rows;
    std::vector<int> ids;
    int from = spans.begin()->second.fromDay, before = spans.begin()->second.beforeDay;
    for (const auto& [id, span] : spans) {
        ids.push_back(id);
        from = std::min(from, span.fromDay);
        before = std::max(before, span.beforeDay);
    }
    Sql(data).EachRowOfEmployees(
        "SELECT employeeId,date,businessKind,startTime,endTime,activeMinutes,work_legalHoliday,work_overDay,"
        "work_overWeek FROM timecards\r\n"
        "WHERE companyId=? AND date>=? AND date<? AND deleted=0 AND employeeId IN ({ids})",
        {data.CompanyID(), SqlDate(TDateTime::FromDays(from)), SqlDate(TDateTime::FromDays(before))}, ids,
        [&](const TSqlRow& q) {
            const int employeeID = q.AsInteger(0);
            // The IN list holds only keys of spans, so at() finds every returned employee.
            const THistorySpan& span = spans.at(employeeID);
            THistoryRow r;
            r.day = q.AsDateTime(1).DayNumber();
            // A row can fall outside this employee's span because the shared query range is wider.
            // The active minutes below are activeMinutes less work_legalHoliday: 600 and 120 give
            // 480.
            if (r.day < span.fromDay || r.day >= span.beforeDay) return;
            // Holiday work is the minutes on a statutory holiday's calendar day: they never count towards the
            // week, and the minutes of a holiday's card that fall on the next day do.
            r.active = q.AsInt64(5) - q.AsInt64(6);
            r.days = StatutoryDayCount(q.AsDateTime(3), q.AsDateTime(4));
            // A card with no businessKind, or with nothing left after holiday work, adds nothing
            // to the week.
            r.countsForWeek = !q.IsNull(2) && r.active > 0;
            // The null flags are read separately because AsInt64 below also returns 0 for null.
            r.overDayNull = q.IsNull(7);
            r.overWeekNull = q.IsNull(8);
            r.overDay = q.AsInt64(7);
            r.overWeek = q.AsInt64(8);
            rows[employeeID].push_back(r);
        });
    return rows;
}

// The week's statutory-day minutes and the pay period's overtime before the day, from the stored cards.
void ComputeTotals(const std::vector<THistoryRow>& rows, TDateTime date, const TCalcSetting& s, int& week,
                   int& monthOver) {
    // Only cards before the date count. Both totals come from the same rows: the week's minutes
    // from the week's start, and the overtime from the pay period's start.
    const int day = date.DayNumber();
    const int weekStart = WeekStartOf(date, s).DayNumber();
    const int monthStart = s.PeriodOf(date).Start.DayNumber();
    int64_t w = 0, overDay = 0, overWeek = 0;
    bool anyOverDay = false, anyOverWeek = false;
    for (const THistoryRow& r : rows) {
        // Cards on the date or later are skipped, so a card never counts itself. Cap example: with
        // 480 statutory minutes a day, a one-day card of 600 active minutes adds 480, and a
        // two-day card of 1000 adds 960.
        if (r.day >= day) continue;
        // Each earlier card counts up to the statutory minutes of its own days: a shift of over 24 hours is two.
        if (r.day >= weekStart && r.countsForWeek)
            w += std::min<int64_t>(r.active, int64_t(s.LegalMinutesPerDay()) * r.days);
        // The overtime sums take every earlier card of the period, whether or not it counts for
        // the week.
        if (r.day >= monthStart) {
            overDay += r.overDay;
            overWeek += r.overWeek;
            anyOverDay = anyOverDay || !r.overDayNull;
            anyOverWeek = anyOverWeek || !r.overWeekNull;
        }
    }
    // Example: work_overDay values of 30 and 15 in the period, with work_overWeek null on every
    // card, give 0, not 45. A single non-null work_overWeek anywhere gives 45 plus that card's
    // value.
    week = int(w);
    // SUM(a) + SUM(b) is NULL, read as 0, when either column has no value in the window.
    monthOver = anyOverDay && anyOverWeek ? int(overDay + overWeek) : 0;
}

// The history a card's totals need starts at whichever comes first, its week's start or its pay
// period's start. Example: a week start of day 100 and a period start of day 95 give 95.
int WindowStartDay(TDateTime date, const TCalcSetting& s) {
    return std::min(WeekStartOf(date, s).DayNumber(), s.PeriodOf(date).Start.DayNumber());
}

} // namespace

// Fills the card from q's current row by column name, so q must stand on a row. dayRate is set
// only when not null, so a null keeps the card's own value. Setting points at this object's
// current setting.
void TAppData::ApplyTimeCardData(const TQuery& q, TTimeCard& card) {
    card.Setting = &Setting();
    card.EmployeeID = q.AsInteger("employeeId");
    card.Date = q.AsDateTime("date");
    card.DayKind = TDayKind(q.AsInteger("dayKind"));
    card.BusinessKind = TBusinessKind(q.AsInteger("businessKind"));
    card.Status = TDataStatus(q.AsInteger("status"));
    if (!q.IsNull("dayRate")) card.DayRate = q.AsFloat("dayRate");
    card.WorkTime = TTimeRange(trkWork, q.AsDateTime("startTime"), q.AsDateTime("endTime"));
    card.RegularMinutes = q.AsInteger("regularMinutes");
    card.AdjustBreakMinutes = q.AsInteger("adjust_break");
    card.AdjustWorkMinutes = q.AsInteger("adjust_work");
    card.LateComingMinutes = q.AsInteger("lateComingMinutes");
    card.LeaveEarlyMinutes = q.AsInteger("leaveEarlyMinutes");
    // The origin column may be absent from the row. A missing origin, or any value other than the
    // two import origins, reads as entered by hand.
    const int origin = q.HasField("origin") ? q.AsInteger("origin") : 0;
    card.Origin = origin == coImported || origin == coChangedAfterImport ? TCardOrigin(origin) : coEntered;
    card.Memo = q.AsString("memo");
    card.Deleted = q.AsBool("deleted");
    card.RegisterTime = q.AsDateTime("created_at");
    card.UpdateTime = q.AsDateTime("updated_at");
    card.UpdateKey = q.AsString("update_key");
}

// Completes freshly read cards by giving each its breaks, its week and pay-period totals and its
// period's business kinds. Calc runs last because it works from all of these. Breaks and history
// are each read with one statement for all the cards' employees, and business kinds are read once
// per pay period.
void TAppData::CompleteTimeCards(const std::vector<TTimeCard*>& cards) {
    if (cards.empty()) return;
    std::map<int, std::vector<TTimeCard*>> byEmployee;
    for (TTimeCard* c : cards)
        byEmployee[c->EmployeeID].push_back(c);
    // Each employee's cards span its first to its last day; their running totals reach back to the start of the
    // first one's week or pay period.
    std::map<int, THistorySpan> spans;
    // These bound all the cards' days and give the date range of the breaks query.
    int first = cards.front()->Date.DayNumber(), last = first;
    for (auto& [employeeID, group] : byEmployee) {
        // beforeDay stops at the employee's latest card day, which is excluded; ComputeTotals
        // skips that day and later anyway. Example: cards on days 200 and 203, whose earliest
        // window starts at 196, load days 196 to 202.
        THistorySpan span{group.front()->Date.DayNumber(), group.front()->Date.DayNumber()};
        for (TTimeCard* c : group) {
            span.fromDay = std::min(span.fromDay, WindowStartDay(c->Date, Setting()));
            span.beforeDay = std::max(span.beforeDay, c->Date.DayNumber());
            first = std::min(first, c->Date.DayNumber());
            last = std::max(last, c->Date.DayNumber());
        }
        spans[employeeID] = span;
    }
    // The breaks of the cards' days, every employee's read at once.
    std::map<std::pair<int, int>, std::vector<TTimeRange>> breaks; // by employee and day
    std::vector<int> ids;
    for (const auto& [employeeID, group] : byEmployee)
        ids.push_back(employeeID);
    // The day range is shared by all employees, so breaks of days that have no card in the list
    // are read too but never looked up. timeId order keeps each card's breaks in their saved
    // order.
    EachRowOfEmployees("SELECT employeeId,date,timeKind,startTime,endTime,memo FROM timecard_details WHERE "
                       "companyId=? AND date BETWEEN ? AND ? AND deleted=0 AND employeeId IN ({ids}) "
                       "ORDER BY employeeId,date,timeId",
                       {CompanyID(), SqlDate(TDateTime::FromDays(first)), SqlDate(TDateTime::FromDays(last))}, ids,
                       [&](const TSqlRow& q) {
                           TTimeRange r(TTimeRangeKind(q.AsInteger(2)), q.AsDateTime(3), q.AsDateTime(4));
                           r.Memo = std::string(q.AsText(5));
                           breaks[{q.AsInteger(0), q.AsDateTime(1).DayNumber()}].push_back(r);
                       });
    const auto history = LoadHistory(*this, spans);
    std::map<int, TBusinessKindMap> kindsByPeriod; // keyed by the period's first day
    // This shared empty history serves employees with no earlier cards.
    static const std::vector<THistoryRow> none;
    for (auto& [employeeID, group] : byEmployee) {
        const auto h = history.find(employeeID);
        for (TTimeCard* c : group) {
            auto b = breaks.find({employeeID, c->Date.DayNumber()});
            // A card with no stored breaks gets an empty list, replacing any breaks it held.
            c->Breaks = b == breaks.end() ? std::vector<TTimeRange>() : b->second;
            ComputeTotals(h == history.end() ? none : h->second, c->Date, SettingOr(c->Setting), c->WeekMinutes,
                          c->MonthOverMinutes);
            TPeriod p = Setting().PeriodOf(c->Date);
            // Kinds are cached by the period's first day, so all cards of one period share one
            // load.
            auto k = kindsByPeriod.find(p.Start.DayNumber());
            if (k == kindsByPeriod.end()) {
                k = kindsByPeriod.emplace(p.Start.DayNumber(), TBusinessKindMap()).first;
                LoadBusinessKinds(p.Start, p.End, k->second, 3);
            }
            c->MonthBusinessKinds = k->second;
            c->Calc();
        }
    }
}

// Reads the undeleted card of that employee and day into the given card and completes it. With
// none stored it returns false and leaves the card as it was. A new TQuery stands on its first
// row, so no First() is needed.
bool TAppData::LoadTimeCard(int AEmployeeID, TDateTime ADate, TTimeCard& ATimeCard) {
    TQuery q = Select("SELECT * FROM timecards WHERE companyId=? AND employeeId=? AND date=? AND deleted=0",
                      {CompanyID(), AEmployeeID, SqlDate(ADate)});
    if (q.Eof()) return false;
    ApplyTimeCardData(q, ATimeCard);
    CompleteTimeCards({&ATimeCard});
    return true;
}

std::unique_ptr<TTimeCard> TAppData::LoadTimeCard(int AEmployeeID, TDateTime ADate) {
    // A card is returned even when none is stored: a blank one for the day with the current
    // setting, because LoadTimeCard's result is not checked.
    auto card = std::make_unique<TTimeCard>(AEmployeeID, ADate.DateOnly());
    card->Setting = &Setting();
    LoadTimeCard(AEmployeeID, ADate, *card);
    return card;
}

// Once moved, each card is owned by list; the raw pointers stay valid because moving a unique_ptr
// does not move the card. The return value is the list's whole size, so callers clear the list
// first.
int TAppData::FillTimeCards(TQuery& q, TTimeCardList& list) {
    std::vector<TTimeCard*> cards;
    for (; !q.Eof(); q.Next()) {
        auto card = std::make_unique<TTimeCard>();
        ApplyTimeCardData(q, *card);
        cards.push_back(card.get());
        list.push_back(std::move(card));
    }
    CompleteTimeCards(cards);
    return int(list.size());
}

int TAppData::LoadTimeCards(TDateTime ADate, TTimeCardList& AList) {
    AList.clear();
    TQuery q = Select("SELECT * FROM timecards WHERE companyId=? AND date=? AND deleted=0 ORDER BY employeeId",
                      {CompanyID(), SqlDate(ADate)});
    return FillTimeCards(q, AList);
}

int TAppData::LoadTimeCards(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate, TTimeCardList& AList) {
    AList.clear();
    TQuery q = Select("SELECT * FROM timecards WHERE companyId=? AND employeeId=? AND deleted=0 AND date BETWEEN ? "
                      "AND ? ORDER BY date",
                      {CompanyID(), AEmployeeID, SqlDate(AStartDate), SqlDate(AEndDate)});
    return FillTimeCards(q, AList);
}

// Replaces the card's breaks with the stored ones in timeId order and returns how many there are.
int TAppData::LoadTimeCardDetails(TTimeCard& ATimeCard) {
    ATimeCard.Breaks.clear();
    TQuery q = Select("SELECT * FROM timecard_details WHERE companyId=? AND employeeId=? AND date=? AND deleted=0 "
                      "ORDER BY timeId",
                      {CompanyID(), ATimeCard.EmployeeID, SqlDate(ATimeCard.Date)});
    for (; !q.Eof(); q.Next()) {
        TTimeRange r(TTimeRangeKind(q.AsInteger("timeKind")), q.AsDateTime("startTime"), q.AsDateTime("endTime"));
        r.Memo = q.AsString("memo");
        ATimeCard.Breaks.push_back(r);
    }
    return int(ATimeCard.Breaks.size());
}

// Reads history from the earlier of the week start and the period start, up to the day before
// ADate. The result counts the nonzero totals: a week of 300 and period overtime of 0 give 1.
int TAppData::LoadTimeCardTotals(int AEmployeeID, TDateTime ADate, int& AWeekMinutes, int& AMonthOverMinutes,
                                 const TCalcSetting* ASetting) {
    const TCalcSetting& s = ASetting ? *ASetting : Setting();
    const auto history = LoadHistory(*this, {{AEmployeeID, THistorySpan{WindowStartDay(ADate, s), ADate.DayNumber()}}});
    const auto h = history.find(AEmployeeID);
    ComputeTotals(h == history.end() ? std::vector<THistoryRow>() : h->second, ADate, s, AWeekMinutes,
                  AMonthOverMinutes);
    return (AWeekMinutes > 0 ? 1 : 0) + (AMonthOverMinutes > 0 ? 1 : 0);
}

int TAppData::LoadTimeCardTotals(TTimeCard& ATimeCard) {
    return LoadTimeCardTotals(ATimeCard.EmployeeID, ATimeCard.Date, ATimeCard.WeekMinutes, ATimeCard.MonthOverMinutes,
                              &SettingOr(ATimeCard.Setting));
}

// The history entry is recorded against the stored card before anything changes. Then every stored
// break of the day is marked deleted, and the card and its breaks are written anew. Example: a
// card stored with three breaks and saved with two rewrites timeIds 0 and 1, while timeId 2 stays
// deleted.
void TAppData::WriteTimeCard(TTimeCard& c) {
    const TCalcSetting& s = SettingOr(c.Setting);
    const std::string date = SqlDate(c.Date);
    const std::string created = SqlDateTime(c.RegisterTime), updated = SqlDateTime(c.UpdateTime);
    // This is read before the REPLACE, so the history compares the stored values with the new
    // ones.
    const std::optional<THistoryFields> before = StoredCardFields(c.EmployeeID, c.Date);
    RecordChange(hkTimeCard, c.EmployeeID, c.Date, before ? &*before : nullptr, TimeCardFields(HistoryCardOf(c)));
    ExecSQL("UPDATE timecard_details SET deleted=1 WHERE companyId=? AND employeeId=? AND date=?",
            {CompanyID(), c.EmployeeID, date});
    // The values follow the REPLACE column list one for one: 17 fixed values, one per break kind,
    // one per work kind, then 11 more. A paid holiday stores 0 legal minutes.
    TSqlParams v{CompanyID(),
                 c.EmployeeID,
                 date,
                 int(c.DayKind),
                 int(c.BusinessKind),
                 int(c.Status),
                 c.DayRate,
                 SqlDateTime(c.WorkTime.StartTime),
                 SqlDateTime(c.WorkTime.EndTime),
                 c.WorkTime.Minutes(),
                 c.BreakMinutes(),
                 c.ActiveMinutes(),
                 c.RegularMinutes,
                 c.BusinessKind == bkPaidHoliday ? 0 : s.LegalMinutesPerDay(),
                 c.OverMinutes(),
                 c.LateComingMinutes,
                 c.LeaveEarlyMinutes};
    // Kind k goes to the k-th break_ column of the list, so kind order and column order must
    // agree.
    for (int k = 0; k < BreakTimeKindCount; ++k)
        v.emplace_back(c.GetBreakDetail(k));
    for (int k = 0; k < WorkTimeKindCount; ++k)
        v.emplace_back(c.GetWorkDetail(k));
    for (TSqlValue x : TSqlParams{c.AdjustBreakMinutes, c.AdjustWorkMinutes, c.WeekMinutes, c.MonthOverMinutes, s.ID,
                                  int(c.Origin), c.Memo, c.Deleted, created, updated, c.UpdateKey})
        v.push_back(std::move(x));
    ExecSQL("REPLACE INTO timecards(companyId,employeeId,date,dayKind,businessKind,status,dayRate,startTime,endTime,"
            "workMinutes,breakMinutes,activeMinutes,regularMinutes,legalMinutes,overMinutes,lateComingMinutes,"
            "leaveEarlyMinutes,break_normal,break_afterMidnight,break_midnight1,break_midnight2,work_normal,"
            "work_overInLegal,work_overDay,work_overWeek,work_overMonth,work_legalHoliday,work_midnight,"
            "work_holidayMidnight,adjust_break,adjust_work,week_minutes,monthOverMinutes,settingId,origin,memo,"
            "deleted,created_at,updated_at,update_key)\r\n"
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            v);
    // A break's timeId is its position in Breaks.
    for (size_t i = 0; i < c.Breaks.size(); ++i) {
        const TTimeRange& b = c.Breaks[i];
        ExecSQL("REPLACE INTO timecard_details(companyId,employeeId,date,timeId,timeKind,startTime,endTime,minutes,"
                "memo,deleted,created_at,updated_at,update_key)\r\nVALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {CompanyID(), c.EmployeeID, date, int(i), int(b.Kind), SqlDateTime(b.StartTime), SqlDateTime(b.EndTime),
                 b.Minutes(), b.Memo, c.Deleted, created, updated, c.UpdateKey});
    }
}

int TAppData::SaveTimeCard(TTimeCard& ATimeCard) {
    // The flag is whether the card has no update key yet. The result is 1 when TrySave succeeds
    // and -1 otherwise.
    MarkSaved(ATimeCard, ATimeCard.UpdateKey.empty());
    return TrySave([&] { WriteTimeCard(ATimeCard); }) ? 1 : -1;
}

// Recalculates and re-saves the stored cards on the days after this card, up to its RelativeDate,
// in ascending order. Each load recomputes totals from the stored cards, so a day sees the saves
// of the days before it. Days with no stored card are skipped. Example: a card on day 500 with
// relative date 502 re-saves days 501 and 502. Returns how many were saved.
int TAppData::UpdateRelativeTimeCards(const TTimeCard& ATimeCard) {
    const int from = ATimeCard.Date.DayNumber() + 1, to = ATimeCard.RelativeDate().DayNumber();
    int saved = 0;
    if (to < from) return 0;
    // The scope object holds eoRecalculated for the whole loop.
    const TEditOriginScope origin(*this, eoRecalculated);
    InTransaction([&] {
        for (int d = from; d <= to; ++d) {
            TTimeCard card(ATimeCard.EmployeeID, TDateTime::FromDays(d));
            if (LoadTimeCard(ATimeCard.EmployeeID, TDateTime::FromDays(d), card) && SaveTimeCard(card) == 1) ++saved;
        }
    });
    return saved;
}

int TAppData::SaveTimeCardWithRelatives(TTimeCard& ATimeCard) {
    // This is the save of a card changed by hand: an imported card is one no longer.
    if (ATimeCard.Origin == coImported) ATimeCard.Origin = coChangedAfterImport;
    int saved = 0;
    // Throwing on a failed save makes TrySave fail the whole unit. Relatives are updated only
    // after the card itself is saved, and any failure gives -1.
    const bool ok = TrySave([&] {
        if (SaveTimeCard(ATimeCard) != 1) throw std::runtime_error(FLastError);
        saved = UpdateRelativeTimeCards(ATimeCard);
    });
    return ok ? saved : -1;
}

int TAppData::UpdateTimeCardStatus(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate, int AStatus) {
    // A card whose status changes is a changed card: each gets its row of the history, as a card saved one by one.
    if (HasHistoryTable()) {
        // Only cards whose status actually changes get a history row. Their dates are gathered
        // first, then each stored card is read again.
        std::vector<TDateTime> changing;
        for (TQuery q = Select("SELECT date FROM timecards WHERE companyId=? AND employeeId=? AND date BETWEEN ? AND ? "
                               "AND deleted=0 AND status<>? ORDER BY date",
                               {CompanyID(), AEmployeeID, SqlDate(AStartDate), SqlDate(AEndDate), AStatus});
             !q.Eof(); q.Next())
            changing.push_back(q.AsDateTime("date"));
        // The UPDATE below still rewrites updated_at and update_key on every card in the range,
        // including those already at AStatus.
        for (TDateTime day : changing)
            if (const std::optional<THistoryCard> before = StoredCard(AEmployeeID, day)) {
                THistoryCard after = *before;
                after.Status = AStatus;
                const THistoryFields old = TimeCardFields(*before);
                RecordChange(hkTimeCard, AEmployeeID, day, &old, TimeCardFields(after));
            }
    }
    // Restricted to the current company: another company's cards of the same employee number stay as they are.
    return ExecSQL(
        "UPDATE timecards SET status=?,updated_at=?,update_key=?\r\n"
        "WHERE companyId=? AND employeeId=? AND date BETWEEN ? AND ? AND deleted=0",
        {AStatus, SqlDateTime(Now()), FUpdateKey, CompanyID(), AEmployeeID, SqlDate(AStartDate), SqlDate(AEndDate)});
}

// Returns the days in the range whose card has status 0, businessKind 0 to 2, some work minutes
// and an origin other than imported. Origin is tested for NULL because origin<>? is not true for a
// null origin.
std::vector<TDateTime> TAppData::HandEnteredWorkDays(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate) {
    TQuery q = Select("SELECT date FROM timecards WHERE companyId=? AND employeeId=? AND date BETWEEN ? AND ? AND "
                      "deleted=0 AND status=0 AND businessKind IN (0,1,2) AND workMinutes>0 AND "
                      "(origin IS NULL OR origin<>?) ORDER BY date",
                      {CompanyID(), AEmployeeID, SqlDate(AStartDate), SqlDate(AEndDate), int(coImported)});
    std::vector<TDateTime> days;
    for (; !q.Eof(); q.Next())
        days.push_back(q.AsDateTime("date"));
    return days;
}

// Counts the undeleted cards in the inclusive range whose status differs from AStatus.
int TAppData::CountTimeCardsNotInStatus(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate, int AStatus) {
    return GetIntValue("SELECT COUNT(*) FROM timecards WHERE companyId=? AND employeeId=? AND date BETWEEN ? AND ? "
                       "AND deleted=0 AND status<>?",
                       {CompanyID(), AEmployeeID, SqlDate(AStartDate), SqlDate(AEndDate), AStatus});
}

// TOTAL gives 0.0 when no rows match, where SUM would give NULL. The date range is inclusive.
double TAppData::GetUsedPaidHoliday(int AEmployeeID, TDateTime ABase, TDateTime AThen) {
    return GetFloatValue("SELECT TOTAL(DayRate) AS paidHolidays\r\nFROM timecards\r\n"
                         "WHERE companyId=? AND employeeId=? AND businessKind=3 AND date BETWEEN ? AND ? AND deleted=0",
                         {CompanyID(), AEmployeeID, SqlDate(ABase), SqlDate(AThen)});
}

// A working day counts with its day rate, a statutory or scheduled holiday only when it was worked (a day off
// saved without work is no day at work), a half day off with its worked half.
std::string TAppData::WorkDaysColumn(const char* halfDayKinds) {
    // Example with "3,4,5": a kind-0 card with DayRate 1 adds 1, a kind-1 card with no active
    // minutes adds 0, a kind-3 card with DayRate 0.5 adds 0.5, and a kind-3 card with DayRate 1
    // adds 0. halfDayKinds is pasted into the text, so it must be a fixed list of numbers.
    return std::string("TOTAL(CASE WHEN businessKind=0 OR (businessKind IN (1,2) AND activeMinutes>0) THEN DayRate "
                       "ELSE 0 END) + TOTAL(CASE WHEN businessKind IN (") +
           halfDayKinds + ") AND DayRate<1 THEN DayRate ELSE 0 END) AS workDays";
}

// The totals row of one employee's pay period. A half day of leave or absence counts towards the days at work.
TQuery TAppData::SelectTimeCardTotals(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate) {
    // Without GROUP BY this yields one row even when no card matches, with every TOTAL column at
    // 0.0. All values are floats and are read with AsFloat.
    return Select("SELECT TOTAL(break_normal) AS break_normal,TOTAL(break_afterMidnight) AS "
                  "break_afterMidnight,TOTAL(break_Midnight1) AS break_midnight1,TOTAL(break_Midnight2) AS "
                  "break_midnight2,TOTAL(activeMinutes) AS activeMinutes,TOTAL(regularMinutes) AS "
                  "regularMinutes,TOTAL(work_normal) AS work_normal,TOTAL(work_overInLegal) AS "
                  "work_overInLegal,TOTAL(work_overDay) AS work_overDay,TOTAL(work_overWeek) AS "
                  "work_overWeek,TOTAL(work_overMonth) AS work_overMonth,TOTAL(work_legalHoliday) AS "
                  "work_legalHoliday,TOTAL(work_midnight) AS work_midnight,TOTAL(work_holidayMidnight) AS "
                  "work_holidayMidnight,TOTAL(lateComingMinutes) AS lateComingMinutes,TOTAL(leaveEarlyMinutes) AS "
                  "leaveEarlyMinutes,TOTAL(CASE WHEN businessKind=3 THEN DayRate ELSE 0 END) AS "
                  "paidHoliday,TOTAL(CASE WHEN businessKind=4 THEN DayRate ELSE 0 END) AS "
                  "specialHoliday,TOTAL(CASE WHEN businessKind=5 THEN DayRate ELSE 0 END) AS "
                  "substituteHoliday,TOTAL(CASE WHEN businessKind=6 THEN DayRate ELSE 0 END) AS "
                  "absence," +
                      WorkDaysColumn("3,4,5,6") +
                      "\r\nFROM timecards\r\n"
                      "WHERE companyId=? AND employeeId=? AND date BETWEEN ? AND ? AND deleted=0",
                  {CompanyID(), AEmployeeID, SqlDate(AStartDate), SqlDate(AEndDate)});
}

// One row of pay-period totals per employee (a half-day absence does not count towards the days at work here).
TQuery TAppData::SelectTimeCardTotalsByEmployee(TDateTime AStartDate, TDateTime AEndDate) {
    // The subquery keeps out employee numbers that are not in the company's employees table.
    return Select("SELECT employeeId,TOTAL(break_normal) AS break_normal,TOTAL(break_afterMidnight) AS "
                  "break_afterMidnight,TOTAL(break_Midnight1) AS break_midnight1,TOTAL(break_Midnight2) AS "
                  "break_midnight2,TOTAL(activeMinutes) AS activeMinutes,TOTAL(regularMinutes) AS "
                  "regularMinutes,TOTAL(lateComingMinutes) AS lateComingMinutes, TOTAL(leaveEarlyMinutes) AS "
                  "leaveEarlyMinutes,TOTAL(work_normal) AS work_normal,TOTAL(work_overInLegal) AS "
                  "work_overInLegal,TOTAL(work_overDay) AS work_overDay,TOTAL(work_overWeek) AS "
                  "work_overWeek,TOTAL(work_overMonth) AS work_overMonth,TOTAL(work_legalHoliday) AS "
                  "work_legalHoliday,TOTAL(work_midnight) AS work_midnight,TOTAL(work_holidayMidnight) AS "
                  "work_holidayMidnight,TOTAL(CASE WHEN businessKind=3 THEN DayRate ELSE 0 END) AS "
                  "paidHoliday,TOTAL(CASE WHEN businessKind=4 THEN DayRate ELSE 0 END) AS "
                  "specialHoliday,TOTAL(CASE WHEN businessKind=5 THEN DayRate ELSE 0 END) AS "
                  "substituteHoliday,TOTAL(CASE WHEN businessKind=6 THEN DayRate ELSE 0 END) AS "
                  "absence," +
                      WorkDaysColumn("3,4,5") +
                      "\r\nFROM timecards\r\n"
                      // Read along the cards' key, one employee's days after another, so the groups need no
                      // sorting.
                      "WHERE companyId=? AND date BETWEEN ? AND ? AND deleted=0 AND employeeId IN (SELECT id FROM "
                      "employees WHERE companyId=?)\r\n"
                      "GROUP BY employeeId",
                  {CompanyID(), SqlDate(AStartDate), SqlDate(AEndDate), CompanyID()});
}

// Turns one totals row into TPeriodTotals, truncating the float totals to int minutes. employeeId
// exists only in the grouped result. The names in each array must follow the kind order of
// BreakMinutes and WorkMinutes.
TPeriodTotals TAppData::PeriodTotalsOf(const TQuery& q) {
    TPeriodTotals t;
    if (q.HasField("employeeId")) t.EmployeeID = q.AsInteger("employeeId");
    t.WorkDays = q.AsFloat("workDays");
    t.PaidHolidays = q.AsFloat("paidHoliday");
    t.SpecialHolidays = q.AsFloat("specialHoliday");
    t.SubstituteHolidays = q.AsFloat("substituteHoliday");
    t.AbsenceDays = q.AsFloat("absence");
    t.LateComingMinutes = int(q.AsFloat("lateComingMinutes"));
    t.LeaveEarlyMinutes = int(q.AsFloat("leaveEarlyMinutes"));
    t.ActiveMinutes = int(q.AsFloat("activeMinutes"));
    t.RegularMinutes = int(q.AsFloat("regularMinutes"));
    static const char* const breaks[BreakTimeKindCount] = {"break_normal", "break_afterMidnight", "break_midnight1",
                                                           "break_midnight2"};
    for (int k = 0; k < BreakTimeKindCount; ++k)
        t.BreakMinutes[size_t(k)] = int(q.AsFloat(breaks[k]));
    static const char* const work[WorkTimeKindCount] = {"work_normal",   "work_overInLegal",    "work_overDay",
                                                        "work_overWeek", "work_overMonth",      "work_legalHoliday",
                                                        "work_midnight", "work_holidayMidnight"};
    for (int k = 0; k < WorkTimeKindCount; ++k)
        t.WorkMinutes[size_t(k)] = int(q.AsFloat(work[k]));
    return t;
}

TPeriodTotals TAppData::LoadPeriodTotals(int AEmployeeID, TDateTime AStartDate, TDateTime AEndDate) {
    const TQuery q = SelectTimeCardTotals(AEmployeeID, AStartDate, AEndDate);
    // The Eof branch gives zeros. The employee number is set either way, because this result has
    // no employeeId column.
    TPeriodTotals totals = q.Eof() ? TPeriodTotals() : PeriodTotalsOf(q);
    totals.EmployeeID = AEmployeeID;
    return totals;
}

std::map<int, TPeriodTotals> TAppData::LoadPeriodTotalsByEmployee(TDateTime AStartDate, TDateTime AEndDate) {
    std::map<int, TPeriodTotals> totals;
    // Employees with no cards in the range get no entry.
    for (TQuery q = SelectTimeCardTotalsByEmployee(AStartDate, AEndDate); !q.Eof(); q.Next())
        totals[q.AsInteger("employeeId")] = PeriodTotalsOf(q);
    return totals;
}
