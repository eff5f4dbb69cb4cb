// The business calendar: stored days, the kinds of the days around a pay period and business-day counts, and
// the save of calendar days that brings the stored time cards in step.

#include <algorithm>
#include <stdexcept>

#include "store/appdata.h"

// A day's kind when the calendar holds no entry for it. The weekday that the settings name as the
// legal holiday is a legal holiday, and every other day is a normal working day.
TBusinessKind TAppData::DefaultBusinessKind(TDateTime day) const {
    return DayOfWeek(day) == Setting().LegalHoliday ? bkLegalHoliday : bkNormal;
}

// Copies one calendar_items row into the item, including its Date and ID. The query must select
// every column read here, as the SELECT * queries below do.
void TAppData::ApplyCalendarData(const TQuery& q, TCalendarItem& item) {
    item.ID = q.AsInteger("calendarId");
    item.Date = q.AsDateTime("date");
    item.DayKind = TDayKind(q.AsInteger("dayKind"));
    item.Name = q.AsString("name");
    item.BusinessKind = TBusinessKind(q.AsInteger("businessKind"));
    item.RegularMinutes = q.AsInteger("regularMinutes");
    item.SortIndex = q.AsInteger("sortIndex");
    item.Memo = q.AsString("memo");
    item.Deleted = q.AsBool("deleted");
    item.RegisterTime = q.AsDateTime("created_at");
    item.UpdateTime = q.AsDateTime("updated_at");
    item.UpdateKey = q.AsString("update_key");
}

// Fills AItem for one date and returns whether a stored entry exists. Only company-wide rows
// (calendarId=0) that are not deleted count. The defaults are set first, so a date without a row
// still leaves a complete item: a normal day kind and the legal minutes per day.
bool TAppData::LoadCalendarItem(TDateTime ADate, TCalendarItem& AItem) {
    AItem.Date = ADate.DateOnly();
    AItem.DayKind = dkNormal;
    AItem.BusinessKind = bkNormal;
    AItem.RegularMinutes = Setting().LegalMinutesPerDay();
    TQuery q = Select("SELECT * FROM calendar_items WHERE companyId=? AND date=? AND deleted=0 AND calendarId=0",
                      {CompanyID(), SqlDate(ADate)});
    if (!q.Eof()) {
        ApplyCalendarData(q, AItem);
        return true;
    }
    // This is set only after the lookup fails, so a stored business kind is never replaced by the
    // weekday default.
    AItem.BusinessKind = DefaultBusinessKind(ADate);
    return false;
}

// The same lookup, returning a new item. Whether an entry was stored is dropped, so the caller
// gets the defaults when there is none.
std::unique_ptr<TCalendarItem> TAppData::LoadCalendarItem(TDateTime ADate) {
    auto item = std::make_unique<TCalendarItem>(ADate);
    LoadCalendarItem(ADate, *item);
    return item;
}

// Keys the map by day number. Days without a stored entry are left out, with no defaults filled
// in, unlike LoadBusinessKinds. Of two rows on one day, the one read later replaces the earlier.
// Returns the number of distinct days.
int TAppData::LoadCalendarItems(TDateTime AStartDate, TDateTime AEndDate, TCalendarItemMap& AItems) {
    AItems.clear();
    TQuery q = Select("SELECT * FROM calendar_items WHERE companyId=? AND date BETWEEN ? AND ? AND deleted=0 "
                      "AND calendarId=0",
                      {CompanyID(), SqlDate(AStartDate), SqlDate(AEndDate)});
    for (; !q.Eof(); q.Next()) {
        auto item = std::make_unique<TCalendarItem>();
        ApplyCalendarData(q, *item);
        const int day = item->Date.DayNumber();
        AItems[day] = std::move(item);
    }
    return int(AItems.size());
}

