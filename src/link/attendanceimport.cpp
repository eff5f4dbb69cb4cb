/*
 * Checks one employee's service records and decides for each day whether its card is filled, kept
 * or refused. It then saves the filled cards in date order. ImportAttendance first calls
 * ReadAttendanceDay for the checks that need no stored data. Next it asks the data file for the
 * salary status and the stored card, and collects the accepted cards keyed by day number.
 * SaveInDateOrder then recalculates those cards and saves them, together with the later stored
 * cards that follow them, inside one InTransaction call.
 */
#include "link/attendanceimport.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "store/appdata.h"

namespace {

// The kinds on which work is recorded; a card of any other kind is a day off the import leaves alone.
bool IsWorkingKind(TBusinessKind kind) {
    return kind == bkNormal || kind == bkLegalHoliday || kind == bkScheduledHoliday;
}

bool InsideDays(TDateTime t, TDateTime firstDay, TDateTime lastDay) {
    // The last day counts in full: with the 1st and the 31st as bounds, times up to but not
    // including midnight after the 31st are inside.
    return t >= firstDay && t < lastDay.AddDays(1);
}

std::string BreaksRefusal(const TAttendanceDay& day) {
    for (size_t i = 0; i < day.Breaks.size(); ++i) {
        const TTimeRange& b = day.Breaks[i];
        // A break must have a positive length and lie within the work span; its ends may touch the
        // span's ends.
        if (!(b.EndTime > b.StartTime) || b.StartTime < day.Work.StartTime || b.EndTime > day.Work.EndTime)
            return ImportOutcome::BadBreak;
        // Each break is compared only with the earlier ones, so each pair is checked once; breaks
        // that merely touch (one ends where the next starts) pass.
        for (size_t j = 0; j < i; ++j)
            if (b.StartTime < day.Breaks[j].EndTime && day.Breaks[j].StartTime < b.EndTime)
                return ImportOutcome::BadBreak;
    }
    return {};
}

std::string DateText(const TTaldorTimecard& record, TDateTime date) {
    // When the date cannot be read, the log shows the raw text, or a placeholder when that text is
    // empty.
    if (IsMissingTime(date)) return record.date.empty() ? "(日付なし)" : record.date;
    return FormatDateTime("M月d日(ddd)", date);
}

std::string KeptDayOffText(const TTimeCard& card) {
    // A day rate below 1 marks the kept day off as half a day.
    return "[×]" + BusinessKindText(card.BusinessKind) + (card.DayRate < 1 ? "(半日)" : "") +
           "が登録されているため変更しませんでした";
}

// Saves the imported cards and the employee's other cards from the first imported day up to the last day
// whose running totals include an imported one, in date order, so that each card reads the totals of the
// cards saved before it.
void SaveInDateOrder(TAppData& data, int employeeID, std::map<int, TTimeCard>& imported) {
    // The map is ordered, so begin() is the earliest imported day; the range then extends to the
    // largest RelativeDate day of any imported card.
    int last = imported.begin()->first;
    for (auto& [dayNumber, card] : imported)
        last = std::max(last, card.RelativeDate().DayNumber());
    data.InTransaction([&] {
        // Days that have neither an imported card nor a stored card are skipped, because card
        // stays null.
        for (int d = imported.begin()->first; d <= last; ++d) {
            const TDateTime day = TDateTime::FromDays(d);
            auto it = imported.find(d);
            TTimeCard later(employeeID, day);
            TTimeCard* card = nullptr;
            if (it != imported.end()) {
                card = &it->second;
                // Totals are loaded before Calc, and earlier days are saved first within this
                // loop, so each card reads totals that already include the cards before it.
                data.LoadTimeCardTotals(*card);
                card->Calc();
            } else if (data.LoadTimeCard(employeeID, day, later)) {
                card = &later;
            }
            // The imported days come from the service; the days after them are recalculated.
            const TEditOriginScope origin(data, card == &later ? eoRecalculated : eoImported);
            // Any result other than 1 throws the data module's last error, which ends the loop
            // inside InTransaction.
            if (card && data.SaveTimeCard(*card) != 1) throw std::runtime_error(data.LastError());
        }
    });
}

} // namespace

