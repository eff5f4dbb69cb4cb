// The business calendar: stored days, the kinds of the days around a pay period and business-day counts.

#include "store/appdata.h"

TBusinessKind TAppData::DefaultBusinessKind(TDateTime day) const {
    return DayOfWeek(day) == Setting().LegalHoliday ? bkLegalHoliday : bkNormal;
}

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
    AItem.BusinessKind = DefaultBusinessKind(ADate);
    return false;
}

std::unique_ptr<TCalendarItem> TAppData::LoadCalendarItem(TDateTime ADate) {
    auto item = std::make_unique<TCalendarItem>(ADate);
    LoadCalendarItem(ADate, *item);
    return item;
}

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
    MarkSaved(AItem, AItem.UpdateKey.empty());
    bool ok = TrySave([&] {
        ExecSQL("REPLACE INTO calendar_items(companyId,calendarId,date,dayOfWeek,dayKind,name,businessKind,"
                "regularMinutes,sortIndex,memo,deleted,created_at,updated_at,update_key)\r\n"
                "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {CompanyID(), 0, SqlDate(AItem.Date), DayOfWeek(AItem.Date), int(AItem.DayKind), AItem.Name,
                 int(AItem.BusinessKind), AItem.RegularMinutes, AItem.SortIndex, AItem.Memo, AItem.Deleted,
                 SqlDateTime(AItem.RegisterTime), SqlDateTime(AItem.UpdateTime), AItem.UpdateKey});
    });
    return ok ? 1 : -1;
}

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

int TAppData::LoadBusinessKinds(TDateTime AMonthDate, TBusinessKindMap& AKinds, int AExpandDays) {
    TPeriod p = Setting().PeriodOf(AMonthDate);
    return LoadBusinessKinds(p.Start, p.End, AKinds, AExpandDays);
}

int TAppData::GetBusinessDays(TDateTime AStartDate, TDateTime AEndDate, int& AWorkDays, int& ALegalHolidays,
                              int& AScheduledHolidays, int& ARegularMinutes) {
    AWorkDays = ALegalHolidays = AScheduledHolidays = ARegularMinutes = 0;
    struct TRow {
        int kind, minutes;
    };
    std::map<int, TRow> stored;
    TQuery q = Select("SELECT date,businessKind,regularMinutes FROM calendar_items WHERE companyId=? AND date "
                      "BETWEEN ? AND ? AND deleted=0 AND calendarId=0",
                      {CompanyID(), SqlDate(AStartDate), SqlDate(AEndDate)});
    for (; !q.Eof(); q.Next())
        stored[q.AsDateTime("date").DayNumber()] = {q.AsInteger("businessKind"), q.AsInteger("regularMinutes")};
    int found = 0;
    const int last = std::max(AStartDate.DayNumber(), AEndDate.DayNumber());
    for (int d = AStartDate.DayNumber(); d <= last; ++d) {
        auto it = stored.find(d);
        if (it != stored.end()) {
            ++found;
            switch (it->second.kind) {
            case bkNormal:
                ++AWorkDays;
                ARegularMinutes += it->second.minutes;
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
            ARegularMinutes += Setting().RegularMinutes;
        }
    }
    return found;
}