int TAppData::SaveCalendarItem(TCalendarItem& AItem) {
    // An empty UpdateKey marks the item as new, so RegisterTime is stamped only then, while
    // UpdateTime and UpdateKey are stamped on every save. The stamps are set before the
    // transaction and stay in AItem even when the save fails.
    MarkSaved(AItem, AItem.UpdateKey.empty());
    bool ok = TrySave([&] {
        // The history entry compares the fields stored before the write with the new ones, so it
        // has to be read before the REPLACE. A day without a stored row passes null as its
        // previous state.
        const std::optional<THistoryFields> before = StoredCalendarDayFields(AItem.Date);
        RecordChange(hkCalendarDay, 0, AItem.Date, before ? &*before : nullptr,
                     CalendarDayFields(AItem.BusinessKind, AItem.Name, AItem.RegularMinutes, AItem.Deleted));
        // dayOfWeek is taken from the date at each save, not from the item.
        ExecSQL("REPLACE INTO calendar_items(companyId,calendarId,date,dayOfWeek,dayKind,name,businessKind,"
                "regularMinutes,sortIndex,memo,deleted,created_at,updated_at,update_key)\r\n"
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {CompanyID(), 0, SqlDate(AItem.Date), DayOfWeek(AItem.Date), int(AItem.DayKind), AItem.Name,
                 int(AItem.BusinessKind), AItem.RegularMinutes, AItem.SortIndex, AItem.Memo, AItem.Deleted,
                 SqlDateTime(AItem.RegisterTime), SqlDateTime(AItem.UpdateTime), AItem.UpdateKey});
    });
    // Returns -1 when the transaction was rolled back; TrySave has then put the reason in
    // FLastError.
    return ok ? 1 : -1;
}

// Fills AKinds for every day from AExpandDays before the start to AExpandDays after the end, using
// the stored kind or the weekday default. Returns how many days came from stored entries. Example:
// start day 100, end day 130 and expand 3 give days 97 to 133, which is 37 entries.
int TAppData::LoadBusinessKinds(TDateTime AStartDate, TDateTime AEndDate, TBusinessKindMap& AKinds, int AExpandDays) {
    AKinds.clear();
    const int first = AStartDate.DayNumber() - AExpandDays, last = AEndDate.DayNumber() + AExpandDays;
    std::map<int, TBusinessKind> stored;
    TQuery q = Select("SELECT date,businessKind FROM calendar_items WHERE companyId=? AND date BETWEEN ? AND ? "
                      "AND deleted=0 AND calendarId=0",
                      {CompanyID(), SqlDate(TDateTime::FromDays(first)), SqlDate(TDateTime::FromDays(last))});
    for (; !q.Eof(); q.Next())
        stored[q.AsDateTime("date").DayNumber()] = TBusinessKind(q.AsInteger("businessKind"));
    int found = 0;
    for (int d = first; d <= last; ++d) {
        auto it = stored.find(d);
        if (it != stored.end()) {
            AKinds[d] = it->second;
            ++found;
        } else {
            AKinds[d] = DefaultBusinessKind(TDateTime::FromDays(d));
        }
    }
    return found;
}

// The same, for the pay period that the rule set assigns to AMonthDate.
int TAppData::LoadBusinessKinds(TDateTime AMonthDate, TBusinessKindMap& AKinds, int AExpandDays) {
    TPeriod p = Setting().PeriodOf(AMonthDate);
    return LoadBusinessKinds(p.Start, p.End, AKinds, AExpandDays);
}

// Keeps every stored day of the company until ChangeStamp moves. Disconnect and a failed
// transaction set FCalendarStamp to -1, which forces a reread. The returned reference stays valid
// only until a call that rereads the list.
const std::vector<TAppData::TCalendarDay>& TAppData::CalendarDays() {
    const int64_t stamp = ChangeStamp();
    if (stamp == FCalendarStamp) return FCalendarDays;
    FCalendarDays.clear();
    for (TQuery q = Select("SELECT date,businessKind,regularMinutes FROM calendar_items WHERE companyId=? AND "
                           "deleted=0 AND calendarId=0",
                           {CompanyID()});
         !q.Eof(); q.Next())
        FCalendarDays.push_back(
            {q.AsDateTime("date").DayNumber(), q.AsInteger("businessKind"), q.AsInteger("regularMinutes")});
    // By day; of two rows of one day the later one read counts.
    std::stable_sort(FCalendarDays.begin(), FCalendarDays.end(),
                     [](const TCalendarDay& a, const TCalendarDay& b) { return a.Day < b.Day; });
    // The stamp is taken only after the list is complete and sorted.
    FCalendarStamp = stamp;
    return FCalendarDays;
}