std::string ReadAttendanceDay(const TTaldorTimecard& record, TPeriod period, int dateRange, TAttendanceDay& day) {
    // Only the date part is kept; the punches carry their own full date-times.
    day.Date = ReadTaldorDateTime(record.date).DateOnly();
    if (IsMissingTime(day.Date)) return ImportOutcome::InvalidDate;
    if (!InsideDays(day.Date, period.Start, period.End)) return ImportOutcome::OutsidePeriod;
    const TDateTime start = ReadTaldorDateTime(record.in.time), end = ReadTaldorDateTime(record.out.time);
    if (IsMissingTime(start) || IsMissingTime(end)) return ImportOutcome::NotFinal;
    if (!(end > start)) return ImportOutcome::BadWorkTime;
    // With dateRange 5 and the 10th as the date, both punches must fall from midnight on the 9th
    // up to but not including midnight on the 16th.
    if (!InsideDays(start, day.Date.AddDays(-1), day.Date.AddDays(dateRange)) ||
        !InsideDays(end, day.Date.AddDays(-1), day.Date.AddDays(dateRange)))
        return ImportOutcome::TooLong;
    day.Work = TTimeRange(trkWork, start, end);
    // Cleared so that a reused day does not keep breaks from an earlier record.
    day.Breaks.clear();
    for (const TTaldorBreak& b : record.breaks) {
        // A break keeps the dates of its punches, so a break after midnight lies inside a night shift.
        TTimeRange range(trkBreak, ReadTaldorDateTime(b.start.time), ReadTaldorDateTime(b.end.time));
        range.Memo = b.place;
        day.Breaks.push_back(std::move(range));
    }
    // Breaks are checked last, because the check needs the Work span set above.
    return BreaksRefusal(day);
}

void ApplyAttendanceDay(const TAttendanceDay& day, const std::string& driverName, TTimeCard& card) {
    // Only these fields are overwritten; the card's kind, status and other settings stay as they
    // were loaded or made.
    card.DayRate = 1;
    card.WorkTime = day.Work;
    card.AdjustBreakMinutes = 0;
    card.AdjustWorkMinutes = 0;
    card.LateComingMinutes = 0;
    card.LeaveEarlyMinutes = 0;
    card.Breaks = day.Breaks;
    card.Memo = "インポート(Taldor):" + driverName;
    card.Origin = coImported;
}

TEmployeeImport ImportAttendance(TAppData& data, const TEmployee& employee, const std::vector<TTaldorTimecard>& records,
                                 const TImportParams& params) {
    TEmployeeImport result;
    std::map<int, TTimeCard> imported;
    std::set<int> seen;
    for (const TTaldorTimecard& record : records) {
        TAttendanceDay day;
        std::string refusal = ReadAttendanceDay(record, params.Period, params.DateRange, day);
        // seen records only dates that passed the checks, so the first good record of a date is
        // used and each later one is refused as a duplicate.
        if (refusal.empty() && !seen.insert(day.Date.DayNumber()).second) refusal = ImportOutcome::Duplicate;
        if (refusal.empty() && data.GetSalaryStatus(employee.ID, day.Date) != dsEditing)
            refusal = ImportOutcome::Protected;
        // Refused is derived from the refusal text, so a line is refused exactly when a refusal
        // was set above.
        TImportLine line{DateText(record, day.Date), refusal, !refusal.empty()};
        if (line.Refused) {
            ++result.Refused;
            result.Lines.push_back(line);
            continue;
        }
        TTimeCard card(employee.ID, day.Date);
        const bool stored = data.LoadTimeCard(employee.ID, day.Date, card);
        // A day with no stored card starts from the program's defaults through MakeCard.
        if (!stored) card = params.MakeCard(employee.ID, day.Date);
        // A stored card with zero work minutes counts as empty, so importing into it is logged as
        // a new import, not as an update or replacement.
        const bool hadWork = stored && card.WorkTime.Minutes() > 0;
        const bool handEntered = hadWork && card.Origin != coImported;
        // The card's own status is checked in addition to the salary status; these lines and kept
        // days off are logged but do not add to Refused or Kept.
        if (card.Status != dsEditing) {
            line.Outcome = ImportOutcome::Protected;
        } else if (!IsWorkingKind(card.BusinessKind)) {
            line.Outcome = KeptDayOffText(card);
        } else if (handEntered && !params.ReplaceHandEntered) {
            line.Outcome = ImportOutcome::Kept;
            ++result.Kept;
        } else {
            ApplyAttendanceDay(day, employee.DriverName, card);
            // The duplicate check above guarantees that each day number is inserted only once.
            imported.emplace(day.Date.DayNumber(), std::move(card));
            line.Outcome = handEntered ? ImportOutcome::Replaced
                           : hadWork   ? ImportOutcome::Updated
                                       : ImportOutcome::Imported;
            ++result.Imported;
        }
        result.Lines.push_back(line);
    }
    // Nothing is saved, and no transaction is started, when no day was accepted.
    if (!imported.empty()) SaveInDateOrder(data, employee.ID, imported);
    return result;
}