// Counts the days from the start to the end, both included. Stored days are counted by their kind.
// A day without an entry counts as a legal holiday on the legal-holiday weekday and otherwise as a
// working day with the setting's RegularMinutes. Stored days of any other kind, such as leave, add
// to no total but are still counted in the return value.
int TAppData::GetBusinessDays(TDateTime AStartDate, TDateTime AEndDate, int& AWorkDays, int& ALegalHolidays,
                              int& AScheduledHolidays, int& ARegularMinutes) {
    AWorkDays = ALegalHolidays = AScheduledHolidays = ARegularMinutes = 0;
    // The calendar is read once and kept: the paid-leave ledgers of every employee count their years' working
    // days from it.
    const std::vector<TCalendarDay>& stored = CalendarDays();
    int found = 0;
    // The max makes an end date before the start count the start day alone rather than nothing.
    const int first = AStartDate.DayNumber(), last = std::max(first, AEndDate.DayNumber());
    // The list is sorted by day, so one cursor moves forward alongside d. lower_bound skips the
    // entries before the range.
    auto next = std::lower_bound(stored.begin(), stored.end(), first,
                                 [](const TCalendarDay& a, int day) { return a.Day < day; });
    for (int d = first; d <= last; ++d) {
        const TCalendarDay* day = nullptr;
        // Consumes every row of day d. The last one wins, which matches the stable sort that keeps
        // the order in which rows were read.
        for (; next != stored.end() && next->Day == d; ++next)
            day = &*next;
        if (day) {
            ++found;
            switch (day->Kind) {
            case bkNormal:
                ++AWorkDays;
                // Only normal days add minutes; holidays add none.
                ARegularMinutes += day->Minutes;
                break;
            case bkLegalHoliday:
                ++ALegalHolidays;
                break;
            case bkScheduledHoliday:
                ++AScheduledHolidays;
                break;
            default:
                break;
            }
        } else if (DayOfWeek(TDateTime::FromDays(d)) == Setting().LegalHoliday) {
            ++ALegalHolidays;
        } else {
            ++AWorkDays;
            // A day without an entry adds Setting().RegularMinutes here, whereas LoadCalendarItem
            // defaults to LegalMinutesPerDay.
            ARegularMinutes += Setting().RegularMinutes;
        }
    }
    return found;
}

// ---------------------------------------------------------------------------------------------
// Calendar days with the time cards that follow them

namespace {

// The last day whose card a change of the day's calendar entry can reach: the cards whose shifts touch the day
// and, through the running totals, the rest of their week and pay period.
int LastDependentDay(int day, const TCalcSetting& setting) {
    // Probes cards dated from three days before to three days after. The result is the latest
    // RelativeDate of those cards under this setting, and never earlier than the day itself.
    int last = day;
    for (int d = day - 3; d <= day + 3; ++d) {
        TTimeCard card(0, TDateTime::FromDays(d));
        card.Setting = &setting;
        last = std::max(last, card.RelativeDate().DayNumber());
    }
    return last;
}

// The spans of days whose cards are recalculated, merged where they meet.
std::vector<std::pair<int, int>> DependentSpans(const std::map<int, TCalendarItem>& days, const TCalcSetting& setting) {
    // The map is read in day order. Each changed day yields the span from three days before it to
    // its LastDependentDay, and a span that starts at most one day after the previous end extends
    // that span. Example: if day 10 reaches 12, days 10 and 20 give the spans 7–12 and 17 onward.
    // Days at most four apart always merge.
    std::vector<std::pair<int, int>> spans;
    for (const auto& [day, item] : days) {
        const int first = day - 3, last = LastDependentDay(day, setting);
        if (!spans.empty() && first <= spans.back().second + 1)
            spans.back().second = std::max(spans.back().second, last);
        else
            spans.emplace_back(first, last);
    }
    return spans;
}

bool IsLeaveKind(int kind) {
    return kind == bkPaidHoliday || kind == bkSpecialHoliday || kind == bkSubstituteHoliday || kind == bkAbsence;
}
bool IsHolidayKind(int kind) { return kind == bkLegalHoliday || kind == bkScheduledHoliday; }

// A card follows the calendar where it agreed with the day's previous entry.
void FollowCalendar(TTimeCard& card, const TCalendarItem& before, const TCalendarItem& after, bool clearLeave) {
    // With clearLeave, leave recorded on a day that has just become a calendar holiday is dropped.
    // The card takes the new holiday kind and a full day rate.
    if (clearLeave && IsLeaveKind(card.BusinessKind) && IsHolidayKind(after.BusinessKind) &&
        !IsHolidayKind(before.BusinessKind)) {
        card.BusinessKind = after.BusinessKind;
        card.DayRate = 1.0;
    }
    // Each field follows the calendar only where the card still held the previous calendar value,
    // so a value entered on the card by hand is kept.
    if (card.BusinessKind == before.BusinessKind) card.BusinessKind = after.BusinessKind;
    if (card.DayKind == before.DayKind) card.DayKind = after.DayKind;
    if (card.RegularMinutes == before.RegularMinutes) card.RegularMinutes = after.RegularMinutes;
}

} // namespace

// Counts the company's salary records of the salary month that the day falls in whose status is
// stored or later.
int TAppData::ClosedSalaryCount(TDateTime ADay) {
    int y = 0, m = 0;
    GetSalaryMonth(ADay, y, m, &Setting());
    return GetIntValue("SELECT COUNT(*) FROM salaries WHERE companyId=? AND y=? AND m=? AND deleted=0 AND status>=?",
                       {CompanyID(), y, m, int(dsStored)});
}

// Lists, for each given day, the editing cards of a leave kind, leaving out employees whose salary
// for that day is stored or locked. The LEFT JOIN keeps cards whose employee row is missing, with
// null code and name. There is one query per day, so a day listed twice yields its cards twice.
std::vector<TLeaveCard> TAppData::LoadLeaveCards(const std::vector<TDateTime>& ADays) {
    std::vector<TLeaveCard> cards;
    for (TDateTime day : ADays) {
        TQuery q = Select("SELECT t.employeeId,t.businessKind,t.dayRate,e.code,e.name FROM timecards t LEFT JOIN "
                          "employees e ON e.companyId=t.companyId AND e.id=t.employeeId WHERE t.companyId=? AND "
                          "t.date=? AND t.deleted=0 AND t.status=? AND t.businessKind IN (?,?,?,?) ORDER BY "
                          "e.sortIndex,e.code,t.employeeId",
                          {CompanyID(), SqlDate(day.DateOnly()), int(dsEditing), int(bkPaidHoliday),
                           int(bkSpecialHoliday), int(bkSubstituteHoliday), int(bkAbsence)});
        for (; !q.Eof(); q.Next()) {
            const int employeeID = q.AsInteger("employeeId");
            const int status = GetSalaryStatus(employeeID, day);
            if (status == dsStored || status == dsLocked) continue;
            cards.push_back({employeeID, q.AsString("code"), q.AsString("name"), day.DateOnly(),
                             TBusinessKind(q.AsInteger("businessKind")), q.AsFloat("dayRate")});
        }
    }
    return cards;
}

int TAppData::SaveCalendarItemsWithCards(std::vector<TCalendarItem>& AItems, bool AClearLeave) {
    // Everything runs in one transaction. Any failed save throws, so calendar entries and cards
    // are rolled back together and -1 is returned.
    const bool ok = TrySave([&] {
        // Each day as the cards knew it (a day without an entry: the rule set's kind and scheduled minutes).
        std::map<int, TCalendarItem> before, after;
        for (TCalendarItem& item : AItems) {
            const int day = item.Date.DayNumber();
            // Only the first occurrence of a day records its previous state, which is read before
            // that item is saved. A day listed twice is compared with its state before the whole
            // batch, while after keeps the last item.
            if (!before.count(day)) {
                TCalendarItem& known = before[day];
                // A day without an entry takes Setting().RegularMinutes, the minutes
                // GetBusinessDays counts for such a day, instead of the legal minutes
                // LoadCalendarItem defaults to.
                if (!LoadCalendarItem(item.Date, known)) known.RegularMinutes = Setting().RegularMinutes;
            }
            // A failed nested save has already rolled back its own savepoint and set FLastError.
            // The throw carries that message out and rolls back the whole batch.
            if (SaveCalendarItem(item) != 1) throw std::runtime_error(FLastError);
            after[day] = item;
        }
        for (const auto& [first, last] : DependentSpans(before, Setting())) {
            TQuery q = Select("SELECT employeeId,date,status FROM timecards WHERE companyId=? AND date BETWEEN ? AND ? "
                              "AND deleted=0 ORDER BY date,employeeId",
                              {CompanyID(), SqlDate(TDateTime::FromDays(first)), SqlDate(TDateTime::FromDays(last))});
            for (; !q.Eof(); q.Next()) {
                const int employeeID = q.AsInteger("employeeId");
                const TDateTime date = q.AsDateTime("date");
                const int salaryStatus = GetSalaryStatus(employeeID, date);
                // Only editing cards whose salary is neither stored nor locked are rewritten.
                if (q.AsInteger("status") != dsEditing || salaryStatus == dsStored || salaryStatus == dsLocked)
                    continue;
                TTimeCard card(employeeID, date);
                if (!LoadTimeCard(employeeID, date, card)) continue;
                auto changed = before.find(date.DayNumber());
                // Cards on a changed day take the new calendar values and are recalculated. The
                // other cards of the span are saved again without these changes.
                if (changed != before.end()) {
                    FollowCalendar(card, changed->second, after[changed->first], AClearLeave);
                    card.Calc();
                }
                // The cards follow the calendar: recalculated, not entered.
                const TEditOriginScope origin(*this, eoRecalculated);
                if (SaveTimeCard(card) != 1) throw std::runtime_error(FLastError);
            }
        }
    });
    // On success, returns the number of items given, duplicates included.
    return ok ? int(AItems.size()) : -1;
}
